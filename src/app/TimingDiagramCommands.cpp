// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TimingDiagramCommands.h"

#include "app/WindowRun.h"
#include "editor/SourceEditor.h"
#include "timing/TimingDiagramWindow.h"
#include "timing/core/DiagramSteps.h"

#include <QTimer>
#include <algorithm>

namespace pelmora {

namespace {

// Draws one instruction's bus cycles in a window that is created on first use. Menu clicks,
// finished run commands, new assemblies, caret moves and slow-run steps all end in Refresh, which
// returns early when the window is hidden or a full-speed run goes on. Otherwise it sets the
// opcode set from the machine, where Chip wins over Full, and lets the window's source decide what
// is drawn: the last step, the cursor line or a chosen opcode.
OpcodeSet SetOf(const MachineState& m) {
    return m.Int.Chip   ? OpcodeSet::Chip
           : m.Int.Full ? OpcodeSet::WholeDocumented
                        : OpcodeSet::Classic;
}

} // namespace

TimingDiagramCommands::TimingDiagramCommands(WindowRun& runs, SourceEditor& editor,
                                             MachineState& machine, Toolkit& toolkit,
                                             WindowCommands& commands, QWidget* parent)
    : CommandGroup(commands, parent), Runs(runs), Editor(editor), Machine(machine), Tk(toolkit),
      Parent(parent), Before(std::make_unique<MachineState>()) {
    Handle(CommandId::TimingDiagram, this, &TimingDiagramCommands::mnuTimingDiagram_Click);
    connect(&Runs, &WindowRun::StateShown, this, &TimingDiagramCommands::Refresh);
    connect(&Runs, &WindowRun::ProgramAssembled, this, &TimingDiagramCommands::Refresh);
    // The caret matters to one source only, so its moves do not redraw the other two.
    connect(&Editor, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (Diagram && Diagram->Source() == DiagramSource::CursorLine)
            Refresh();
    });
}

TimingDiagramCommands::~TimingDiagramCommands() = default;

void TimingDiagramCommands::mnuTimingDiagram_Click() {
    // The QPointer turns null if the window is destroyed; the next click then builds a new one and
    // connects it afresh.
    if (!Diagram) {
        Diagram = new TimingDiagramWindow(Tk, Parent);
        connect(Diagram, &TimingDiagramWindow::SourceChanged, this,
                &TimingDiagramCommands::Refresh);
    }
    Diagram->show();
    Diagram->raise();
    Diagram->activateWindow();
    // Comes after show, since Refresh does nothing for a window that is not visible.
    Refresh();
}

void TimingDiagramCommands::FollowSlowRun() {
    if (FollowPending || !Diagram || !Diagram->isVisible() ||
        Diagram->Source() != DiagramSource::LastStep ||
        Commands.State().Phase != RunPhase::SlowRunning)
        return;
    FollowPending = true;
    // A zero timer fires when the event loop next runs. Calls made before that find FollowPending
    // set and return, so three steps in a row cost one redraw. Refresh checks the window and the
    // phase again, as both may have changed by then.
    QTimer::singleShot(0, this, [this] {
        FollowPending = false;
        Refresh();
    });
}

void TimingDiagramCommands::Refresh() {
    // A closed window costs nothing; a run at full speed shows its end.
    if (!Diagram || !Diagram->isVisible())
        return;
    if (Runs.IsRunning() && Commands.State().Phase != RunPhase::SlowRunning)
        return;
    Diagram->SetOpcodeSet(SetOf(Machine));
    switch (Diagram->Source()) {
    case DiagramSource::LastStep:
        ShowLastStep();
        return;
    case DiagramSource::CursorLine:
        ShowCursorLine();
        return;
    case DiagramSource::Chosen:
        Diagram->ShowCycles(SampleStep(Diagram->ChosenOpcode(), Diagram->ConditionMet()));
        return;
    }
}

// BeforeLastStep fills Before, which is valid to draw from only when it returns true; the cycles
// then follow from that state and the machine as it is now.
void TimingDiagramCommands::ShowLastStep() {
    // The history knows whether an instruction or an edit came last.
    if (!Runs.Past.Log.Started() || !Runs.Past.Log.BeforeLastStep(*Before)) {
        Diagram->ShowNothing(QStringLiteral(
            "No instruction has been executed since the last assembly or change. Single Step "
            "(F8) executes one."));
        return;
    }
    Diagram->ShowCycles(CyclesOfStep(*Before, Machine));
}

void TimingDiagramCommands::ShowCursorLine() {
    const std::optional<AssembledProgram>& program = Runs.Program();
    const int line = Editor.textCursor().blockNumber() + 1;
    if (!program) {
        Diagram->ShowNothing(
            QStringLiteral("Assemble the program (F4) to see the instruction at the cursor."));
        return;
    }
    const auto& all = program->Instructions;
    const auto at = std::find_if(all.begin(), all.end(),
                                 [line](const AssembledInstruction& i) { return i.Line == line; });
    if (at == all.end()) {
        Diagram->ShowNothing(
            QStringLiteral("Line %1 holds no instruction of the last assembly.").arg(line));
        return;
    }
    // The address comes from the last assembly, the state from the machine as it stands now,
    // wherever its PC is.
    Diagram->ShowCycles(StepFrom(Machine, at->Address));
}

} // namespace pelmora
