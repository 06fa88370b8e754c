// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles/core/IntelHex.h"

#include "base/Hex.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace pelmora {

namespace {

// Writes memory ranges as Intel HEX text and reads such text back into memory. Reading has two
// phases: HexReader first checks the whole text while collecting the data bytes, and only when
// that gives no fault does LoadIntelHex let it copy them into memory, so a faulty file changes
// nothing. Faults travel as strings, where empty means success. Writing goes straight from memory
// to text and always closes with an end record, which the reader insists on.
constexpr std::string_view CrLf = "\r\n";
// Limits written records only; the reader takes up to 255 data bytes in one.
constexpr std::size_t MaxRecordBytes = 16;
constexpr unsigned AddressSpace = 0x10000;

enum RecordType : unsigned {
    Data = 0x00,
    EndOfFile = 0x01,
    ExtendedSegment = 0x02,
    StartSegment = 0x03,
    ExtendedLinear = 0x04,
    StartLinear = 0x05,
};

std::string Byte(unsigned value) {
    return FormatHexByte(static_cast<std::uint8_t>(value));
}

// A data record's bytes, kept apart until the whole text has been checked.
struct Chunk {
    std::uint16_t Address = 0;
    // An index rather than a pointer, because Pool may move its bytes as it grows.
    std::size_t Offset = 0; // into the pool of all data bytes
    std::size_t Length = 0;
};

// Serves one text: Read first, then Store and Summary once it returned empty. Line, Ended and the
// collected chunks are not reset, so another text needs a new reader.
class HexReader {
public:
    // Empty when every line was read; else the fault, its line named.
    std::string Read(std::string_view text) {
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t lf = text.find('\n', start);
            const std::size_t stop = lf == std::string_view::npos ? text.size() : lf;
            ++Line;
            std::string_view record = text.substr(start, stop - start);
            if (!record.empty() && record.back() == '\r') {
                record.remove_suffix(1);
            }
            while (!record.empty() && (record.back() == ' ' || record.back() == '\t')) {
                record.remove_suffix(1);
            }
            // Blank lines are skipped but still counted, so the line number in a fault matches the
            // file. They may also follow the end record.
            if (!record.empty()) {
                LastRecordLine = Line;
                if (Ended) {
                    return Fault("data after the end record");
                }
                if (std::string error = ReadRecord(record); !error.empty()) {
                    return error;
                }
            }
            if (lf == std::string_view::npos) {
                break;
            }
            start = lf + 1;
        }
        if (!Ended) {
            // Named at the line where it should have followed the last record.
            Line = LastRecordLine + 1;
            return Fault("the end record is missing");
        }
        return {};
    }

    HexLoadSummary Summary() const {
        HexLoadSummary summary;
        std::size_t low = AddressSpace;
        std::size_t high = 0;
        for (const Chunk& chunk : Chunks) {
            // An empty data record must not widen the range, and its last address, Address + 0 -
            // 1, would wrap at address 0.
            if (chunk.Length == 0)
                continue;
            summary.Bytes += chunk.Length;
            // Low and High are the outermost addresses, so gaps between records lie inside them
            // without adding to Bytes, while overlapping records are counted twice.
            low = std::min<std::size_t>(low, chunk.Address);
            high = std::max<std::size_t>(high, chunk.Address + chunk.Length - 1);
        }
        if (summary.Bytes != 0) {
            summary.Low = static_cast<std::uint16_t>(low);
            summary.High = static_cast<std::uint16_t>(std::min<std::size_t>(high, 0xFFFF));
        }
        return summary;
    }

    // Copies in file order, so where records overlap the later one wins. ReadRecord has already
    // refused data that runs past FFFFh, so no bounds check is needed here.
    void Store(MachineState& machine) const {
        for (const Chunk& chunk : Chunks) {
            std::copy_n(Pool.begin() + static_cast<std::ptrdiff_t>(chunk.Offset), chunk.Length,
                        machine.Memory.begin() + chunk.Address);
        }
    }

private:
    std::string ReadRecord(std::string_view record) {
        if (record.front() != ':') {
            return Fault("does not start with ':'");
        }
        const std::string_view digits = record.substr(1);
        for (std::size_t i = 0; i < digits.size(); ++i) {
            if (HexDigitValue(digits[i]) < 0) {
                const char c = digits[i];
                // Appended piece by piece: GCC 12 warns of a false overlap
                // (-Wrestrict) in a literal + string at -O3.
                std::string fault;
                if (c > ' ' && c < 0x7F) {
                    fault += '\'';
                    fault += c;
                    fault += "' in ";
                }
                fault += "column ";
                // Columns count from 1 and the colon takes the first: in ":0G" the G has i = 1 and
                // is reported as column 3.
                fault += std::to_string(i + 2);
                // A file with CR-only line ends reads as one long line.
                fault += c == '\r' ? " is a CR, not a hex digit (lines end in LF or CR LF)"
                                   : " is not a hex digit";
                return Fault(fault);
            }
        }
        if (digits.size() % 2 != 0) {
            return Fault("odd number of hex digits");
        }
        // Length, address (two), type and checksum around the data.
        constexpr std::size_t frame = 5;
        if (digits.size() < 2 * frame) {
            return Fault("too short for a record");
        }
        const std::size_t count = digits.size() / 2;
        const std::size_t held = count - frame;
        // Must come before the decoding below, whose array has room for 255 data bytes and the
        // frame.
        if (held > 0xFF) {
            return Fault("more than 255 data bytes");
        }
        std::array<unsigned, 0xFF + frame> bytes{};
        for (std::size_t i = 0; i < count; ++i) {
            bytes[i] = static_cast<unsigned>(HexDigitValue(digits[2 * i]) * 16 +
                                             HexDigitValue(digits[2 * i + 1]));
        }
        if (bytes[0] != held) {
            return Fault("length is " + Byte(bytes[0]) + ", should be " +
                         Byte(static_cast<unsigned>(held)));
        }
        unsigned sum = 0;
        for (std::size_t i = 0; i + 1 < count; ++i) {
            sum += bytes[i];
        }
        // The checksum brings the sum of all the record's bytes to 0 modulo 100h. The end record
        // sums to 01, giving FF; the outer mask turns 100h into 00 when the low byte of the sum is
        // already 0.
        const unsigned expected = (0x100 - (sum & 0xFF)) & 0xFF;
        if (bytes[count - 1] != expected) {
            return Fault("checksum is " + Byte(bytes[count - 1]) + ", should be " + Byte(expected));
        }
        const unsigned address = bytes[1] * 0x100 + bytes[2];
        const unsigned type = bytes[3];
        const auto data = std::span(bytes).subspan(4, held);
        switch (type) {
        case Data:
            // Ending exactly at the top is allowed: 16 bytes from FFF0h give 10000h and pass, 17
            // do not.
            if (address + held > AddressSpace) {
                return Fault("the data from " + FormatHexLong(static_cast<std::int32_t>(address)) +
                             " runs past FFFF");
            }
            // The chunk goes in before its bytes, while Pool.size() is still the offset where they
            // will start.
            Chunks.push_back({static_cast<std::uint16_t>(address), Pool.size(), held});
            Pool.insert(Pool.end(), data.begin(), data.end());
            return {};
        case EndOfFile:
            if (held != 0) {
                return HeldFault(type, 0, held);
            }
            Ended = true;
            return {};
        case ExtendedSegment:
        case ExtendedLinear: {
            if (held != 2) {
                return HeldFault(type, 2, held);
            }
            // Only a zero base is accepted, so it needs no remembering and later data addresses
            // stand as they are.
            const unsigned base = data[0] * 0x100 + data[1];
            if (base != 0) {
                return Fault("type " + Byte(type) +
                             (type == ExtendedSegment ? " segment " : " base ") +
                             FormatHexLong(static_cast<std::int32_t>(base)) +
                             " is beyond the 64 KiB address space");
            }
            return {};
        }
        case StartSegment:
        case StartLinear:
            // Where another machine would start; a run here starts at 8000h.
            return held == 4 ? std::string{} : HeldFault(type, 4, held);
        default:
            return Fault("record type " + Byte(type) + " is unknown");
        }
    }

    std::string HeldFault(unsigned type, std::size_t should, std::size_t holds) const {
        return Fault("type " + Byte(type) + " should hold " + std::to_string(should) +
                     " bytes, holds " + std::to_string(holds));
    }

    std::string Fault(const std::string& what) const {
        return "Line " + std::to_string(Line) + ": " + what;
    }

    // Raised before a line is examined, so the first line is 1 and Fault names the line in hand.
    int Line = 0;
    int LastRecordLine = 0;
    bool Ended = false;
    std::vector<Chunk> Chunks;
    std::vector<std::uint8_t> Pool;
};

} // namespace

std::string FormatIntelHex(const MachineState& machine, std::span<const DataRange> ranges) {
    std::string text;
    for (const DataRange& range : ranges) {
        if (range.End < range.Start) {
            continue;
        }
        // End is inclusive, hence the + 1: 8000h-8013h is 20 bytes, written as 16 at 8000h and 4
        // at 8010h.
        const std::size_t count = std::size_t{range.End} - range.Start + 1;
        // 13 is a record's text besides its data: colon, length (2), address (4), type (2),
        // checksum (2) and CR LF. For 20 bytes this reserves 40 + 2 * 13 = 66 characters.
        text.reserve(text.size() + count * 2 + (count / MaxRecordBytes + 1) * 13);
        for (std::size_t done = 0; done < count; done += MaxRecordBytes) {
            const std::size_t length = std::min(MaxRecordBytes, count - done);
            const unsigned address = range.Start + static_cast<unsigned>(done);
            // The checksum adds bytes, so the address enters as its two halves. One byte 3Eh at
            // 8000h sums to 01 + 80 + 00 + 00 + 3E = BF, and the checksum is 41.
            unsigned sum = static_cast<unsigned>(length) + (address >> 8) + (address & 0xFF) + Data;
            text.push_back(':');
            text += Byte(static_cast<unsigned>(length));
            text += FormatHexLong(static_cast<std::int32_t>(address));
            text += Byte(Data);
            for (std::size_t i = 0; i < length; ++i) {
                const std::uint8_t byte = machine.Memory[address + i];
                sum += byte;
                text += FormatHexByte(byte);
            }
            text += Byte((0x100 - (sum & 0xFF)) & 0xFF);
            text += CrLf;
        }
    }
    text += ":00000001FF";
    text += CrLf;
    return text;
}

std::string LoadIntelHex(std::string_view text, MachineState& machine) {
    HexLoadSummary stored;
    return LoadIntelHex(text, machine, stored);
}

// On a fault both machine and stored keep what they held; stored is filled only after a load.
std::string LoadIntelHex(std::string_view text, MachineState& machine, HexLoadSummary& stored) {
    HexReader reader;
    std::string error = reader.Read(text);
    if (error.empty()) {
        reader.Store(machine);
        stored = reader.Summary();
    }
    return error;
}

std::vector<DataRange> ProgramRanges(const AssembledProgram& program) {
    std::vector<DataRange> ranges;
    for (const ProgramSegment& s : program.Segments) {
        // End() is one past the segment while DataRange includes its end: 8000h with End() at
        // 8010h becomes 8000h-800Fh.
        ranges.push_back({s.Origin, static_cast<std::uint16_t>(s.End() - 1)});
    }
    return ranges;
}

} // namespace pelmora
