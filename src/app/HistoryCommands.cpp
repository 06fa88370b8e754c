// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HistoryCommands.h"

#include "app/MainWindow.h"
#include "app/WindowRunHost.h"
#include "control/History.h"
#include "editor/SourceFileCommands.h"
#include "panel/RegisterPanel.h"

#include <QAction>
#include <algorithm>
#include <memory>

namespace pelmora {

HistoryCommands::HistoryCommands(MainWindow& window, WindowCommands& commands)
    : CommandGroup(commands, &window), Window(window) {
    Handle(CommandId::StepBack, this, &HistoryCommands::mnuStepBack_Click);
    Handle(CommandId::RunBack, this, &HistoryCommands::mnuRunBack_Click);
    // The text no longer matches the program in memory; the assembly's own
    // label split comes before AssemblyEnded.
    connect(&window.SourceFiles(), &SourceFileCommands::ProgramEdited, this,
            [this] { Commands.Update([](WindowState& s) { s.HistoryHolds = false; }); });
}

void HistoryCommands::AssemblyEnded(bool ok) {
    Commands.Update([ok](WindowState& s) { s.HistoryHolds = ok; });
}

void HistoryCommands::RestoreRunButtons() {
    Commands.Update([](WindowState& s) { s.ProgramReady = true; });
}

namespace {

// The window as the host of going back, with the flags' reasons taken in
// just before the panel shows the state: the value and the reason of a flag
// change together, in one update for a screen reader.
struct ExplainingHost {
    WindowRunHost& Host;
    HistoryCommands& Commands;

    std::int64_t PollEvents() { return Host.PollEvents(); }
    void ProcessEvents() { Host.ProcessEvents(); }
    void DisplayRegs() {
        Commands.TakeReasons();
        Host.DisplayRegs();
    }
    void RefreshRAMDisplay() { Host.RefreshRAMDisplay(); }
    void ShowTimingReport(const TimingReport& report) { Host.ShowTimingReport(report); }
    void ClearSelection() { Host.ClearSelection(); }
    void SetButtons(const RunButtons& buttons) { Host.SetButtons(buttons); }
    void GotoLine(int line) { Host.GotoLine(line); }
};

} // namespace

void HistoryCommands::mnuStepBack_Click() {
    if (Window.IsBusy() || !Commands.State().HistoryHolds)
        return;
    ExplainingHost host{Window.RunHost(), *this};
    const BackResult result = Window.Past().StepBackCode(host);
    RestoreRunButtons();
    if (result == BackResult::AtStart) {
        Window.ShowStatus(QStringLiteral("Nothing to step back to"));
        return;
    }
    ShowLine();
}

void HistoryCommands::mnuRunBack_Click() {
    if (Window.IsBusy() || !Commands.State().HistoryHolds)
        return;
    ExplainingHost host{Window.RunHost(), *this};
    const BackResult result = Window.Past().RunBackCode(host);
    RestoreRunButtons();
    if (result == BackResult::AtStart) {
        Window.ShowStatus(QStringLiteral("Nothing to run back to"));
        return;
    }
    ShowLine();
}

void HistoryCommands::BeforeStep() {
    const MachineState& m = Window.Machine();
    // Halted: the step is the report and Reset, which explain nothing.
    if (m.Halted) {
        Explained.reset();
    } else {
        Explained = ExplainInstruction(m);
    }
    Window.Registers().SetReasons(Explained ? &*Explained : nullptr);
}

void HistoryCommands::AfterStep() {
    TakeReasons();
    Window.DisplayRegs();
    ShowLine();
}

void HistoryCommands::ForgetExplanation() {
    Explained.reset();
    Window.Registers().SetReasons(nullptr);
    ShowLine();
}

void HistoryCommands::TakeReasons() {
    auto before = std::make_unique<MachineState>();
    Explained.reset();
    if (Window.Past().Log().BeforeLastStep(*before))
        Explained = ExplainInstruction(*before);
    Window.Registers().SetReasons(Explained ? &*Explained : nullptr);
}

void HistoryCommands::ShowLine() {
    Window.ShowStatus(Explained ? QString::fromStdString(Explained->Line()) : QString());
}

} // namespace pelmora
