// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowRun.h"

#include "app/RunScreen.h"
#include "app/WindowCommands.h"
#include "assembler/AssemblyText.h"
#include "assembler/ExtendedSyntaxHint.h"
#include "control/Breakpoints.h"
#include "control/CallReturn.h"
#include "control/Simulator.h"
#include "editor/SourceEditor.h"
#include "ui/Toolkit.h"

namespace pelmora {

namespace {

// The window as the host of going back, with the flags' reasons taken in
// just before the panel shows the state: the value and the reason of a flag
// change together, in one update for a screen reader.
struct ExplainingHost {
    WindowRunHost& Host;
    FlagReasons& Reasons;

    std::int64_t PollEvents() { return Host.PollEvents(); }
    void ProcessEvents() { Host.ProcessEvents(); }
    void DisplayRegs() {
        Reasons.TakeReasons();
        Host.DisplayRegs();
    }
    void RefreshRAMDisplay() { Host.RefreshRAMDisplay(); }
    void ShowTimingReport(const TimingReport& report) { Host.ShowTimingReport(report); }
    void ClearSelection() { Host.ClearSelection(); }
    void EnterPhase(RunPhase phase) { Host.EnterPhase(phase); }
    void GotoLine(int line) { Host.GotoLine(line); }
};

} // namespace

WindowRun::WindowRun(Simulator& simulator, Toolkit& toolkit, SourceEditor& editor,
                     RegisterPanel& registers, RunScreen& screen, WindowCommands& commands,
                     QObject* parent)
    : QObject(parent), Sim(simulator), Tk(toolkit), Editor(editor), Screen(screen),
      Commands(commands), Control(simulator), Past(simulator, Control),
      RunHost(screen, commands, toolkit, simulator.Machine),
      Reasons(simulator.Machine, Past, registers, screen) {}

void WindowRun::Assemble() {
    if (IsBusy())
        return;
    // The hint of an earlier failure is about a text that may have changed.
    if (HintShown)
        Screen.ClearRunStatus();
    HintShown = false;
    LabelSplit split;
    const bool extended = Options.Syntax == AssemblySyntax::Extended;
    const bool ok = AssembleEditorText(Editor.Text(), Sim.Machine, Sim.Assembler, split, Options);
    // The user sees the labels moved onto lines of their own, as one edit
    // that Undo takes back; like any edit it disables the run commands.
    Editor.InsertLineBreaks(split.InsertPositions);
    Control.LineMapChanged();
    // A failed assembly leaves memory and the line map as far as it got:
    // neither a run nor the history can go on from there.
    Commands.Update([ok](WindowState& s) { s.ProgramReady = s.HistoryHolds = ok; });
    if (!ok) {
        // What the failed assembly wrote is in memory: the grid and the
        // panel show it, as a screen reader already hears it.
        Screen.RefreshRAMDisplay();
        Screen.DisplayRegs();
        Editor.GotoLine(Sim.Assembler.AsmErrorLine);
        if (extended) {
            Q_EMIT ErrorsFound(Sim.Assembler.Extended.Errors);
        } else if (IsExtendedSyntaxLine(split.Text, Sim.Assembler.AsmErrorLine)) {
            Screen.ShowStatus(QString::fromLatin1(ExtendedSyntaxHintText));
            HintShown = true;
        }
        const std::string& message = Sim.Assembler.AsmErrorMessage;
        Tk.MessageBox(QString::fromLatin1(message.data(), static_cast<qsizetype>(message.size())),
                      MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Error"));
        Editor.setFocus();
        return;
    }
    Assembled = CaptureProgram(std::move(split.Text), Sim.Machine, Sim.Assembler);
    RunHost.ForgetTimingReport();
    Past.Start();
    Reasons.Forget();
    // A new program: nothing has changed yet.
    RunHost.Changes().Start(Sim.Machine);
    Q_EMIT ProgramAssembled();
    // From the button, F4 and the menu alike: a grid that shows other bytes
    // than memory holds is a wrong display.
    Screen.RefreshRAMDisplay();
    Screen.DisplayRegs();
}

void WindowRun::ForgetShownProgram() {
    Reasons.Forget();
    Screen.ClearRunStatus();
    RunHost.Changes().Start(Sim.Machine);
    Screen.DisplayRegs();
    Screen.RefreshRAMDisplay();
}

void WindowRun::Execute(RunOrder order) {
    // A command that finds a run going on does nothing, and says nothing.
    const bool inRun = IsBusy();
    ExecuteCommand(order);
    if (!inRun && !IsBusy())
        Q_EMIT StateShown();
}

void WindowRun::ExecuteCommand(const RunOrder& order) {
    switch (order.Command) {
    case RunCommand::SingleStep:
        if (IsBusy())
            return;
        Screen.ClearRunStatus();
        Reasons.BeforeStep();
        Past.Execute(RunHost, order);
        Reasons.AfterStep();
        return;
    case RunCommand::Reset:
        if (Running)
            return;
        Past.Execute(RunHost, order);
        return;
    case RunCommand::StepBack:
    case RunCommand::RunBack:
        GoBack(order);
        return;
    case RunCommand::StepOver:
        // Anything but a call taken is one Single Step, and explained as one.
        if (Sim.Machine.Halted || !TakenCallReturn(Sim.Machine)) {
            ExecuteCommand({RunCommand::SingleStep});
            return;
        }
        RunProgram(order);
        return;
    case RunCommand::Run:
    case RunCommand::SlowRun:
    case RunCommand::StepOut:
    case RunCommand::RunToCursor:
        RunProgram(order);
        return;
    }
}

void WindowRun::RunProgram(const RunOrder& order) {
    if (!BeginRun())
        return;
    Reasons.Forget();
    const RunOutcome outcome = Past.Execute(RunHost, order);
    EndRun();
    ShowBreakpointStatus(outcome.AtBreakpoint);
}

void WindowRun::GoBack(const RunOrder& order) {
    if (IsBusy() || !Commands.State().HistoryHolds)
        return;
    ExplainingHost host{RunHost, Reasons};
    const BackResult result = Past.Execute(host, order).Back;
    // Every position Step Back reaches lies before any Clear still in force,
    // and there the program ran as assembled.
    Commands.Update([](WindowState& s) { s.ProgramReady = true; });
    if (result == BackResult::AtStart) {
        Screen.ShowStatus(order.Command == RunCommand::StepBack
                              ? QStringLiteral("Nothing to step back to")
                              : QStringLiteral("Nothing to run back to"));
        return;
    }
    Reasons.ShowLine();
}

bool WindowRun::BeginRun() {
    if (IsBusy())
        return false;
    Running = true;
    Screen.ClearRunStatus();
    RunHost.BeginRun();
    return true;
}

void WindowRun::EndRun() {
    Running = false;
    RunHost.EndRun();
    Screen.FlushAnnouncements();
    // Exit arrived during the run: the program ends now that nothing of the
    // loop is left on the stack.
    if (Quitting)
        Tk.Quit();
}

void WindowRun::Quit() {
    Quitting = true;
    if (Running) {
        // The loop ends before its next instruction; EndRun then quits.
        Control.Stop();
        return;
    }
    Tk.Quit();
}

void WindowRun::SetClock(std::int64_t hz) {
    if (hz > 0)
        Pace.SetHz(hz);
    Pacer* pacer = hz > 0 ? &Pace : nullptr;
    Control.SetPacer(pacer);
    RunHost.SetPacer(pacer);
}

void WindowRun::SetBreakpoints(std::span<const std::uint16_t> addresses) {
    Control.SetBreakpoints(addresses);
}

void WindowRun::ShowBreakpointStatus(bool atBreakpoint) {
    if (!atBreakpoint)
        return;
    const std::uint16_t pc = Sim.Machine.PC;
    Screen.ShowStatus(QString::fromStdString(BreakpointMessage(Sim.Assembler.LineMap[pc], pc)));
}

} // namespace pelmora
