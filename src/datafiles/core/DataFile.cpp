// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles/core/DataFile.h"

#include "base/Hex.h"
#include "base/Trim.h"

#include <cstdint>
#include <memory>

namespace pelmora {

namespace {

// Turns memory ranges into the text of a data file, reads such text back into memory, and converts
// between typed range texts and DataRange values. FormatDataFile writes each range as an address,
// a colon and its bytes in hex; LoadDataFile scans that form one character at a time and stores as
// it goes. The range functions share ParseHexAddress, so an entry that passed CheckRangeEntry and
// was built by MakeRangeEntry can be read back by ParseRangeEntry.
constexpr std::string_view CrLf = "\r\n";

// Upper case, no leading zeros: 0 is "0", 05h is "5".
void AppendHex(std::string& out, unsigned value) {
    // The digits come out lowest first and are then emitted backwards: 1Fh is collected as F, 1
    // and written as 1F. Eight places hold any 32-bit value.
    char digits[8];
    int count = 0;
    do {
        digits[count++] = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    while (count > 0)
        out.push_back(digits[--count]);
}

} // namespace

std::string DataFileComment(std::string_view nowText) {
    // A tab stands between the two when the date itself may hold blanks.
    const auto tab = nowText.find('\t');
    // With neither tab nor blank, the whole text becomes the date and the time stays empty.
    const auto blank = tab != std::string_view::npos ? tab : nowText.find(' ');
    const std::string_view date = nowText.substr(0, blank);
    const std::string_view time =
        blank == std::string_view::npos ? std::string_view{} : nowText.substr(blank + 1);
    std::string line = "; Data file created on ";
    line += date;
    line += " at ";
    line += time;
    return line;
}

std::string FormatDataFile(const MachineState& machine, std::span<const DataRange> ranges,
                           std::string_view nowText) {
    std::string text = DataFileComment(nowText);
    text += CrLf;
    for (const DataRange& range : ranges) {
        text += CrLf;
        AppendHex(text, range.Start);
        text += " : ";
        // A reversed range still leaves its address and colon in the file: 8010 to 8000 writes
        // "8010 : " and no bytes.
        if (range.End < range.Start)
            continue;
        text.reserve(text.size() + 3 * (std::size_t{range.End} - range.Start + 1) + 8);
        // The counter is wider than 16 bits on purpose: a uint16_t would wrap from FFFFh to 0 and
        // the loop would not end for a range up to FFFFh.
        for (unsigned address = range.Start; address <= range.End; ++address) {
            AppendHex(text, machine.Memory[address]);
            text.push_back(' ');
        }
    }
    text += CrLf;
    return text;
}

namespace {

// Reads the whole text, handing each byte to store(address, value); false
// when reading stopped on a store at 10000h or beyond or a number past 31
// bits.
template <typename Store> bool ReadDataFile(std::string_view content, Store store) {
    enum class Reader { Between, Number, Comment };
    Reader state = Reader::Between;
    std::int64_t value = 0;
    std::int64_t address = -1;
    bool lastWasAddress = false;

    // A number is stored only when the next one starts or the text ends, so
    // one followed by a colon becomes the address instead.
    const auto storePending = [&]() {
        if (address == -1 || lastWasAddress)
            return true;
        if (address > 0xFFFF)
            return false;
        store(static_cast<std::size_t>(address), static_cast<std::uint8_t>(value & 0xFF));
        ++address;
        return true;
    };

    for (const char c : content) {
        const int digit = HexDigitValue(c);
        if (digit >= 0) {
            if (state == Reader::Between) {
                if (!storePending())
                    return false;
                value = digit;
                lastWasAddress = false;
                state = Reader::Number;
            } else if (state == Reader::Number) {
                value = value * 16 + digit;
                if (value > 0x7FFFFFFF)
                    return false;
            }
            continue;
        }
        switch (c) {
        case ';':
            state = Reader::Comment;
            break;
        case ':':
            if (state != Reader::Comment) {
                address = value;
                lastWasAddress = true;
                state = Reader::Between;
            }
            break;
        case '\r':
        case '\n':
            state = Reader::Between;
            break;
        case ' ':
        case ',':
        case '\t':
            if (state == Reader::Number)
                state = Reader::Between;
            break;
        default:
            break; // ignored, and it does not end a number: 1x2 is 12h
        }
    }
    return storePending();
}

} // namespace

bool LoadDataFile(std::string_view content, MachineState& machine) {
    // A file refused part-way must leave memory as it was: it is read into a
    // copy, kept only when the whole text holds (one pass, where checking
    // first and storing after would read the text twice).
    const auto copy = std::make_unique<decltype(machine.Memory)>(machine.Memory);
    if (!ReadDataFile(content, [&copy](std::size_t address, std::uint8_t value) {
            (*copy)[address] = value;
        }))
        return false;
    machine.Memory = *copy;
    return true;
}

std::optional<std::uint16_t> ParseHexAddress(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
        // The limit is on the value, not the number of digits, so 00008000 is accepted.
        if (value > 0xFFFF)
            return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

RangeError CheckRangeEntry(std::string_view start, std::string_view end) {
    if (!ParseHexAddress(start))
        return RangeError::BadStart;
    if (!ParseHexAddress(end))
        return RangeError::BadEnd;
    return RangeError::None;
}

std::string_view RangeErrorMessage(RangeError error) {
    switch (error) {
    case RangeError::BadStart:
        return "The starting addresss is invalid. Enter a valid hex address (0000 - FFFF).";
    case RangeError::BadEnd:
        return "The ending addresss is invalid. Enter a valid hex address (0000 - FFFF).";
    case RangeError::None:
        break;
    }
    return {};
}

std::string MakeRangeEntry(std::string_view start, std::string_view end) {
    std::string entry(start);
    entry += " - ";
    entry += end;
    return entry;
}

std::optional<DataRange> ParseRangeEntry(std::string_view entry) {
    const auto separator = entry.find(" - ");
    if (separator == std::string_view::npos)
        return std::nullopt;
    const auto start = ParseHexAddress(TrimSpaces(entry.substr(0, separator)));
    const auto end = ParseHexAddress(TrimSpaces(entry.substr(separator + 3)));
    if (!start || !end)
        return std::nullopt;
    return DataRange{*start, *end};
}

} // namespace pelmora
