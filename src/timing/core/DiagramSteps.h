// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The executions a timing diagram can show besides the step just done: an
// instruction of the program as it would go from the machine as it stands,
// and any opcode with sample values.

#include "control/BusCycles.h"
#include "processor/MachineState.h"
#include "processor/OpcodeDescription.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pelmora {

// The instruction at address executed on a copy of now, from now's
// registers and flags (a conditional one goes the way they send it); the
// interrupts waiting in now are left out. now does not change.
ExecutedCycles StepFrom(const MachineState& now, std::uint16_t address);

// The opcode at 8000h with operand bytes 50h and 90h (data 50h, address
// 9050h, port 50h), sample registers (B C 90 10, D E 90 20, H L 90 30, SP
// FFF0, A 3C) and sample bytes at the addresses they point to; a
// conditional one with its condition met or not.
ExecutedCycles SampleStep(std::uint8_t opcode, bool conditionMet);

// How an opcode is offered for choosing: "MVI A,data", "STA addr",
// "IN port", "RST 5", "LXI H,data16", "PUSH PSW".
std::string OpcodeChoiceText(std::uint8_t opcode);

// The opcodes of a set, in the order of their choice texts.
std::vector<std::uint8_t> ChoosableOpcodes(OpcodeSet set);

} // namespace pelmora
