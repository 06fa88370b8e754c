// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace pelmora {

// The commands that run the program, step it or take it back: each goes
// through one path, ExecutionControl::Execute (with an observer) or, with
// the history kept, History::Execute.
enum class RunCommand : std::uint8_t {
    Run,
    SlowRun,
    SingleStep,
    StepOver,
    StepOut,
    RunToCursor,
    Reset,
    StepBack, // the history's own
    RunBack,  // the history's own
};

struct RunOrder {
    RunCommand Command = RunCommand::Run;
    std::uint16_t Cursor = 0; // Run to Cursor's address
};

enum class BackResult {
    AtStart,      // already at the start of history: nothing changed
    SteppedBack,  // Step Back: one position back
    AtBreakpoint, // Run Back: at the latest earlier position with PC on a breakpoint
    ToStart,      // Run Back: no such position; at the start of history
};

// What a command did, in the terms the window shows.
struct RunOutcome {
    std::int64_t Steps = 0;                    // instructions executed
    bool AtBreakpoint = false;                 // stopped ahead of a breakpoint
    bool AtCondition = false;                  // stopped as a watch condition became true
    bool Reported = false;                     // ended by itself: timing report, then Reset
    BackResult Back = BackResult::SteppedBack; // Step Back, Run Back
};

} // namespace pelmora
