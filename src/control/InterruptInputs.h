// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The whole documented 8085 switched on and off, and its interrupt inputs
// driven from outside the program (the Interrupts window, pelmora-run
// --interrupt). Each is a change of the machine like an edit of a register:
// made between two instructions, seen by history as the user's edit.

#include "processor/MachineState.h"
#include "processor/ProcessorModel.h"

#include <optional>
#include <string_view>

namespace pelmora {

enum class InterruptInput { Trap, Rst75, Rst65, Rst55, Intr };

// On: RST, EI, DI, RIM and SIM execute and the inputs work. Off: the
// interrupt state goes back to its defaults, as if it had never been on.
void SetFullInstructionSet(MachineState& m, bool on);

// The processor model (ProcessorModel.h): as SetFullInstructionSet, the
// interrupt state back to its defaults; leaving the chip model clears K
// and V, which only it keeps.
void SetProcessorModel(MachineState& m, ProcessorModel model);

// An edge on TRAP, RST 7.5 or INTR (with the RST n the device supplies), or
// RST 6.5 / 5.5 raised and held. Nothing without the full set.
void RaiseInterrupt(MachineState& m, InterruptInput input, int intrRst = 7);
// The level of RST 6.5 or 5.5 (held or released); the others ignore it.
void SetInterruptLevel(MachineState& m, InterruptInput input, bool held);
void SetSerialInput(MachineState& m, bool level);

// "TRAP", "RST7.5", "RST6.5", "RST5.5", "INTR" in any case (the RST n of
// INTR is given apart).
std::optional<InterruptInput> ParseInterruptInput(std::string_view name);

} // namespace pelmora
