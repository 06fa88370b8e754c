// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FlagReasons.h"
#include "app/WindowRunHost.h"
#include "assembler/AssembledProgram.h"
#include "control/ExecutionControl.h"
#include "control/History.h"

#include <QObject>
#include <cstdint>
#include <optional>
#include <span>

namespace pelmora {

class RegisterPanel;
class RunScreen;
class SourceEditor;
class Toolkit;
class WindowCommands;
struct Simulator;

// The window's assembly and its one run path. Every run command (Run, Slow
// Run, Single Step, Step Over, Step Out, Run to Cursor, Reset, Step Back,
// Run Back) goes through Execute, with the history kept; the run loop
// reports its phase to the window's commands through the host.
//
// No second run, step or assembly starts inside a running one: their
// commands are off meanwhile, and Execute checks again, since a run hands
// events to Qt.
class WindowRun final : public QObject {
    Q_OBJECT
public:
    WindowRun(Simulator& simulator, Toolkit& toolkit, SourceEditor& editor,
              RegisterPanel& registers, RunScreen& screen, WindowCommands& commands,
              QObject* parent);

    // Label split in the editor, assembly, the run commands; the error's
    // line and message, or PC, SP and T-states ready for a run.
    void Assemble();
    void Execute(RunOrder order);
    void Stop() { Control.Stop(); }
    // The clock of the full-speed runs (CPU > Clock): 0 is full speed. May
    // change during a run; the run follows at its next poll.
    void SetClock(std::int64_t hz);
    std::int64_t ClockHz() const { return Control.CurrentPacer() != nullptr ? Pace.Hz() : 0; }
    // The syntax the next assembly reads (the classic one at first).
    void SetAssemblyOptions(const AssemblyOptions& options) { Options = options; }
    const AssemblyOptions& AssemblyChoice() const { return Options; }
    // The run loop's breakpoint addresses.
    void SetBreakpoints(std::span<const std::uint16_t> addresses);

    // Another program is in the editor: the last one's status line, flag
    // explanation and changed-value marks go.
    void ForgetShownProgram();

    // True while Run, Slow Run or a debugger command runs.
    bool IsRunning() const { return Running; }
    // A run goes on or the program is ending: no command may start.
    bool IsBusy() const { return Running || Quitting; }
    // The program ends: now, or once a run has unwound (it is stopped).
    void Quit();
    bool IsQuitting() const { return Quitting; }

    // What the last successful assembly produced; empty before one.
    const std::optional<AssembledProgram>& Program() const { return Assembled; }
    WindowRunHost& Host() { return RunHost; }

Q_SIGNALS:
    // A new program is in memory: after a successful assembly, once the run
    // loop and the history know it.
    void ProgramAssembled();
    // An assembly in the extended syntax failed with these errors (all of
    // them, by line), after the first was shown.
    void ErrorsFound(std::span<const AssemblyError> errors);
    // A run command has ended and the window shows the machine as it now
    // stands: after a step, a step back, Reset, and the end or Stop of a
    // run; never in the middle of one.
    void StateShown();

private:
    void ExecuteCommand(const RunOrder& order);
    bool BeginRun();
    void EndRun();
    // A command that runs the program at full speed or slowly.
    void RunProgram(const RunOrder& order);
    void GoBack(const RunOrder& order);
    // "Breakpoint at line N (ADDRh)" when a run stopped at one.
    void ShowBreakpointStatus(bool atBreakpoint);

    Simulator& Sim;
    Toolkit& Tk;
    SourceEditor& Editor;
    RunScreen& Screen;
    WindowCommands& Commands;
    ExecutionControl Control;

public:
    // What the machine did since the last assembly (Step Back, Run Back).
    History Past;

private:
    WindowRunHost RunHost;
    Pacer Pace{RealTimeHz};
    FlagReasons Reasons;
    bool Running = false;
    bool Quitting = false;
    std::optional<AssembledProgram> Assembled;
    AssemblyOptions Options;
    bool HintShown = false; // the status bar holds the extended syntax's hint
};

} // namespace pelmora
