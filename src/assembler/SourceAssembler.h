#pragma once

#include "assembler/AssemblerState.h"
#include "processor/MachineState.h"

#include <string>

namespace pelmora {

// Assembles a prepared text (LF line ends, see AssemblyText.h) into Memory
// from 8000h. The text is converted to upper case in place. On failure
// AsmErrorMessage and AsmErrorLine describe the first error; bytes already
// written stay. On success Halted is cleared.
bool AssembleSource(std::string& text, MachineState& machine, AssemblerState& state);

// Index of the first entry with that name and kind, 100 when there is none.
int FindLabel(const AssemblerState& state, const std::string& name, int kind);

} // namespace pelmora
