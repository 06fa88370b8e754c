// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/Listing.h"

#include "base/Hex.h"
#include "processor/InstructionSet.h"

#include <algorithm>
#include <vector>

namespace pelmora {

namespace {

// Turns a captured program into listing text by walking two ordered sequences in step: the rows of
// the shown text and the program's instructions. The lines are views into the text and into
// program.Source, so both must stay unchanged during the call. A row takes the instructions mapped
// to it, or gets blank columns when it has none, and the byte total closes the text. The walk
// relies on the instructions being ordered by line.
constexpr std::string_view CrLf = "\r\n";
constexpr int BytesWidth = 8;
constexpr int TStatesWidth = 5;
constexpr std::string_view Gap = "  ";
// Address, bytes, T-states and the gaps after them.
constexpr std::size_t BlankColumns = 4 + 2 + BytesWidth + 2 + TStatesWidth + 2;

// Cuts only at CR LF, so a lone LF stays inside its line. Two breaks in a row give an empty line
// between them; an empty text gives no lines.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t brk = text.find(CrLf, start);
        if (brk == std::string_view::npos) {
            break;
        }
        lines.push_back(text.substr(start, brk - start));
        start = brk + CrLf.size();
    }
    // After a final CR LF nothing follows: that is no line of its own.
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

void AppendPadded(std::string& out, std::size_t from, std::size_t width) {
    // from is where the field began in out. With from 6 and width 8, the field "3E 05" ends at 11,
    // so 14 - 11 = 3 spaces follow. The min keeps the unsigned subtraction from wrapping when the
    // field is already wider; it then gets no padding.
    out.append(from + width - std::min(out.size(), from + width), ' ');
}

void AppendRow(std::string& out, const AssembledProgram& program,
               const AssembledInstruction& instruction, std::string_view source) {
    out += FormatHexLong(instruction.Address);
    out += Gap;
    const std::size_t bytesAt = out.size();
    const std::size_t offset = instruction.Address - AssembledProgram::Start;
    for (std::size_t i = 0; i < instruction.Length && offset + i < program.Bytes.size(); ++i) {
        if (i > 0) {
            out.push_back(' ');
        }
        out += FormatHexByte(program.Bytes[offset + i]);
    }
    AppendPadded(out, bytesAt, BytesWidth);
    out += Gap;
    const std::size_t tStatesAt = out.size();
    // The lookup uses the setting stored with the program, so switching the machine's instruction
    // set later does not alter this listing.
    const OpcodeInfo& info = InfoFor(program.FullSet, program.Bytes[offset]);
    out += std::to_string(info.TStates);
    if (info.Conditional()) {
        out.push_back('/');
        out += std::to_string(info.TStatesNotTaken);
    }
    AppendPadded(out, tStatesAt, TStatesWidth);
    out += Gap;
    out += source;
    out += CrLf;
}

void AppendSourceRow(std::string& out, std::string_view source) {
    if (!source.empty()) {
        out.append(BlankColumns, ' ');
        out += source;
    }
    out += CrLf;
}

void AppendTotal(std::string& out, const AssembledProgram& program) {
    const std::size_t count = program.Bytes.size();
    out += std::to_string(count);
    out += count == 1 ? " byte" : " bytes";
    // Without bytes there is no last address, and count - 1 would wrap. Three bytes end at 8000h +
    // 3 - 1 = 8002h.
    if (count > 0) {
        out += ", ";
        out += FormatHexLong(AssembledProgram::Start);
        out += "h-";
        out += FormatHexLong(static_cast<std::int32_t>(AssembledProgram::Start + count - 1));
        out.push_back('h');
    }
    out += CrLf;
}

} // namespace

std::string FormatListing(const AssembledProgram& program) {
    return FormatListing(program, program.Source, {});
}

std::string FormatListing(const AssembledProgram& program, std::string_view text,
                          std::span<const int> rowOfLine) {
    const std::vector<std::string_view> rows = SplitLines(text);
    const std::vector<std::string_view> assembled = SplitLines(program.Source);
    const auto rowOf = [&](int line) {
        return rowOfLine.empty() ? line
               : line >= 1 && static_cast<std::size_t>(line) <= rowOfLine.size()
                   ? rowOfLine[static_cast<std::size_t>(line) - 1]
                   : line;
    };
    const auto assembledLine = [&](int line) {
        return line >= 1 && static_cast<std::size_t>(line) <= assembled.size()
                   ? assembled[static_cast<std::size_t>(line) - 1]
                   : std::string_view{};
    };

    std::string out;
    out.reserve((rows.size() + 1) * (BlankColumns + 24));
    auto next = program.Instructions.begin();
    const auto end = program.Instructions.end();
    // Runs past the last row while instructions remain, so that none is dropped.
    for (std::size_t r = 1; r <= rows.size() || next != end; ++r) {
        const std::string_view source = r <= rows.size() ? rows[r - 1] : std::string_view{};
        bool first = true;
        // The instructions of this row; one whose row already went by (which
        // consistent input never gives) lists here rather than not at all.
        while (next != end && rowOf(next->Line) <= static_cast<int>(r)) {
            AppendRow(out, program, *next, first ? source : assembledLine(next->Line));
            first = false;
            ++next;
        }
        if (first) {
            AppendSourceRow(out, source);
        }
    }
    AppendTotal(out, program);
    return out;
}

} // namespace pelmora
