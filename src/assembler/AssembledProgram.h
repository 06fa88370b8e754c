// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assembler/AssemblerState.h"
#include "processor/MachineState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pelmora {

struct AssembledInstruction {
    std::int16_t Line = 0; // line of the assembled text, from 1
    std::uint16_t Address = 0;
    std::uint8_t Length = 0; // 1 to 3 bytes
};

// What one successful assembly produced, captured when it ends. A run may
// change memory afterwards; this copy does not change with it.
struct AssembledProgram {
    static constexpr std::uint16_t Start = 0x8000;

    std::string Source;              // the text assembled: CR LF, labels on lines of their own
    std::vector<std::uint8_t> Bytes; // from Start on, jump and call targets filled in
    std::vector<AssembledInstruction> Instructions; // by address, which is also by line
    bool FullSet = false;                           // assembled for the whole documented 8085

    bool Empty() const { return Bytes.empty(); }
};

// The program that the last assembly left in machine and state; call it only
// after a successful one. source is the text it assembled (the editor text
// after the label split).
AssembledProgram CaptureProgram(std::string source, const MachineState& machine,
                                const AssemblerState& state);

} // namespace pelmora
