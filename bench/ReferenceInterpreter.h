// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "processor/MachineState.h"

#include <cstdint>

namespace pelmora::bench {

// The measuring stick of the executor: a minimal 8085 interpreter written
// the plain way, one switch over the opcode with the registers, flags, PC,
// SP and the T-state count in local variables, and the same flag rules and
// T-states as the simulator. It runs exactly steps instructions (a HLT runs
// again, as ExecuteInstruction does) and checks nothing else.
void ReferenceRun(MachineState& m, std::int64_t steps);

} // namespace pelmora::bench
