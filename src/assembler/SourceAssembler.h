// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assembler/AssemblerState.h"
#include "processor/MachineState.h"

#include <string>
#include <string_view>

namespace pelmora {

// Assembles a prepared text (LF line ends, see AssemblyText.h) into Memory
// from 8000h in one pass; jump and call targets are patched at the end. The
// text is converted to upper case in place. On failure AsmErrorMessage and
// AsmErrorLine describe the first error and bytes already written stay. On
// success Halted is cleared and ProgramEnd is the address after the last
// byte. LineMap entries are overwritten, never cleared. With full set, RST
// 0-7, RIM, SIM, DI and EI are known too.
bool AssembleSource(std::string& text, MachineState& machine, AssemblerState& state,
                    bool fullSet = false);

// Index of the first entry among the current assembly's LabelCount entries
// with that name and kind; 100 when there is none.
int FindLabel(const AssemblerState& state, std::string_view name, LabelKind kind);

} // namespace pelmora
