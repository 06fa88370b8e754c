// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace pelmora {

// Why Step Over, Step Out or Run to Cursor ended.
enum class DebugEnd {
    Stepped,    // Step Over of anything but a taken call: one Single Step ran
    Breakpoint, // before an instruction that holds a breakpoint (at Address)
    Reached,    // the command's own end: the call returned, the subroutine
                // returned, the cursor's address was reached
    Stopped,    // Stop
    Ended,      // the program ended by itself: timing report, then Reset
    StepLimit,  // the caller's step limit ran out
    Condition,  // a watch condition became true
};

struct DebugResult {
    DebugEnd End = DebugEnd::Stepped;
    std::uint16_t Address = 0; // PC when the command ended (after any Reset)
    std::int64_t Steps = 0;    // instructions executed
};

} // namespace pelmora
