// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Step Over, Step Out and Run to Cursor: the Run loop with a request
// (RunRequest), so they run at Run's speed, stop at breakpoints, end with
// Stop and, when the program ends by itself, end exactly as Run does. The
// declarations are in ExecutionControl, which includes this file.

#include "control/ExecutionControl.h"

#include <optional>

namespace pelmora {

// The address a call at PC returns to, when the instruction there is CALL
// or a conditional call whose condition holds (with the full set also RST n,
// and an interrupt about to be taken); nothing otherwise.
std::optional<std::uint16_t> TakenCallReturn(const MachineState& m);

// A run-type command's end in the terms the window shows.
inline DebugResult DebugResultOf(const RunResult& run, const MachineState& m) {
    DebugEnd end = DebugEnd::Stopped; // also HLT or the end of the code with Stop in the same poll
    if (run.Reported)
        end = DebugEnd::Ended;
    else if (run.End == RunEnd::StepLimit)
        end = DebugEnd::StepLimit;
    else if (run.End == RunEnd::Breakpoint)
        end = DebugEnd::Breakpoint;
    else if (run.End == RunEnd::TemporaryStop || run.End == RunEnd::Returned)
        end = DebugEnd::Reached;
    return {end, m.PC, run.Steps};
}

template <SteppingHost Host, RunObserver Observer>
DebugResult ExecutionControl::StepOverCode(Host& host, Observer&& observer,
                                           std::int64_t stepLimit) {
    MachineState& m = Sim.Machine;
    const std::optional<std::uint16_t> back = m.Halted ? std::nullopt : TakenCallReturn(m);
    if (!back) {
        const bool reported = StepCode(host) == StepResult::Reported;
        return {reported ? DebugEnd::Ended : DebugEnd::Stepped, m.PC, reported ? 0 : 1};
    }
    // The return address counts only with SP back at the call's level, so a
    // recursive call that passes there deeper down the stack goes on.
    const std::uint16_t stops[] = {*back};
    const RunRequest request{
        .StepLimit = stepLimit, .TemporaryStops = stops, .TemporaryStopLevel = m.SP};
    return DebugResultOf(RunCode(host, request, observer), m);
}

template <SteppingHost Host, RunObserver Observer>
DebugResult ExecutionControl::StepOutCode(Host& host, Observer&& observer, std::int64_t stepLimit) {
    MachineState& m = Sim.Machine;
    const RunRequest request{.StepLimit = stepLimit, .ReturnAbove = m.SP};
    return DebugResultOf(RunCode(host, request, observer), m);
}

template <SteppingHost Host, RunObserver Observer>
DebugResult ExecutionControl::RunToCursorCode(Host& host, std::uint16_t address,
                                              Observer&& observer, std::int64_t stepLimit) {
    const std::uint16_t stops[] = {address};
    const RunRequest request{.StepLimit = stepLimit, .TemporaryStops = stops};
    return DebugResultOf(RunCode(host, request, observer), Sim.Machine);
}

} // namespace pelmora
