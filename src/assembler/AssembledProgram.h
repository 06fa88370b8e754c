// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assembler/AssemblerState.h"
#include "processor/MachineState.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

struct AssembledInstruction {
    std::int16_t Line = 0; // line of the assembled text, from 1
    std::uint16_t Address = 0;
    std::uint8_t Length = 0; // 1 to 3 bytes
};

// Bytes that the program wrote one after another from Origin on.
struct ProgramSegment {
    std::uint16_t Origin = 0;
    std::vector<std::uint8_t> Bytes;

    std::int32_t End() const { return Origin + static_cast<std::int32_t>(Bytes.size()); }
};

// What one successful assembly produced, captured when it ends. A run may
// change memory afterwards; this copy does not change with it.
struct AssembledProgram {
    static constexpr std::uint16_t Start = 0x8000;

    // The text assembled: CR LF, labels on lines of their own in the classic
    // syntax, the editor's text as it stands in the extended one.
    std::string Source;
    // Every run of bytes written, by address, none overlapping: a classic
    // program is one from 8000h on (none when it has no code). Jump and call
    // targets are filled in.
    std::vector<ProgramSegment> Segments;
    // By address. In the classic syntax that is also by line.
    std::vector<AssembledInstruction> Instructions;
    bool FullSet = false; // assembled for the whole documented 8085
    bool ChipSet = false; // ... and for the chip, with its undocumented opcodes
    AssemblySyntax Syntax = AssemblySyntax::Classic;
    std::uint16_t Entry = Start; // where a run starts
    // The extended syntax's own account of every line, its origins and notes
    // (AssemblerState.h); empty for a classic program.
    std::vector<ListedLine> Lines;
    std::vector<std::int32_t> Origins;
    std::vector<AssemblyNote> Notes;

    bool Empty() const { return Segments.empty(); }
    std::size_t Size() const;
    // The byte as assembled; empty outside the segments.
    std::optional<std::uint8_t> ByteAt(std::int32_t address) const;
};

// The program that the last assembly left in machine and state; call it only
// after a successful one. source is the text it assembled (the editor text
// after the label split).
AssembledProgram CaptureProgram(std::string source, const MachineState& machine,
                                const AssemblerState& state);

} // namespace pelmora
