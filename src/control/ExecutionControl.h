// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Run, Slow Run, Single Step, Stop and Reset without a window, and the one
// run loop that every run-type command shares.
//
// Hosts. The loops drive the machine through a host: the main window in the
// GUI, the runner in pelmora-run, a fake in tests. Hosts are template
// arguments, so nothing on the full-speed path is a virtual call.
//
// The run loop (RunCode). Between two polls of the host it runs a burst
// (processor/Burst.h): up to the number of instructions the host asked for,
// with the registers in local variables, copied in and out once. After each
// instruction the burst ends when Halted became set (HLT) or when the stop
// map has a non-zero entry at the new PC. Because the test comes after the
// instruction, a run never stops on the instruction it starts on.
//
// The stop map (65,536 bytes, kept here): StopOutsideCode where LineMap is 0
// (PC has left the assembled code), StopBreakpoint where a breakpoint is,
// StopTemporary where a command of the run asked for a stop. One load per
// instruction covers all three. It is rebuilt from LineMap by
// LineMapChanged (call it after every assembly) and changes with
// SetBreakpoints; RunRequest::TemporaryStops are set for one run only.
// After a burst the loop looks at why it ended, in this order: outside the
// code (LeftCode: report and Reset, as ever), a return watched for Step Out
// (Returned), HLT (Halted: report and Reset), a breakpoint (Breakpoint), a
// temporary stop reached at the wanted stack level (TemporaryStop). The last
// three end like Stop: no report, no Reset, and the line of PC highlighted
// when the host can do it. With no breakpoint and no request, Run behaves
// as it always has.
//
// What the later commands plug in:
// - Breakpoints: SetBreakpoints with the addresses of the lines that hold
//   one (also while a run goes on, from the host's event processing); Run
//   and Slow Run then end with RunEnd::Breakpoint / AtBreakpoint.
// - Run to Cursor: RunRequest::TemporaryStops = {the caret line's address}.
// - Step Over of a CALL: TemporaryStops = {PC + 3} and TemporaryStopLevel =
//   SP, so that a recursive call that passes that address deeper down the
//   stack goes on (the level is compared round the 64 KiB circle).
// - Step Out: ReturnAbove = SP; the burst then ends after a RET or a taken
//   conditional return that leaves SP above that level (RunEnd::Returned).
//   This is a second instantiation of the burst: plain Run pays nothing.
// - Step back: an observer (RunObserver) is called at every poll, before
//   the host hands events to Qt (BeforePoll: take a snapshot) and after
//   (AfterPoll: compare, to catch what the user edited during the poll);
//   Slow Run calls it around its event processing too, and Run tells it
//   when its loop has ended (RunEnded), before the report's Reset.
//   Replaying history re-executes exactly k instructions with ExecuteSteps
//   (processor/Burst.h), which ignores nothing but Halted and goes on
//   after it.
// - The whole documented 8085 (MachineState::Int.Full): the opcode set is a
//   type (processor/InstructionSet.h) given to the handlers and the bursts;
//   the full set has its own instantiations, chosen once per burst. Its EI
//   and SIM end a burst, and a pending interrupt is taken at the start of
//   the next one, so a burst never checks for them. The inputs change only
//   at polls (RaiseInterrupt), where history sees them as the user's edits.
//   PC in the restart area 0000h-003Fh on a byte other than 00h counts as
//   code (InVectorCode): the vectors a program fills in with its JMPs.
// - Real-time pacing (CPU > Clock, pelmora-run --clock): with a Pacer set
//   and a host that can wait (PacingHost), every poll of a full-speed run
//   also waits until the wall clock has caught up with the T-states, and
//   the next burst runs one slice of about a millisecond's instructions, or
//   fewer when the host asks for fewer (the runner's --cycles polls after
//   every instruction, its --interrupt at the instruction it names).
//   Without a pacer the loop is the one above.

#include "control/CallReturn.h"
#include "control/DebugResult.h"
#include "control/Pacer.h"
#include "control/RunCommand.h"
#include "control/RunPhase.h"
#include "control/Simulator.h"
#include "control/TimingReport.h"
#include "processor/Burst.h"
#include "processor/Executor.h"
#include "processor/Interrupts.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace pelmora {

// What the Run loop and Reset need from their host.
template <typename H>
concept RunHost = requires(H& host, const TimingReport& report, RunPhase phase) {
    // Lets pending events run (where Stop arrives); returns how many
    // instructions Run may execute before it calls again (at least 1). The
    // host may skip the event processing when little time has passed.
    { host.PollEvents() } -> std::convertible_to<std::int64_t>;
    host.DisplayRegs();
    host.RefreshRAMDisplay();
    // Modal: returns when the user has closed it.
    host.ShowTimingReport(report);
    // Sets the editor's selection length to 0 (removes the highlight).
    host.ClearSelection();
    // A run-type command has begun (Running, SlowRunning) or ended (Idle);
    // the host decides what that means for its commands.
    host.EnterPhase(phase);
};

// Slow Run and Single Step also follow the program in the editor.
template <typename H>
concept SteppingHost = RunHost<H> && requires(H& host, int line) {
    // Selects the 1-based source line; given 0 removes the selection (the
    // loop sets Halted itself for line 0).
    host.GotoLine(line);
    // Processes pending events now; Slow Run calls it after every instruction.
    host.ProcessEvents();
};

// A host that can pace a run against the wall clock: its time in
// nanoseconds, and a wait of at most ns during which it hands events on (it
// may return sooner: Stop is read after every wait).
template <typename H>
concept PacingHost = requires(H& host, std::int64_t ns) {
    { host.NowNs() } -> std::convertible_to<std::int64_t>;
    host.WaitFor(ns);
};

// A host that shows what each stop changed is told of the stop before its
// refresh: after every instruction of Single Step and Slow Run, and at the
// end of a run. Reset and the timing report are no stop.
template <typename H>
concept StopMarkingHost = requires(H& host) {
    host.MarkStop();
};

// Told about every poll of a run: before the host processes events and
// after. The machine may change in between (the user's edits). And told
// when Run's loop has ended, before the timing report and its Reset: the
// instructions since the last poll are the only change since AfterPoll.
template <typename O>
concept RunObserver = requires(O& observer, MachineState& machine, std::int64_t steps) {
    observer.BeforePoll(machine, steps);
    observer.AfterPoll(machine, steps);
    observer.RunEnded(machine, steps);
};

struct NoRunObserver {
    void BeforePoll(const MachineState&, std::int64_t) {}
    void AfterPoll(const MachineState&, std::int64_t) {}
    void RunEnded(const MachineState&, std::int64_t) {}
};

// Bits of the stop map's entries.
inline constexpr std::uint8_t StopOutsideCode = 1; // LineMap is 0 there
inline constexpr std::uint8_t StopBreakpoint = 2;
inline constexpr std::uint8_t StopTemporary = 4; // RunRequest::TemporaryStops

// Why a Run ended.
enum class RunEnd {
    Halted,        // Halted was set: HLT executed, or it was set before the run
    LeftCode,      // PC reached an address whose LineMap entry is 0
    Stopped,       // StopRequested
    StepLimit,     // the caller's step limit ran out (pelmora-run)
    Breakpoint,    // PC reached a breakpoint
    TemporaryStop, // PC reached one of RunRequest::TemporaryStops
    Returned,      // RunRequest::ReturnAbove: a return left the subroutine
};

inline constexpr std::int64_t NoStepLimit = std::numeric_limits<std::int64_t>::max();

// What a run-type command asks of the run loop beyond plain Run.
struct RunRequest {
    std::int64_t StepLimit = NoStepLimit;
    // Stops for this run only; the caller keeps the addresses alive.
    std::span<const std::uint16_t> TemporaryStops{};
    // A temporary stop counts only where SP is at this level or above.
    std::optional<std::uint16_t> TemporaryStopLevel{};
    // End after a taken return that leaves SP above this level.
    std::optional<std::uint16_t> ReturnAbove{};
    // Called with PC before each instruction (pelmora-run --trace); only
    // for runs without ReturnAbove.
    TraceFunction Trace = nullptr;
    void* TraceContext = nullptr;
};

struct RunResult {
    RunEnd End = RunEnd::Halted;
    std::int64_t Steps = 0; // instructions executed
    bool Reported = false;  // timing report shown, then Reset
};

struct SlowRunResult {
    bool Stopped = false;
    bool AtBreakpoint = false; // ended before an instruction with a breakpoint
    std::int64_t Steps = 0;
};

enum class StepResult {
    Executed, // one instruction ran; Halted may now be set
    Reported, // Halted was set: timing report shown, then Reset
};

// The execution commands over one Simulator. The window owns one of these;
// its Stop handler calls Stop() from inside a host's event processing.
class ExecutionControl {
public:
    explicit ExecutionControl(Simulator& simulator)
        : Sim(simulator), StopTable(std::make_unique<StopMap>()) {
        LineMapChanged();
    }

    // Read by the run loops before every instruction; cleared when they start.
    bool StopRequested = false;

    void Stop() { StopRequested = true; }

    // The clock of the full-speed runs from now on: null is full speed.
    // The caller keeps the pacer alive; each run starts it afresh.
    void SetPacer(Pacer* pacer) { Pace = pacer; }
    Pacer* CurrentPacer() const { return Pace; }

    // The assembler has written LineMap: the stop map follows it.
    void LineMapChanged();
    // Replaces the breakpoint addresses (duplicates are harmless).
    void SetBreakpoints(std::span<const std::uint16_t> addresses);
    const std::vector<std::uint16_t>& Breakpoints() const { return BreakpointAddresses; }
    const StopMap& Stops() const { return *StopTable; }

    // Run at full speed until HLT, until PC leaves the assembled code, until
    // Stop, or until stepLimit instructions have run. Then DisplayRegs and
    // RefreshRAMDisplay; when the run ended by itself, the timing report
    // (0.325 per T-state) and Reset. A run that hit the step limit ends like
    // a stopped one: no report, no Reset.
    template <RunHost Host> RunResult RunCode(Host& host, std::int64_t stepLimit = NoStepLimit) {
        NoRunObserver none;
        return RunCode(host, RunRequest{.StepLimit = stepLimit}, none);
    }
    // The same loop with what a run-type command asks for (see the top).
    template <RunHost Host, RunObserver Observer>
    RunResult RunCode(Host& host, const RunRequest& request, Observer& observer);

    // Run with the panel, the grid and the source line following every
    // instruction, until Halted is set (HLT, or PC outside the code), Stop,
    // or a breakpoint ahead (not on the first instruction). Ending by itself
    // clears the highlight and Halted; nothing is reset.
    template <SteppingHost Host> SlowRunResult SlowRunCode(Host& host) {
        NoRunObserver none;
        return SlowRunCode(host, none);
    }
    template <SteppingHost Host, RunObserver Observer>
    SlowRunResult SlowRunCode(Host& host, Observer& observer);

    // One instruction, or, when Halted is set, the timing report (0.33 per
    // T-state) and Reset. Ignores StopRequested; enters no run phase.
    template <SteppingHost Host> StepResult StepCode(Host& host);

    // PC = the program's start (8000h), SP = FFF0h, TStates = 0, DisplayRegs,
    // Halted cleared.
    // Registers, flags, memory, ports and the editor's selection stay.
    template <RunHost Host> void ResetCode(Host& host);
    // The Reset command: ResetCode, and every device attached reset.
    template <RunHost Host> void ResetCommand(Host& host);

    // The debugger's commands (at the foot of this file), at Run's speed through the
    // Run loop: breakpoints stop them (never on the instruction they start
    // on), Stop ends them, and a program that ends by itself ends as after
    // Run. Step Over: a CALL or a taken conditional call runs until it
    // returns to the next instruction with SP back at its level; anything
    // else is StepCode. Step Out: until a return leaves SP above its level
    // at the start. Run to Cursor: until PC reaches address.
    template <SteppingHost Host, RunObserver Observer = NoRunObserver>
    DebugResult StepOverCode(Host& host, Observer&& observer = {},
                             std::int64_t stepLimit = NoStepLimit);
    template <SteppingHost Host, RunObserver Observer = NoRunObserver>
    DebugResult StepOutCode(Host& host, Observer&& observer = {},
                            std::int64_t stepLimit = NoStepLimit);
    template <SteppingHost Host, RunObserver Observer = NoRunObserver>
    DebugResult RunToCursorCode(Host& host, std::uint16_t address, Observer&& observer = {},
                                std::int64_t stepLimit = NoStepLimit);

    // The one way the window runs a command: any of the above by order,
    // with observer told of the polls. Going back is the history's
    // (History::Execute): here it does nothing.
    template <SteppingHost Host, RunObserver Observer>
    RunOutcome Execute(Host& host, const RunOrder& order, Observer& observer);

private:
    template <RunHost Host, RunObserver Observer, typename Burst>
    RunEnd RunLoop(Host& host, Observer& observer, const RunRequest& request, std::int64_t& steps,
                   Burst burst);

    void MarkTemporaryStops(std::span<const std::uint16_t> addresses, bool on);

    template <SteppingHost Host> void FollowPC(Host& host);
    // Waits until the machine's T-states are due; the next slice's size.
    template <PacingHost Host> std::int64_t WaitForClock(Host& host, Pacer& pacer);

    Simulator& Sim;
    Pacer* Pace = nullptr;
    std::unique_ptr<StopMap> StopTable;
    std::vector<std::uint16_t> BreakpointAddresses;
};

inline void ExecutionControl::LineMapChanged() {
    StopMap& stops = *StopTable;
    const auto& lineMap = Sim.Assembler.LineMap;
    for (std::size_t a = 0; a < stops.size(); ++a)
        stops[a] = lineMap[a] == 0 ? StopOutsideCode : 0;
    for (const std::uint16_t a : BreakpointAddresses)
        stops[a] |= StopBreakpoint;
}

inline void ExecutionControl::SetBreakpoints(std::span<const std::uint16_t> addresses) {
    StopMap& stops = *StopTable;
    for (const std::uint16_t a : BreakpointAddresses)
        stops[a] &= static_cast<std::uint8_t>(~StopBreakpoint);
    BreakpointAddresses.assign(addresses.begin(), addresses.end());
    for (const std::uint16_t a : BreakpointAddresses)
        stops[a] |= StopBreakpoint;
}

inline void ExecutionControl::MarkTemporaryStops(std::span<const std::uint16_t> addresses,
                                                 bool on) {
    StopMap& stops = *StopTable;
    for (const std::uint16_t a : addresses) {
        if (on)
            stops[a] |= StopTemporary;
        else
            stops[a] &= static_cast<std::uint8_t>(~StopTemporary);
    }
}

// SP at level or above it, round the 64 KiB circle: a stack near 0000h
// that wrapped to FFFEh is below 0002h, not above it.
constexpr bool AtOrAbove(std::uint16_t sp, std::uint16_t level) {
    return static_cast<std::int16_t>(sp - level) >= 0;
}

template <RunHost Host, RunObserver Observer, typename Burst>
RunEnd ExecutionControl::RunLoop(Host& host, Observer& observer, const RunRequest& request,
                                 std::int64_t& steps, Burst burst) {
    MachineState& m = Sim.Machine;
    const StopMap& stops = *StopTable;
    // The first poll comes after the first instruction; then the host sets
    // the pace. Stop and the host's edits can only arrive during a poll, so
    // between two polls a burst runs with nothing else to look at.
    std::int64_t untilPoll = 1;
    // The pacer this run has started: the clock may be chosen during a run.
    Pacer* paced = nullptr;
    if constexpr (PacingHost<Host>) {
        if (Pace != nullptr) {
            paced = Pace;
            paced->Start(m.TStates, host.NowNs());
        }
    }
    for (;;) {
        if (m.Halted)
            return RunEnd::Halted;
        if (StopRequested)
            return RunEnd::Stopped;
        if (steps >= request.StepLimit)
            return RunEnd::StepLimit;
        // The full set takes a pending interrupt at the start of a burst (an
        // instruction boundary, after the poll that raised it).
        const BurstResult done = burst(m, std::min(untilPoll, request.StepLimit - steps), stops);
        steps += done.Steps;
        untilPoll -= done.Steps;
        if (untilPoll <= 0) {
            observer.BeforePoll(m, steps);
            untilPoll = static_cast<std::int64_t>(host.PollEvents());
            if constexpr (PacingHost<Host>) {
                if (Pace != nullptr) {
                    if (Pace != paced) {
                        paced = Pace;
                        paced->Start(m.TStates, host.NowNs());
                    }
                    untilPoll = std::min(untilPoll, WaitForClock(host, *Pace));
                }
            }
            observer.AfterPoll(m, steps);
        }
        // Read after the poll: a breakpoint set or cleared there counts now.
        const std::uint8_t stop = stops[m.PC];
        if ((stop & StopOutsideCode) != 0 && !InVectorCode(m))
            return RunEnd::LeftCode;
        if (done.End == BurstEnd::Returned)
            return RunEnd::Returned;
        if (m.Halted)
            continue; // reported as Halted above
        if ((stop & StopBreakpoint) != 0)
            return RunEnd::Breakpoint;
        if ((stop & StopTemporary) != 0 &&
            (!request.TemporaryStopLevel || AtOrAbove(m.SP, *request.TemporaryStopLevel)))
            return RunEnd::TemporaryStop;
    }
}

template <PacingHost Host> std::int64_t ExecutionControl::WaitForClock(Host& host, Pacer& pacer) {
    const MachineState& m = Sim.Machine;
    while (!StopRequested) {
        const std::int64_t wait = pacer.WaitNs(m.TStates, host.NowNs());
        if (wait <= 0)
            break;
        host.WaitFor(wait);
    }
    return pacer.Slice();
}

template <RunHost Host, RunObserver Observer>
RunResult ExecutionControl::RunCode(Host& host, const RunRequest& request, Observer& observer) {
    MachineState& m = Sim.Machine;
    StopRequested = false;
    host.EnterPhase(RunPhase::Running);
    MarkTemporaryStops(request.TemporaryStops, true);

    RunResult result;
    if (request.ReturnAbove) {
        const std::uint16_t level = *request.ReturnAbove;
        result.End = RunLoop(host, observer, request, result.Steps,
                             [level](MachineState& mm, std::int64_t n, const StopMap& s) {
                                 return RunBurstUntilReturn(mm, n, s, level);
                             });
    } else if (request.Trace != nullptr) {
        result.End =
            RunLoop(host, observer, request, result.Steps,
                    [&request](MachineState& mm, std::int64_t n, const StopMap& s) {
                        return RunBurstTraced(mm, n, s, request.Trace, request.TraceContext);
                    });
    } else {
        result.End = RunLoop(
            host, observer, request, result.Steps,
            [](MachineState& mm, std::int64_t n, const StopMap& s) { return RunBurst(mm, n, s); });
    }
    MarkTemporaryStops(request.TemporaryStops, false);
    observer.RunEnded(m, result.Steps);

    if constexpr (StopMarkingHost<Host>)
        host.MarkStop();
    host.DisplayRegs();
    host.RefreshRAMDisplay();
    const bool endedByItself =
        !StopRequested && (result.End == RunEnd::Halted || result.End == RunEnd::LeftCode);
    if (endedByItself) {
        host.ShowTimingReport(TimingReport{m.TStates, RunMicrosecondsPerTState});
        ResetCode(host);
        result.Reported = true;
    }
    const bool stoppedAhead = result.End == RunEnd::Breakpoint ||
                              result.End == RunEnd::TemporaryStop || result.End == RunEnd::Returned;
    if constexpr (SteppingHost<Host>) {
        if (stoppedAhead)
            host.GotoLine(Sim.Assembler.LineMap[m.PC]);
        else
            host.ClearSelection();
    } else {
        host.ClearSelection();
    }
    host.EnterPhase(RunPhase::Idle);
    return result;
}

template <SteppingHost Host> void ExecutionControl::FollowPC(Host& host) {
    MachineState& m = Sim.Machine;
    if constexpr (StopMarkingHost<Host>)
        host.MarkStop();
    host.DisplayRegs();
    host.RefreshRAMDisplay();
    const int line = Sim.Assembler.LineMap[m.PC];
    host.GotoLine(line);
    if (line == 0 && !InVectorCode(m)) {
        m.Halted = true; // PC has left the assembled code
    }
}

template <SteppingHost Host, RunObserver Observer>
SlowRunResult ExecutionControl::SlowRunCode(Host& host, Observer& observer) {
    MachineState& m = Sim.Machine;
    StopRequested = false;
    host.EnterPhase(RunPhase::SlowRunning);

    SlowRunResult result;
    while (!m.Halted) {
        if (StopRequested) {
            result.Stopped = true;
            break;
        }
        // Before the instruction, so that the run stops ahead of it, but never
        // on the one it started on.
        if (result.Steps > 0 && ((*StopTable)[m.PC] & StopBreakpoint) != 0) {
            result.AtBreakpoint = true;
            break;
        }
        ExecuteInstruction(m);
        ++result.Steps;
        FollowPC(host);
        observer.BeforePoll(m, result.Steps);
        host.ProcessEvents();
        observer.AfterPoll(m, result.Steps);
    }
    if (!result.Stopped && !result.AtBreakpoint) {
        // PC stays on the HLT or the first address outside the program.
        host.ClearSelection();
        m.Halted = false;
    }
    host.EnterPhase(RunPhase::Idle);
    return result;
}

template <SteppingHost Host> StepResult ExecutionControl::StepCode(Host& host) {
    MachineState& m = Sim.Machine;
    if (m.Halted) {
        host.ShowTimingReport(TimingReport{m.TStates, StepMicrosecondsPerTState});
        host.ClearSelection();
        ResetCode(host);
        return StepResult::Reported;
    }
    ExecuteInstruction(m);
    FollowPC(host);
    return StepResult::Executed;
}

template <RunHost Host> void ExecutionControl::ResetCommand(Host& host) {
    // The RESET input reaches the chips on the ports too; the Reset that
    // follows a report does not, so a program's LEDs stay lit after it ends.
    Sim.Machine.Devices.ResetAll();
    ResetCode(host);
}

template <RunHost Host> void ExecutionControl::ResetCode(Host& host) {
    MachineState& m = Sim.Machine;
    // Where the last assembly put the program's start: 8000h in the classic
    // syntax.
    m.PC = Sim.Assembler.StartAddress;
    m.SP = 0xFFF0;
    m.TStates = 0;
    m.ResetInterrupts();
    host.DisplayRegs();
    m.Halted = false;
}

// Step Over, Step Out and Run to Cursor: the Run loop with a request
// (RunRequest), so they run at Run's speed, stop at breakpoints, end with
// Stop and, when the program ends by itself, end exactly as Run does.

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

inline RunOutcome OutcomeOf(const DebugResult& r) {
    return {.Steps = r.Steps,
            .AtBreakpoint = r.End == DebugEnd::Breakpoint,
            .Reported = r.End == DebugEnd::Ended};
}

template <SteppingHost Host, RunObserver Observer>
RunOutcome ExecutionControl::Execute(Host& host, const RunOrder& order, Observer& observer) {
    switch (order.Command) {
    case RunCommand::Run: {
        const RunResult r = RunCode(host, RunRequest{}, observer);
        return {
            .Steps = r.Steps, .AtBreakpoint = r.End == RunEnd::Breakpoint, .Reported = r.Reported};
    }
    case RunCommand::SlowRun: {
        const SlowRunResult r = SlowRunCode(host, observer);
        return {.Steps = r.Steps, .AtBreakpoint = r.AtBreakpoint};
    }
    case RunCommand::SingleStep: {
        const bool reported = StepCode(host) == StepResult::Reported;
        return {.Steps = reported ? 0 : 1, .Reported = reported};
    }
    case RunCommand::StepOver:
        return OutcomeOf(StepOverCode(host, observer));
    case RunCommand::StepOut:
        return OutcomeOf(StepOutCode(host, observer));
    case RunCommand::RunToCursor:
        return OutcomeOf(RunToCursorCode(host, order.Cursor, observer));
    case RunCommand::Reset:
        ResetCommand(host);
        return {};
    case RunCommand::StepBack:
    case RunCommand::RunBack:
        break;
    }
    return {};
}

} // namespace pelmora
