#pragma once

#include "processor/MachineState.h"

namespace pelmora {

// Fetches the instruction at PC, executes it and adds its T-states.
void ExecuteInstruction(MachineState& m);

} // namespace pelmora
