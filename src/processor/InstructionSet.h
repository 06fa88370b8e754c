// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "processor/InterruptState.h"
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
    static constexpr bool Chip = false; // the chip's flags and undocumented opcodes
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
    static constexpr bool Chip = false;
    static constexpr OpcodeInfo Info(unsigned op) { return FullOpcodeTable[op]; }
    // After EI and SIM an interrupt may have become acceptable: the run
    // loop looks at the inputs between two bursts, never within one.
    static constexpr bool EndsBurst(unsigned op) { return op == 0xFB || op == 0x30; }
};

// The chip: all 256 opcodes, the ten undocumented ones with their published
// timing, and the chip's flag rules (ChipAlu.h); interrupts as FullSet.
inline constexpr std::array<OpcodeInfo, 256> ChipOpcodeTable = BuildOpcodeTable(OpcodeSet::Chip);

struct ChipSet {
    static constexpr bool Full = true;
    static constexpr bool Chip = true;
    static constexpr OpcodeInfo Info(unsigned op) { return ChipOpcodeTable[op]; }
    static constexpr bool EndsBurst(unsigned op) { return FullSet::EndsBurst(op); }
};

// The opcodes that change something on the machine as it is set.
inline const OpcodeInfo& InfoFor(bool full, unsigned op) {
    return full ? FullOpcodeTable[op] : OpcodeTable[op];
}
inline const OpcodeInfo& InfoFor(bool full, bool chip, unsigned op) {
    return chip ? ChipOpcodeTable[op] : InfoFor(full, op);
}
inline const OpcodeInfo& InfoFor(const InterruptState& set, unsigned op) {
    return InfoFor(set.Full, set.Chip, op);
}

} // namespace pelmora
