// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "processor/MachineState.h"

#include <cstdint>

namespace pelmora::bench {

// The second measuring stick of the executor, stronger than ReferenceRun:
// threaded code with the whole state in local variables and a precomputed
// S/Z/P table (ThreadedReference.cpp), the same flag rules and T-states as
// the simulator's classic processor. It runs exactly steps instructions (a
// HLT runs again, an opcode the simulator does not implement changes
// nothing) and checks nothing else.
void ThreadedReferenceRun(MachineState& m, std::int64_t steps);

} // namespace pelmora::bench
