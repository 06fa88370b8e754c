// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Step Back and Run Back, and ExecutionControl's commands with their history
// kept (HistoryLog.h tells how it is kept).
//
// History stands beside the ExecutionControl it records. Run, Slow Run,
// Single Step and Reset go through it: each first takes the user's edits
// since the last command into the history, then runs the command with a
// Recorder as the run loop's observer (a copy and a comparison at each poll
// and at the end of Run's loop, nothing per instruction), then notes what
// the command did besides (the Reset after a timing report). Any other
// command of ExecutionControl that takes an observer goes through Record.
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
        : Sim(simulator), Control(control), Kept(limits) {}

    // A new history, from the machine as it is now (after an assembly).
    void Start() { Kept.Start(Sim.Machine); }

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

    // Runs command(recorder) with the history kept; the command returns a
    // RunResult, a SlowRunResult, a StepResult or a DebugResult (Step Over,
    // Step Out, Run to Cursor).
    template <typename Command> auto Record(Command&& command);

    template <RunHost Host> RunResult RunCode(Host& host, const RunRequest& request = {}) {
        return Record([&](Recorder& r) { return Control.RunCode(host, request, r); });
    }
    template <SteppingHost Host> SlowRunResult SlowRunCode(Host& host) {
        return Record([&](Recorder& r) { return Control.SlowRunCode(host, r); });
    }
    template <SteppingHost Host> StepResult StepCode(Host& host) {
        return Record([&](Recorder&) { return Control.StepCode(host); });
    }
    template <RunHost Host> void ResetCode(Host& host) {
        Kept.Sync(Sim.Machine);
        Control.ResetCode(host);
        Kept.Sync(Sim.Machine);
    }

    // Undoes the last instruction or edit, and shows the state as Single Step
    // does (panel, grid, the line of PC). At the start of history it does
    // nothing and says so.
    template <SteppingHost Host> BackResult StepBackCode(Host& host);
    // Back to the latest earlier position where PC was on a breakpoint, or
    // to the start of history; shown as by StepBackCode.
    template <SteppingHost Host> BackResult RunBackCode(Host& host);

    const HistoryLog& Log() const { return Kept; }
    HistoryLog& Log() { return Kept; }

private:
    static std::int64_t StepsOf(const RunResult& r) { return r.Steps; }
    static std::int64_t StepsOf(const SlowRunResult& r) { return r.Steps; }
    static std::int64_t StepsOf(StepResult r) { return r == StepResult::Executed ? 1 : 0; }
    static std::int64_t StepsOf(const DebugResult& r) { return r.Steps; }

    template <SteppingHost Host> void Show(Host& host);

    Simulator& Sim;
    ExecutionControl& Control;
    HistoryLog Kept;
};

template <typename Command> auto History::Record(Command&& command) {
    Kept.Sync(Sim.Machine);
    Recorder recorder(Kept);
    const auto result = std::forward<Command>(command)(recorder);
    Kept.Ended(Sim.Machine, StepsOf(result) - recorder.StepsSeen());
    return result;
}

template <SteppingHost Host> BackResult History::StepBackCode(Host& host) {
    if (Kept.StepBack(Sim.Machine, 1) == 0)
        return BackResult::AtStart;
    Show(host);
    return BackResult::SteppedBack;
}

template <SteppingHost Host> BackResult History::RunBackCode(Host& host) {
    const BackResult result = Kept.RunBack(Sim.Machine, Control.Breakpoints());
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
