// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "processor/OpcodeTable.h"

#include <array>

namespace pelmora {

// Which opcodes the processor executes, as a type given to the instruction
// templates (Instructions.h), to ExecuteInstruction's handler table and to
// the bursts (Burst.h). The documented 8085 set without RIM, SIM, EI, DI and
// RST is the one the simulator runs by default.
//
// The fuller set (those five, and hardware interrupts) is FullSet, with the
// same members: its own opcode table, `Full` true so that the instruction
// templates reach its extra cases, and EndsBurst true for EI and SIM, after
// which the burst's caller looks at the pending interrupts before it starts
// the next burst. The default set's handlers and bursts are separate
// instantiations, so the option costs the default path nothing.
struct DocumentedSet {
    static constexpr bool Full = false;
    static constexpr OpcodeInfo Info(unsigned op) { return OpcodeTable[op]; }
    // True for an opcode after which a burst must end, whatever the stop map says.
    static constexpr bool EndsBurst(unsigned) { return false; }
};

// The whole documented 8085: the classic table with RST n (12 T-states) and
// EI, DI, RIM, SIM (4 each); the ten undocumented opcodes still change nothing.
inline constexpr std::array<OpcodeInfo, 256> FullOpcodeTable =
    BuildOpcodeTable(OpcodeSet::WholeDocumented);

struct FullSet {
    static constexpr bool Full = true;
    static constexpr OpcodeInfo Info(unsigned op) { return FullOpcodeTable[op]; }
    // After EI and SIM an interrupt may have become acceptable: the run
    // loop looks at the inputs between two bursts, never within one.
    static constexpr bool EndsBurst(unsigned op) { return op == 0xFB || op == 0x30; }
};

// The opcodes that change something on the machine as it is set.
inline const OpcodeInfo& InfoFor(bool full, unsigned op) {
    return full ? FullOpcodeTable[op] : OpcodeTable[op];
}

} // namespace pelmora
