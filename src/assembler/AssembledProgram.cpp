// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/AssembledProgram.h"

#include "processor/InstructionSet.h"

#include <algorithm>

namespace pelmora {

namespace {

// Takes a snapshot of an assembled program: its source, settings, bytes and instruction addresses.
// CaptureProgram fills the common fields and picks the classic or the extended path by syntax.
// Both copy the bytes out of machine memory, so the capture must come before anything else writes
// there. Both leave the segments sorted and apart, which ByteAt's binary search relies on.
void CaptureClassic(AssembledProgram& program, const MachineState& machine,
                    const AssemblerState& state) {
    const std::int32_t end = state.ProgramEnd;
    if (end > AssembledProgram::Start) {
        program.Segments.push_back(
            {AssembledProgram::Start,
             std::vector<std::uint8_t>(machine.Memory.begin() + AssembledProgram::Start,
                                       machine.Memory.begin() + end)});
    }
    // LineMap is never cleared, so an entry inside an operand may be left from
    // an earlier program; stepping by the opcodes' lengths meets only the
    // entries this assembly wrote.
    for (std::int32_t address = AssembledProgram::Start; address < end;) {
        const int opcodeLength =
            InfoFor(machine.Int, machine.Memory[static_cast<std::size_t>(address)]).Length;
        // The loop condition leaves at least one byte, so the bounds are valid. A three-byte
        // opcode two bytes before the end counts as 2, and the minimum of 1 keeps the loop moving.
        const auto length = static_cast<std::uint8_t>(std::clamp(opcodeLength, 1, end - address));
        program.Instructions.push_back({state.LineMap[static_cast<std::size_t>(address)],
                                        static_cast<std::uint16_t>(address), length});
        address += length;
    }
}

void CaptureExtended(AssembledProgram& program, const MachineState& machine,
                     const AssemblerState& state) {
    const ExtendedAssembly& e = state.Extended;
    program.Lines = e.Lines;
    program.Origins = e.Origins;
    program.Notes = e.Notes;
    std::vector<std::pair<std::int32_t, std::int32_t>> written;
    for (const ListedLine& l : e.Lines) {
        // Lines that put no bytes in memory would only add empty ranges.
        if ((l.Kind == ListedKind::Code || l.Kind == ListedKind::Data) && l.Length > 0) {
            written.emplace_back(l.Address, l.Address + l.Length);
        }
        // An instruction that a later ORG wrote over is not in the code map.
        if (l.Kind == ListedKind::Code &&
            state.LineMap[static_cast<std::size_t>(l.Address)] == l.Line) {
            program.Instructions.push_back({static_cast<std::int16_t>(l.Line),
                                            static_cast<std::uint16_t>(l.Address),
                                            static_cast<std::uint8_t>(l.Length)});
        }
    }
    // Merging looks only at the last segment, so ranges must come by rising start.
    std::sort(written.begin(), written.end());
    for (const auto& [from, to] : written) {
        // Touching ranges join too: 100-103, 103-105 and 110-112 (ends exclusive) become the
        // segments 100-105 and 110-112.
        if (!program.Segments.empty() && from <= program.Segments.back().End()) {
            ProgramSegment& last = program.Segments.back();
            // A range wholly inside the segment adds nothing; otherwise only the part beyond its
            // end is appended.
            if (to > last.End()) {
                last.Bytes.insert(last.Bytes.end(), machine.Memory.begin() + last.End(),
                                  machine.Memory.begin() + to);
            }
            continue;
        }
        program.Segments.push_back({static_cast<std::uint16_t>(from),
                                    std::vector<std::uint8_t>(machine.Memory.begin() + from,
                                                              machine.Memory.begin() + to)});
    }
    // Listing order is not address order once an ORG goes backwards.
    std::sort(program.Instructions.begin(), program.Instructions.end(),
              [](const AssembledInstruction& a, const AssembledInstruction& b) {
                  return a.Address < b.Address;
              });
    // Two instructions at one address: the map holds the later one's line,
    // and only that one passed the test above.
}

} // namespace

std::size_t AssembledProgram::Size() const {
    std::size_t size = 0;
    for (const ProgramSegment& s : Segments) {
        size += s.Bytes.size();
    }
    return size;
}

std::optional<std::uint8_t> AssembledProgram::ByteAt(std::int32_t address) const {
    // Finds the first segment starting above the address; only the one before it can hold the
    // address.
    const auto it = std::upper_bound(Segments.begin(), Segments.end(), address,
                                     [](std::int32_t a, const ProgramSegment& s) {
                                         return a < static_cast<std::int32_t>(s.Origin);
                                     });
    if (it == Segments.begin()) {
        return std::nullopt;
    }
    const ProgramSegment& s = *(it - 1);
    // With segments 100-105 and 110-112, address 107 picks the first and falls in the gap after
    // it.
    if (address >= s.End()) {
        return std::nullopt;
    }
    return s.Bytes[static_cast<std::size_t>(address - s.Origin)];
}

AssembledProgram CaptureProgram(std::string source, const MachineState& machine,
                                const AssemblerState& state) {
    AssembledProgram program;
    program.Source = std::move(source);
    program.FullSet = machine.Int.Full;
    program.ChipSet = machine.Int.Chip;
    program.Syntax = state.Syntax;
    program.Entry = state.StartAddress;
    if (state.Syntax == AssemblySyntax::Extended) {
        CaptureExtended(program, machine, state);
    } else {
        CaptureClassic(program, machine, state);
    }
    return program;
}

} // namespace pelmora
