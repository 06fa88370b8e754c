// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assembler/AssemblerState.h"
#include "processor/MachineState.h"

namespace pelmora {

// The one simulated machine and the assembler's state, created by main()
// and passed by reference to whoever needs them.
struct Simulator {
    MachineState Machine;
    AssemblerState Assembler;
};

} // namespace pelmora
