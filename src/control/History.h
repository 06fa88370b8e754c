// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Step Back and Run Back, and ExecutionControl's commands with their history
// kept (HistoryLog.h tells how it is kept).
//
// History stands beside the ExecutionControl it records. Every run command
// goes through Execute: it first takes the user's edits since the last
// command into the history, then runs the command with a Recorder as the
// run loop's observer (a copy and a comparison at each poll and at the end
// of Run's loop, nothing per instruction), then notes what the command did
// besides (the Reset after a timing report).
// Whoever changes the machine outside these commands needs to do nothing:
// the next command, or Step Back, finds the change.

#include "control/ExecutionControl.h"
#include "control/HistoryLog.h"

#include <cstdint>
#include <utility>

namespace pelmora {

class History {
public:
    History(Simulator& simulator, ExecutionControl& control, HistoryLimits limits = {})
        : Log(limits), Sim(simulator), Control(control) {}

    // What has happened, and the way back to it.
    HistoryLog Log;

    // A new history, from the machine as it is now (after an assembly).
    void Start() { Log.Start(Sim.Machine); }

    // The run loop's observer for a command that goes through Record.
    class Recorder {
    public:
        explicit Recorder(HistoryLog& log) : Log(log) {}
        void BeforePoll(const MachineState& m, std::int64_t steps) {
            Log.Ran(m, steps - Steps);
            Steps = steps;
        }
        void AfterPoll(const MachineState& m, std::int64_t) { Log.Sync(m); }
        // Before the report's Reset: the run's last instructions as at a poll.
        void RunEnded(const MachineState& m, std::int64_t steps) { BeforePoll(m, steps); }
        std::int64_t StepsSeen() const { return Steps; }

    private:
        HistoryLog& Log;
        std::int64_t Steps = 0;
    };

    // Every run command with the history kept: the user's edits since the
    // last command first, then the command with a Recorder as the run loop's
    // observer, then what it did besides (the Reset after a timing report).
    template <SteppingHost Host> RunOutcome Execute(Host& host, const RunOrder& order);

    // Undoes the last instruction or edit, and shows the state as Single Step
    // does (panel, grid, the line of PC). At the start of history it does
    // nothing and says so.
    template <SteppingHost Host> BackResult StepBackCode(Host& host);
    // Back to the latest earlier position where PC was on a breakpoint, or
    // to the start of history; shown as by StepBackCode.
    template <SteppingHost Host> BackResult RunBackCode(Host& host);

    // What pelmora-run and the tests run with the history kept: command
    // (recorder) returns a RunResult, a SlowRunResult, a StepResult, a
    // DebugResult or a RunOutcome.
    template <typename Command> auto Record(Command&& command);
    template <RunHost Host> RunResult RunCode(Host& host, const RunRequest& request = {}) {
        return Record([&](Recorder& r) { return Control.RunCode(host, request, r); });
    }

private:
    static std::int64_t StepsOf(const RunResult& r) { return r.Steps; }
    static std::int64_t StepsOf(const SlowRunResult& r) { return r.Steps; }
    static std::int64_t StepsOf(StepResult r) { return r == StepResult::Executed ? 1 : 0; }
    static std::int64_t StepsOf(const DebugResult& r) { return r.Steps; }
    static std::int64_t StepsOf(const RunOutcome& r) { return r.Steps; }

    template <SteppingHost Host> void Show(Host& host);

    Simulator& Sim;
    ExecutionControl& Control;
};

template <typename Command> auto History::Record(Command&& command) {
    Log.Sync(Sim.Machine);
    Recorder recorder(Log);
    const auto result = std::forward<Command>(command)(recorder);
    Log.Ended(Sim.Machine, StepsOf(result) - recorder.StepsSeen());
    return result;
}

template <SteppingHost Host> RunOutcome History::Execute(Host& host, const RunOrder& order) {
    switch (order.Command) {
    case RunCommand::StepBack:
        return {.Back = StepBackCode(host)};
    case RunCommand::RunBack:
        return {.Back = RunBackCode(host)};
    case RunCommand::Reset:
        // An edit of the machine, not a step: no snapshot comes of it.
        Log.Sync(Sim.Machine);
        Control.ResetCommand(host);
        Log.Sync(Sim.Machine);
        return {};
    default:
        return Record([&](Recorder& r) { return Control.Execute(host, order, r); });
    }
}

template <SteppingHost Host> BackResult History::StepBackCode(Host& host) {
    if (Log.StepBack(Sim.Machine, 1) == 0)
        return BackResult::AtStart;
    Show(host);
    return BackResult::SteppedBack;
}

template <SteppingHost Host> BackResult History::RunBackCode(Host& host) {
    const BackResult result = Log.RunBack(Sim.Machine, Control.Breakpoints());
    if (result != BackResult::AtStart)
        Show(host);
    return result;
}

// As after Single Step, except that a PC outside the code only removes the
// highlight: Single Step's GotoLine(0) sets Halted, which must stay as it was.
template <SteppingHost Host> void History::Show(Host& host) {
    host.DisplayRegs();
    host.RefreshRAMDisplay();
    const int line = Sim.Assembler.LineMap[Sim.Machine.PC];
    if (line != 0)
        host.GotoLine(line);
    else
        host.ClearSelection();
}

} // namespace pelmora
