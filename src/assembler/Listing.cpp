// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/Listing.h"

#include "base/Hex.h"
#include "processor/InstructionSet.h"

#include <algorithm>
#include <vector>

namespace pelmora {

namespace {

// Turns an assembled program into CR LF text rows of address, bytes, T-states and source, closed
// by a total row. In the classic syntax the rows of the text and the instructions are walked side
// by side, so each row of the text keeps its place. In the extended syntax the lines are first
// grouped by segment, the groups put in address order, and then written group by group with their
// notes. Both ways append to one string through the same row writers, which measure their column
// padding from where the column began in that string.
constexpr std::string_view CrLf = "\r\n";
// Room for three bytes, "BB BB BB": six digits and two spaces.
constexpr int BytesWidth = 8;
constexpr int TStatesWidth = 5;
constexpr std::string_view Gap = "  ";
// Address, bytes, T-states and the gaps after them.
constexpr std::size_t BlankColumns = 4 + 2 + BytesWidth + 2 + TStatesWidth + 2;

// The views point into text, which must outlive them. Only CR LF ends a line, and blank lines in
// between are kept as empty views, so index + 1 is the line number.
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

// Fills the column that began at from up to width characters. With "3E 05" and width 8 it adds
// three spaces; a column already full or too long gets none, because the min keeps the unsigned
// difference from going below zero.
void AppendPadded(std::string& out, std::size_t from, std::size_t width) {
    out.append(from + width - std::min(out.size(), from + width), ' ');
}

void AppendRow(std::string& out, const AssembledProgram& program,
               const AssembledInstruction& instruction, std::string_view source) {
    out += FormatHexLong(instruction.Address);
    out += Gap;
    const std::size_t bytesAt = out.size();
    for (int i = 0; i < instruction.Length; ++i) {
        const auto byte = program.ByteAt(instruction.Address + i);
        // The first address without a byte ends the column; the padding below still lines up the
        // source.
        if (!byte) {
            break;
        }
        if (i > 0) {
            out.push_back(' ');
        }
        out += FormatHexByte(*byte);
    }
    AppendPadded(out, bytesAt, BytesWidth);
    out += Gap;
    const std::size_t tStatesAt = out.size();
    // The T-states depend on the opcode, the byte at the instruction's own address, and on the
    // instruction set the program was assembled for. A missing byte counts as opcode 0.
    const OpcodeInfo& info =
        InfoFor(program.FullSet, program.ChipSet, program.ByteAt(instruction.Address).value_or(0));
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
    // No padding for a blank line, so that it lists as an empty row without trailing spaces.
    if (!source.empty()) {
        out.append(BlankColumns, ' ');
        out += source;
    }
    out += CrLf;
}

void AppendTotal(std::string& out, const AssembledProgram& program) {
    const std::size_t count = program.Size();
    out += std::to_string(count);
    out += count == 1 ? " byte" : " bytes";
    // An empty program has no last address: count - 1 would wrap around, count being unsigned.
    if (count > 0) {
        out += ", ";
        out += FormatHexLong(AssembledProgram::Start);
        out += "h-";
        out += FormatHexLong(static_cast<std::int32_t>(AssembledProgram::Start + count - 1));
        out.push_back('h');
    }
    out += CrLf;
}

// ---- the extended syntax: every segment in address order -------------

// Up to three bytes of a data line per row, as an instruction's.
constexpr std::int32_t DataBytesPerRow = 3;

// Writes count bytes from address on, with the T-states column blank. An empty source marks a
// continuation row, which ends right after its bytes; a caller that wants the full columns without
// a source passes a space.
void AppendAddressRow(std::string& out, const AssembledProgram& program, std::int32_t address,
                      std::int32_t count, std::string_view source) {
    out += FormatHexLong(address);
    out += Gap;
    const std::size_t bytesAt = out.size();
    for (std::int32_t i = 0; i < count; ++i) {
        if (i > 0) {
            out.push_back(' ');
        }
        out += FormatHexByte(program.ByteAt(address + i).value_or(0));
    }
    if (source.empty()) {
        out += CrLf;
        return;
    }
    AppendPadded(out, bytesAt, BytesWidth);
    out += Gap;
    out.append(TStatesWidth, ' ');
    out += Gap;
    out += source;
    out += CrLf;
}

// An origin in a form every radix reads: a leading 0 and the H suffix.
std::string OriginText(std::int32_t address) {
    std::string hex = FormatHexLong(address);
    // A number that starts with a letter would read as a name: A000 becomes 0A000H, while 2000
    // stays 2000H.
    if (hex[0] > '9') {
        hex.insert(hex.begin(), '0');
    }
    return "        ORG " + hex + "H";
}

void AppendExtendedTotal(std::string& out, const AssembledProgram& program) {
    const std::size_t count = program.Size();
    out += std::to_string(count);
    out += count == 1 ? " byte" : " bytes";
    for (const ProgramSegment& s : program.Segments) {
        out += ", ";
        out += FormatHexLong(s.Origin);
        out += "h-";
        // End() is the address after the segment's last byte, so the range shown stops one before
        // it.
        out += FormatHexLong(s.End() - 1);
        out.push_back('h');
    }
    out += "; start ";
    out += FormatHexLong(program.Entry);
    out += "h";
    out += CrLf;
}

std::string FormatExtendedListing(const AssembledProgram& program) {
    const std::vector<std::string_view> rows = SplitLines(program.Source);
    const auto sourceOf = [&](std::int32_t line) {
        return line >= 1 && static_cast<std::size_t>(line) <= rows.size()
                   ? rows[static_cast<std::size_t>(line) - 1]
                   : std::string_view{};
    };
    // The lines of each segment, which stand together in the source; the
    // lines from END on last of all.
    const std::size_t segments = program.Origins.size();
    // Half-open ranges of indices into program.Lines, one per segment. Slot segments collects the
    // lines that belong to no segment (Segment below 0); a further slot, segments + 1, is added
    // below for the lines at the top.
    std::vector<std::pair<std::size_t, std::size_t>> range(segments + 1, {0, 0});
    std::vector<std::int32_t> bytes(segments + 1, 0);
    for (std::size_t i = 0; i < program.Lines.size(); ++i) {
        const ListedLine& l = program.Lines[i];
        const std::size_t k = l.Segment < 0 ? segments : static_cast<std::size_t>(l.Segment);
        // Equal ends mean that the slot has had no line yet. After the first one, second is always
        // past first, so first stays where it is.
        if (range[k].first == range[k].second) {
            range[k].first = i;
        }
        range[k].second = i + 1;
        // Only code and data count as bytes; a segment that merely reserves space sorts with those
        // that write none.
        if (l.Kind == ListedKind::Code || l.Kind == ListedKind::Data) {
            bytes[k] += l.Length;
        }
    }
    // The lines before the first byte of a program without an ORG at its
    // top (its title, its constants) stay at the top as a segment of their
    // own, without bytes.
    range.push_back({range[0].first, range[0].first});
    bytes.push_back(0);
    if (bytes[0] != 0) {
        std::size_t first = range[0].first;
        // The loop needs no end check: bytes[0] is not 0, so a code or data line exists in segment
        // 0. With a title at index 0, a constant at 1 and code at 2, the top slot gets [0, 2) and
        // segment 0 starts at 2.
        while (program.Lines[first].Kind != ListedKind::Code &&
               program.Lines[first].Kind != ListedKind::Data) {
            ++first;
        }
        range.back().second = first;
        range[0].first = first;
    }
    // Segments without bytes keep their place at the top; the others go by
    // address.
    std::vector<std::size_t> order(segments);
    for (std::size_t k = 0; k < segments; ++k) {
        order[k] = k;
    }
    // Put in front before the sort: it has no bytes, and the stable sort keeps it ahead of the
    // other slots without bytes.
    order.insert(order.begin(), segments + 1);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if ((bytes[a] == 0) != (bytes[b] == 0)) {
            return bytes[a] == 0;
        }
        // The test of bytes[a] also guards the index: the top slot has no entry in Origins.
        // Segments 0 at 8000h and 1 at 2000h, both with bytes, come out as 1, 0.
        return bytes[a] != 0 && program.Origins[a] < program.Origins[b];
    });
    // Added only after the sort, which would move a slot without bytes to the top and has no
    // origin to compare for this one.
    order.push_back(segments);

    std::string out;
    out.reserve(program.Source.size() + program.Lines.size() * (BlankColumns + 2));
    auto note = program.Notes.begin();
    // Relies on notes in ascending line order and on being asked for ascending lines, since the
    // shared position note only moves forward. The inner loop runs on a copy, leaving note at the
    // first note of the line.
    const auto notesOf = [&](std::int32_t line) {
        while (note != program.Notes.end() && note->Line < line) {
            ++note;
        }
        for (auto n = note; n != program.Notes.end() && n->Line == line; ++n) {
            out.append(BlankColumns, ' ');
            out += "; ";
            out += n->Text;
            out += CrLf;
        }
    };
    for (const std::size_t k : order) {
        const auto [from, to] = range[k];
        // An empty slot has no first line, so Lines[from] must not be read for it.
        if (from == to) {
            continue;
        }
        // The origin a segment gets without an ORG line of its own.
        if (k < segments && bytes[k] != 0 && program.Lines[from].Kind != ListedKind::Origin) {
            AppendSourceRow(out, OriginText(program.Origins[k]));
        }
        // Back to the first note for each slot: in address order a later slot can hold earlier
        // source lines, whose notes the position has already passed.
        note = program.Notes.begin();
        for (std::size_t i = from; i < to; ++i) {
            const ListedLine& l = program.Lines[i];
            const std::string_view source = sourceOf(l.Line);
            switch (l.Kind) {
            case ListedKind::Code:
                // Packs the line into the record of a classic instruction, so that both syntaxes
                // share one row format.
                AppendRow(out, program,
                          {static_cast<std::int16_t>(l.Line), static_cast<std::uint16_t>(l.Address),
                           static_cast<std::uint8_t>(l.Length)},
                          source);
                break;
            case ListedKind::Data:
                // Seven bytes give rows of 3, 3 and 1, at addresses +0, +3 and +6; the source
                // stands on the first alone, so assembling the column again does not repeat the
                // data.
                for (std::int32_t done = 0; done < l.Length; done += DataBytesPerRow) {
                    AppendAddressRow(out, program, l.Address + done,
                                     std::min(DataBytesPerRow, l.Length - done),
                                     done == 0 ? source : std::string_view{});
                }
                break;
            case ListedKind::Reserve:
            case ListedKind::Origin:
                // No bytes are written here, so the row shows just the address. The space stands
                // in for an empty source, which would otherwise make it a continuation row.
                AppendAddressRow(out, program, l.Address, 0, source.empty() ? " " : source);
                break;
            case ListedKind::Text:
            case ListedKind::End:
                AppendSourceRow(out, source);
                break;
            }
            notesOf(l.Line);
        }
    }
    AppendExtendedTotal(out, program);
    return out;
}

} // namespace

std::string FormatListing(const AssembledProgram& program) {
    // An empty row map means that line n stands on row n.
    return FormatListing(program, program.Source, {});
}

// In the classic syntax this merges two sequences, the rows of text and the instructions, and so
// expects the instructions in ascending row order.
std::string FormatListing(const AssembledProgram& program, std::string_view text,
                          std::span<const int> rowOfLine) {
    if (program.Syntax == AssemblySyntax::Extended) {
        // Nothing was split: the lines of text are the program's own.
        return FormatExtendedListing(program);
    }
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
    // Runs until both are used up: an instruction placed below the last row of text is still
    // listed, with an empty source.
    for (std::size_t r = 1; r <= rows.size() || next != end; ++r) {
        const std::string_view source = r <= rows.size() ? rows[r - 1] : std::string_view{};
        bool first = true;
        // The instructions of this row; one whose row already went by (which
        // consistent input never gives) lists here rather than not at all.
        while (next != end && rowOf(next->Line) <= static_cast<int>(r)) {
            // The first instruction shows the whole row as written; a further one shows its own
            // assembled line, so the row's text is not listed twice.
            AppendRow(out, program, *next, first ? source : assembledLine(next->Line));
            first = false;
            ++next;
        }
        // No instruction took this row: a label, a comment or a blank line, listed by its source
        // alone.
        if (first) {
            AppendSourceRow(out, source);
        }
    }
    AppendTotal(out, program);
    return out;
}

std::string FormatErrorList(std::span<const AssemblyError> errors) {
    std::string out = "Assembly failed: " + std::to_string(errors.size()) +
                      (errors.size() == 1 ? " error" : " errors");
    out += CrLf;
    // Rows come in the order the errors are given; nothing is sorted or merged here.
    for (const AssemblyError& e : errors) {
        out += "Line " + std::to_string(e.Line) + ": " + e.Message;
        out += CrLf;
    }
    return out;
}

} // namespace pelmora
