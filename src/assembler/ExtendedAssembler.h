// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assembler/AssemblerState.h"
#include "assembler/AssemblyOptions.h"
#include "processor/MachineState.h"
#include "processor/OpcodeDescription.h"

#include <string_view>

namespace pelmora {

// Assembles text (the editor's text, lines ending in CR LF or LF) in the
// extended syntax, in two passes: the first gives every line its address
// and every label its value, the second writes the bytes, so that a name
// may be used before the line that defines it.
//
// On success the bytes go into machine.Memory where the ORG lines put them,
// LineMap gets the line of every instruction (and loses the entries under
// the data bytes), state.StartAddress is where the program starts (the END
// operand, else the first ORG, else 8000h) and state.Extended describes
// every line for the listing. Halted is cleared.
//
// On failure nothing in the machine changes: state.Extended.Errors holds
// every error by line, AsmErrorMessage the first one as "Line 12: ..." and
// AsmErrorLine its line.
//
// The set says which instructions are known: with the whole documented 8085
// RST, EI, DI, RIM and SIM (refused below it with a message that names the
// choice); with the chip its ten undocumented ones too (plain words below it).
bool AssembleExtended(std::string_view text, MachineState& machine, AssemblerState& state,
                      const AssemblyOptions& options, OpcodeSet set);

// Instructions after this line cannot be recorded in the code map.
inline constexpr std::int32_t LastCodeLine = 32767;

} // namespace pelmora
