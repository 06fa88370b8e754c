#pragma once

// Run, Slow Run, Single Step, Stop and Reset without a window.
//
// The loops drive the machine through a host: the main window in the GUI,
// the runner in pelmora-run, a fake in tests. Hosts are template arguments,
// so nothing on the full-speed path is a virtual call; Run hands control to
// the host only when the count the host itself asked for has run out.

#include "control/Simulator.h"
#include "control/TimingReport.h"
#include "processor/Executor.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <limits>

namespace pelmora {

// Enabled state of the command buttons that execution control governs. The
// window applies it as a whole, in the order of the fields (the order in
// which the buttons are switched).
struct RunButtons {
    bool Compile = true;       // cmdCompile
    bool SingleStep = false;   // cmdSingleStep
    bool SlowRun = false;      // cmdSlowRun
    bool Run = false;          // cmdRun
    bool CodeAssistant = true; // cmdCodeAssistant
    bool Delay = true;         // cmdDelay
    bool Reset = false;        // cmdReset
    bool Halt = false;         // cmdHalt (Stop)

    friend bool operator==(const RunButtons&, const RunButtons&) = default;
};

// Nothing runnable yet: only Assemble and the two aids.
inline constexpr RunButtons kButtonsAtStart{};
// While Run or Slow Run goes on: only Stop among these buttons.
inline constexpr RunButtons kButtonsRunning{false, false, false, false, false, false, false, true};
// After Run or Slow Run, however it ended.
inline constexpr RunButtons kButtonsReady{true, true, true, true, true, true, true, false};

// The four run commands follow the result of an assembly; nothing else moves.
constexpr RunButtons ButtonsAfterAssembly(RunButtons current, bool ok) {
    current.Run = current.SlowRun = current.SingleStep = current.Reset = ok;
    return current;
}

// An edit of the source or a cleared memory makes the program stale.
constexpr RunButtons ButtonsAfterInvalidation(RunButtons current) {
    current.Run = current.SlowRun = current.SingleStep = current.Reset = false;
    current.Halt = false;
    return current;
}

// What the Run loop and Reset need from their host.
template <typename H>
concept RunHost = requires(H& host, MachineState& machine, const TimingReport& report,
                           const RunButtons& buttons) {
    // Executes the instruction at PC (the window: ExecuteInstruction).
    host.Execute(machine);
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
    host.SetButtons(buttons);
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

// A base for hosts whose Execute is the real executor.
struct ExecutesInstructions {
    void Execute(MachineState& machine) const { ExecuteInstruction(machine); }
};

// Why a Run ended.
enum class RunEnd {
    Halted,    // Halted was set: HLT executed, or it was set before the run
    LeftCode,  // PC reached an address whose LineMap entry is 0
    Stopped,   // StopRequested
    StepLimit, // the caller's step limit ran out (pelmora-run)
};

struct RunResult {
    RunEnd End = RunEnd::Halted;
    std::int64_t Steps = 0; // instructions executed
    bool Reported = false;  // timing report shown, then Reset
};

struct SlowRunResult {
    bool Stopped = false;
    std::int64_t Steps = 0;
};

enum class StepResult {
    Executed, // one instruction ran; Halted may now be set
    Reported, // Halted was set: timing report shown, then Reset
};

inline constexpr std::int64_t kNoStepLimit = std::numeric_limits<std::int64_t>::max();

// The execution commands over one Simulator. The window owns one of these;
// its Stop handler calls Stop() from inside a host's event processing.
class ExecutionControl {
public:
    explicit ExecutionControl(Simulator& simulator) : sim_(simulator) {}

    // Read by the run loops before every instruction; cleared when they start.
    bool StopRequested = false;

    void Stop() { StopRequested = true; }

    // Run at full speed until HLT, until PC leaves the assembled code, until
    // Stop, or until stepLimit instructions have run. Then DisplayRegs and
    // RefreshRAMDisplay; when the run ended by itself, the timing report
    // (0.325 per T-state) and Reset. A run that hit the step limit ends like
    // a stopped one: no report, no Reset.
    template <RunHost Host> RunResult RunCode(Host& host, std::int64_t stepLimit = kNoStepLimit);

    // Run with the panel, the grid and the source line following every
    // instruction, until Halted is set (HLT, or PC outside the code) or Stop.
    // Ending by itself clears the highlight and Halted; nothing is reset.
    template <SteppingHost Host> SlowRunResult SlowRunCode(Host& host);

    // One instruction, or, when Halted is set, the timing report (0.33 per
    // T-state) and Reset. Ignores StopRequested; changes no button.
    template <SteppingHost Host> StepResult StepCode(Host& host);

    // PC = 8000h, SP = FFF0h, TStates = 0, DisplayRegs, Halted cleared.
    // Registers, flags, memory, ports and the editor's selection stay.
    template <RunHost Host> void ResetCode(Host& host);

private:
    template <RunHost Host> RunEnd RunLoop(Host& host, std::int64_t stepLimit, std::int64_t& steps);

    template <SteppingHost Host> void FollowPC(Host& host);

    Simulator& sim_;
};

template <RunHost Host>
RunEnd ExecutionControl::RunLoop(Host& host, std::int64_t stepLimit, std::int64_t& steps) {
    MachineState& m = sim_.Machine;
    const auto& lineMap = sim_.Assembler.LineMap;
    // The first poll comes after the first instruction; then the host sets
    // the pace. Stop and the host's edits can only arrive during a poll, so
    // between two polls the loop checks just what an instruction changes.
    std::int64_t untilPoll = 1;
    for (;;) {
        if (m.Halted) {
            return RunEnd::Halted;
        }
        if (StopRequested) {
            return RunEnd::Stopped;
        }
        if (steps >= stepLimit) {
            return RunEnd::StepLimit;
        }
        const std::int64_t burst = std::min(untilPoll, stepLimit - steps);
        std::int64_t done = 0;
        while (done < burst) {
            host.Execute(m);
            ++done;
            if (lineMap[m.PC] == 0 || m.Halted) {
                break;
            }
        }
        steps += done;
        untilPoll -= done;
        if (untilPoll <= 0) {
            untilPoll = static_cast<std::int64_t>(host.PollEvents());
        }
        if (lineMap[m.PC] == 0) {
            return RunEnd::LeftCode;
        }
    }
}

template <RunHost Host> RunResult ExecutionControl::RunCode(Host& host, std::int64_t stepLimit) {
    MachineState& m = sim_.Machine;
    StopRequested = false;
    host.SetButtons(kButtonsRunning);

    RunResult result;
    result.End = RunLoop(host, stepLimit, result.Steps);

    host.DisplayRegs();
    host.RefreshRAMDisplay();
    if (!StopRequested && result.End != RunEnd::StepLimit) {
        host.ShowTimingReport(TimingReport{m.TStates, kRunMicrosecondsPerTState});
        ResetCode(host);
        result.Reported = true;
    }
    host.ClearSelection();
    host.SetButtons(kButtonsReady);
    return result;
}

template <SteppingHost Host> void ExecutionControl::FollowPC(Host& host) {
    MachineState& m = sim_.Machine;
    host.DisplayRegs();
    host.RefreshRAMDisplay();
    const int line = sim_.Assembler.LineMap[m.PC];
    host.GotoLine(line);
    if (line == 0) {
        m.Halted = true; // PC has left the assembled code
    }
}

template <SteppingHost Host> SlowRunResult ExecutionControl::SlowRunCode(Host& host) {
    MachineState& m = sim_.Machine;
    StopRequested = false;
    host.SetButtons(kButtonsRunning);

    SlowRunResult result;
    while (!m.Halted) {
        if (StopRequested) {
            result.Stopped = true;
            break;
        }
        host.Execute(m);
        ++result.Steps;
        FollowPC(host);
        host.ProcessEvents();
    }
    if (!result.Stopped) {
        // PC stays on the HLT or the first address outside the program.
        host.ClearSelection();
        m.Halted = false;
    }
    host.SetButtons(kButtonsReady);
    return result;
}

template <SteppingHost Host> StepResult ExecutionControl::StepCode(Host& host) {
    MachineState& m = sim_.Machine;
    if (m.Halted) {
        host.ShowTimingReport(TimingReport{m.TStates, kStepMicrosecondsPerTState});
        host.ClearSelection();
        ResetCode(host);
        return StepResult::Reported;
    }
    host.Execute(m);
    FollowPC(host);
    return StepResult::Executed;
}

template <RunHost Host> void ExecutionControl::ResetCode(Host& host) {
    MachineState& m = sim_.Machine;
    m.PC = 0x8000;
    m.SP = 0xFFF0;
    m.TStates = 0;
    host.DisplayRegs();
    m.Halted = false;
}

} // namespace pelmora
