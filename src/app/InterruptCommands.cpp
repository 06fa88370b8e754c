// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/InterruptCommands.h"

#include "aids/CodeAssistantPanel.h"
#include "base/Hex.h"
#include "control/InterruptInputs.h"
#include "editor/SourceEditor.h"
#include "panel/InterruptsWindow.h"
#include "processor/Interrupts.h"
#include "ui/ProgramSettings.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

namespace pelmora {

namespace {

constexpr auto Group = "InstructionSet";
constexpr auto Key = "Full";

// How long the note of an interrupt taken stays in the status bar.
constexpr int NoteMilliseconds = 5000;

} // namespace

InterruptCommands::InterruptCommands(MachineState& machine, SourceEditor& editor,
                                     CodeAssistantPanel& assistant, QStatusBar& statusBar,
                                     WindowCommands& commands, QWidget* parent)
    : CommandGroup(commands, parent), Machine(machine), Editor(editor), Assistant(assistant),
      StatusBar(statusBar), Parent(parent) {
    Handle(CommandId::Interrupts, this, &InterruptCommands::mnuInterrupts_Click);

    // Runs hand events to Qt at their polls, so the note comes during a run
    // too. Only the full set takes interrupts: without it nothing is watched.
    Watch = new QTimer(this);
    Watch->setInterval(100);
    connect(Watch, &QTimer::timeout, this, &InterruptCommands::NoteTaken);

    QAction* fullSet = commands.Action(CommandId::FullSet);
    const bool on = LoadFullSet();
    fullSet->setChecked(on);
    Apply(on);
    connect(fullSet, &QAction::toggled, this, &InterruptCommands::mnuFullSet_Toggled);
}

bool InterruptCommands::LoadFullSet() {
    QSettings settings = ProgramSettings();
    settings.beginGroup(QString::fromLatin1(Group));
    return settings.value(QString::fromLatin1(Key), false).toBool();
}

void InterruptCommands::SaveFullSet(bool on) {
    QSettings settings = ProgramSettings();
    settings.beginGroup(QString::fromLatin1(Group));
    settings.setValue(QString::fromLatin1(Key), on);
}

void InterruptCommands::mnuFullSet_Toggled(bool on) {
    SaveFullSet(on);
    Apply(on);
}

// Between two instructions (a run sees it at its next poll): the machine's
// set, the colouring of the source, the inputs window.
void InterruptCommands::Apply(bool on) {
    SetFullInstructionSet(Machine, on);
    SeenTaken = Machine.Int.TakenCount;
    Editor.SetFullInstructionSet(on);
    Assistant.SetFullInstructionSet(on);
    Commands.Update([on](WindowState& s) { s.FullSet = on; });
    if (on)
        Watch->start();
    else
        Watch->stop();
    if (Inputs != nullptr) {
        Inputs->Refresh();
        if (!on)
            Inputs->hide();
    }
}

void InterruptCommands::mnuInterrupts_Click() {
    if (Inputs == nullptr)
        Inputs = new InterruptsWindow(Machine, Parent);
    Inputs->Refresh();
    Inputs->show();
    Inputs->raise();
    Inputs->activateWindow();
}

// "RST 7.5 taken at 8012h": the latest interrupt taken since the last look.
void InterruptCommands::NoteTaken() {
    const InterruptState& s = Machine.Int;
    if (s.TakenCount == SeenTaken)
        return;
    SeenTaken = s.TakenCount;
    const auto name = InterruptName(static_cast<InterruptSource>(s.LastTaken));
    const QString text = QStringLiteral("%1 taken at %2")
                             .arg(QString::fromLatin1(name.data(), static_cast<int>(name.size())),
                                  QString::fromStdString(FormatHexLong(s.LastTakenAt) + "h"));
    StatusBar.showMessage(text, NoteMilliseconds);
}

} // namespace pelmora
