// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "processor/MachineState.h"

#include <array>

namespace pelmora {

namespace detail {
using InstructionHandler = void (*)(MachineState&);
// One handler per opcode (Executor.cpp), constant-initialized.
extern const std::array<InstructionHandler, 256> InstructionHandlers;
} // namespace detail

// The step of the whole documented 8085 (Int.Full): a pending interrupt that
// can be taken is taken instead of the instruction at PC (its acknowledge is
// the step), and the instruction after EI sets IE.
void ExecuteFullInstruction(MachineState& m);

// A step with the full set on or devices attached; the devices then stand at
// the instruction's end, as after a burst. Tested before the step, with the
// full set, so that the default step pays one test and no more.
void ExecuteInstructionWithOptions(MachineState& m);

// Fetches the instruction at PC, executes it and adds its T-states, whatever
// Halted says. Single Step and Slow Run use it; runs use the bursts of
// Burst.h, which share each instruction's definition (Instructions.h).
// Inline, so that a caller pays one indirect call per instruction and no more.
inline void ExecuteInstruction(MachineState& m) {
    if (m.Int.Full || !m.Devices.Empty()) [[unlikely]] {
        ExecuteInstructionWithOptions(m);
        return;
    }
    detail::InstructionHandlers[m.Memory[m.PC]](m);
}

} // namespace pelmora
