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
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>

namespace pelmora {

namespace {

constexpr auto Group = "InstructionSet";
constexpr auto Key = "Full";
constexpr auto ModelKey = "Model";

constexpr std::array<ProcessorModel, 3> Models = {
    ProcessorModel::Classic, ProcessorModel::WholeDocumented, ProcessorModel::Chip};
// The radio items' object names, the names screen readers and tests find.
constexpr std::array<const char*, 3> ModelItemNames = {"mnuCpuClassic", "mnuCpuFull",
                                                       "mnuCpuIntel"};
constexpr std::array<const char*, 3> ModelItemTexts = {"&Classic", "Classic, &whole documented set",
                                                       "&Intel 8085 (as the chip)"};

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

    QMenu* menu = commands.Submenu(CommandId::Processor);
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (std::size_t i = 0; i < Models.size(); ++i) {
        QAction* item = menu->addAction(QString::fromUtf8(ModelItemTexts[i]));
        item->setObjectName(QString::fromLatin1(ModelItemNames[i]));
        item->setCheckable(true);
        group->addAction(item);
        const ProcessorModel model = Models[i];
        connect(item, &QAction::triggered, this, [this, model] { Choose(model); });
        ModelItems[i] = item;
    }

    QAction* fullSet = commands.Action(CommandId::FullSet);
    Apply(LoadModel());
    connect(fullSet, &QAction::toggled, this, &InterruptCommands::mnuFullSet_Toggled);
}

ProcessorModel InterruptCommands::LoadModel() {
    QSettings settings = ProgramSettings();
    settings.beginGroup(QString::fromLatin1(Group));
    const QString name = settings.value(QString::fromLatin1(ModelKey)).toString();
    if (const auto model = ParseModelName(name.toStdString()))
        return *model;
    return settings.value(QString::fromLatin1(Key), false).toBool()
               ? ProcessorModel::WholeDocumented
               : ProcessorModel::Classic;
}

void InterruptCommands::SaveModel(ProcessorModel model) {
    QSettings settings = ProgramSettings();
    settings.beginGroup(QString::fromLatin1(Group));
    const std::string_view name = ModelName(model);
    settings.setValue(QString::fromLatin1(ModelKey),
                      QString::fromLatin1(name.data(), static_cast<int>(name.size())));
    // The key of the versions that knew only the full set, kept for them.
    settings.setValue(QString::fromLatin1(Key), model != ProcessorModel::Classic);
}

bool InterruptCommands::LoadFullSet() {
    return LoadModel() != ProcessorModel::Classic;
}

void InterruptCommands::SaveFullSet(bool on) {
    SaveModel(on ? ProcessorModel::WholeDocumented : ProcessorModel::Classic);
}

void InterruptCommands::mnuFullSet_Toggled(bool on) {
    // In the chip model the item is checked too (it has the whole set); only
    // a change of the item itself moves the model.
    const ProcessorModel now = ModelOf(Machine.Int);
    if (on == (now != ProcessorModel::Classic))
        return;
    Choose(on ? ProcessorModel::WholeDocumented : ProcessorModel::Classic);
}

void InterruptCommands::Choose(ProcessorModel model) {
    SaveModel(model);
    Apply(model);
    Q_EMIT ModelChanged();
}

// Between two instructions (a run sees it at its next poll): the machine's
// model, the items, the colouring of the source, the inputs window.
void InterruptCommands::Apply(ProcessorModel model) {
    const bool on = model != ProcessorModel::Classic;
    SetProcessorModel(Machine, model);
    for (std::size_t i = 0; i < Models.size(); ++i)
        ModelItems[i]->setChecked(Models[i] == model);
    {
        QAction* fullSet = Commands.Action(CommandId::FullSet);
        const QSignalBlocker quiet(fullSet);
        fullSet->setChecked(on);
    }
    SeenTaken = Machine.Int.TakenCount;
    Editor.SetInstructionSet(OpcodesOf(model));
    Assistant.SetInstructionSet(OpcodesOf(model));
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
