// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HistoryCommands.h"

#include "app/AccessMenuBar.h"
#include "app/MainWindow.h"
#include "app/WindowRunHost.h"
#include "control/History.h"
#include "editor/SourceFileCommands.h"
#include "panel/RegisterPanel.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <memory>

namespace pelmora {

HistoryCommands::HistoryCommands(MainWindow& window) : CommandGroup(&window), Window(window) {
    StepBack = AddCommand("mnuStepBack", QStringLiteral("Step &Back"), QKeySequence(Qt::Key_F7),
                          this, &HistoryCommands::mnuStepBack_Click);
    RunBack =
        AddCommand("mnuRunBack", QStringLiteral("R&un Back"), QKeySequence(Qt::SHIFT | Qt::Key_F7),
                   this, &HistoryCommands::mnuRunBack_Click);
    // Assemble is off exactly while a run goes on.
    Compile = window.findChild<QAction*>(QStringLiteral("mnuCompile"));
    connect(Compile, &QAction::enabledChanged, this, &HistoryCommands::FollowState);
    // The text no longer matches the program in memory; the assembly's own
    // label split comes before AssemblyEnded.
    connect(&window.SourceFiles(), &SourceFileCommands::ProgramEdited, this, [this] {
        HistoryHolds = false;
        FollowState();
    });
    FollowState();
}

void HistoryCommands::AssemblyEnded(bool ok) {
    HistoryHolds = ok;
    FollowState();
}

void HistoryCommands::FollowState() {
    const bool on = HistoryHolds && Compile->isEnabled();
    StepBack->setEnabled(on);
    RunBack->setEnabled(on);
}

void HistoryCommands::RestoreRunButtons() {
    const RunButtons now = Window.Buttons();
    if (!now.SingleStep)
        Window.ApplyButtons(ButtonsAfterAssembly(now, true));
}

void HistoryCommands::PlaceInMenus(WindowMenus& menus) {
    // After the commands that go forward, as a section of their own.
    QMenu* cpu = menus.Menu("mnuCPU");
    cpu->addSeparator();
    cpu->addActions({StepBack, RunBack});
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
    if (Window.IsBusy() || !HistoryHolds)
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
    if (Window.IsBusy() || !HistoryHolds)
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
