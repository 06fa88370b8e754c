// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MachineViewCommands.h"

#include "app/RunScreen.h"
#include "app/WindowRun.h"
#include "control/Simulator.h"
#include "control/StackNoteLog.h"
#include "panel/StackModel.h"
#include "panel/StackWindow.h"
#include "panel/ValuesModel.h"
#include "panel/ValuesWindow.h"
#include "panel/WatchModel.h"
#include "panel/WatchWindow.h"
#include "ui/AnnouncementThrottle.h"
#include "ui/ProgramSettings.h"

#include <QLineEdit>
#include <QStringList>
#include <QTableView>

namespace pelmora {

namespace {

constexpr auto Group = "Watch";
constexpr auto ItemsKey = "Items";

} // namespace

MachineViewCommands::MachineViewCommands(Simulator& simulator, WindowRun& run,
                                         MachineDisplay& display, AnnouncementThrottle& throttle,
                                         WindowCommands& commands, QWidget* parent)
    : CommandGroup(commands, parent), Sim(simulator), Run(run), Display(display),
      Throttle(throttle), Parent(parent) {
    Handle(CommandId::ValuesView, this, &MachineViewCommands::mnuValues_Click);
    Handle(CommandId::StackView, this, &MachineViewCommands::mnuStack_Click);
    Handle(CommandId::WatchView, this, &MachineViewCommands::mnuWatch_Click);

    // Kept from the last session; a label waits for the first assembly.
    QSettings settings = ProgramSettings();
    settings.beginGroup(QString::fromLatin1(Group));
    for (const QString& text : settings.value(QString::fromLatin1(ItemsKey)).toStringList())
        Watched.Add(text.toStdString(), Labels());
    Conditions.Set(Watched.Conditions());
    Run.SetConditions(&Conditions);
    // The labels are the new assembly's.
    connect(&Run, &WindowRun::ProgramAssembled, this, [this] {
        Watched.Resolve(Labels());
        WatchesChanged();
    });
}

MachineViewCommands::~MachineViewCommands() = default;

void MachineViewCommands::mnuValues_Click() {
    if (Values == nullptr) {
        Values = new ValuesWindow(Sim.Machine, Parent);
        Throttle.WatchTable(Values->grdValues);
        // A value typed in shows in the panel and the grid at once (SP and
        // PC move what the grid and the line follow only at the next stop).
        connect(&Values->Model(), &ValuesModel::MachineEdited, this, [this] {
            Display.DisplayRegs();
            Display.RefreshRAMDisplay();
        });
    }
    Open(*Values);
}

void MachineViewCommands::mnuStack_Click() {
    if (Stack == nullptr) {
        // The notes' lines are the editor's, as the line map has them.
        StackNoted = std::make_unique<StackNoteLog>(
            [this](std::uint16_t address) { return int{Sim.Assembler.LineMap[address]}; });
        auto read = [this](int count) {
            HistoryLog& log = Run.Past.Log;
            static const StackNotes None;
            const StackNotes& notes = log.Started() ? StackNoted->Notes(log, Sim.Machine) : None;
            return notes.Read(Sim.Machine, count);
        };
        auto* model = new StackModel(read, [this] { return Sim.Machine.SP; });
        Stack = new StackWindow(model, Parent);
        Throttle.WatchTable(Stack->grdStack);
    }
    Open(*Stack);
}

void MachineViewCommands::mnuWatch_Click() {
    if (WatchView == nullptr) {
        WatchRows = new WatchModel(Sim.Machine, Watched);
        WatchRows->SetChanges(&Run.Host().Changes());
        WatchView = new WatchWindow(WatchRows, Parent);
        Throttle.WatchTable(WatchView->grdWatch);
        connect(WatchView, &WatchWindow::AddAsked, this, [this](const QString& text) {
            const QString error = AddWatch(text);
            WatchView->ShowError(error);
            if (error.isEmpty())
                WatchView->txtWatch->clear();
        });
        connect(WatchView, &WatchWindow::RemoveAsked, this, &MachineViewCommands::RemoveWatch);
    }
    Open(*WatchView);
    WatchView->txtWatch->setFocus();
}

QString MachineViewCommands::AddWatch(const QString& text) {
    if (text.trimmed().isEmpty())
        return {};
    const std::string error = Watched.Add(text.toStdString(), Labels());
    if (!error.empty())
        return QString::fromStdString(error);
    WatchesChanged();
    return {};
}

void MachineViewCommands::RemoveWatch(int row) {
    if (row < 0)
        return;
    Watched.Remove(static_cast<std::size_t>(row));
    WatchesChanged();
}

WatchLabels MachineViewCommands::Labels() const {
    return ClassicLabels(Sim.Assembler);
}

void MachineViewCommands::WatchesChanged() {
    QStringList texts;
    for (const std::string& text : Watched.Texts())
        texts << QString::fromStdString(text);
    QSettings settings = ProgramSettings();
    settings.beginGroup(QString::fromLatin1(Group));
    settings.setValue(QString::fromLatin1(ItemsKey), texts);
    // Between two instructions, even during a run: what holds now does not stop it.
    Conditions.Set(Watched.Conditions());
    Conditions.Start(Sim.Machine);
    if (WatchView != nullptr && WatchView->isVisible())
        WatchView->Refresh();
}

void MachineViewCommands::Open(ViewWindow& view) {
    view.show();
    view.raise();
    view.activateWindow();
}

void MachineViewCommands::Refresh() {
    for (ViewWindow* view : {static_cast<ViewWindow*>(Values), static_cast<ViewWindow*>(Stack),
                             static_cast<ViewWindow*>(WatchView)}) {
        if (view != nullptr && view->isVisible())
            view->Refresh();
    }
}

} // namespace pelmora
