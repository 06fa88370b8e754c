// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "processor/OpcodeTable.h"

namespace pelmora {

// Which opcodes the processor executes, as a type given to the instruction
// templates (Instructions.h), to ExecuteInstruction's handler table and to
// the bursts (Burst.h). The documented 8085 set without RIM, SIM, EI, DI and
// RST is the one the simulator runs by default.
//
// A fuller set (those five, and hardware interrupts) comes as a second type
// with the same members: its own opcode table (RST 12 T-states, EI/DI/RIM/SIM
// 4), `Full` true so that the instruction templates reach its extra cases,
// and EndsBurst true for EI and SIM, after which the run loop looks at the
// pending interrupts before it starts the next burst. The default set's
// handlers and bursts are separate instantiations, so the option costs the
// default path nothing.
struct DocumentedSet {
    static constexpr bool Full = false;
    static constexpr OpcodeInfo Info(unsigned op) { return OpcodeTable[op]; }
    // True for an opcode after which a burst must end, whatever the stop map says.
    static constexpr bool EndsBurst(unsigned) { return false; }
};

} // namespace pelmora
