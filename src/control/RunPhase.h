// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace pelmora {

// What the run loops tell their host about themselves: a run-type command
// has begun (Run and the debugger's commands at full speed, or Slow Run) or
// has ended. The window decides from it which commands are on.
enum class RunPhase : std::uint8_t { Idle, Running, SlowRunning };

} // namespace pelmora
