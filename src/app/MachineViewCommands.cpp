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
#include "ui/AnnouncementThrottle.h"

#include <QTableView>

namespace pelmora {

MachineViewCommands::MachineViewCommands(Simulator& simulator, WindowRun& run,
                                         MachineDisplay& display, AnnouncementThrottle& throttle,
                                         WindowCommands& commands, QWidget* parent)
    : CommandGroup(commands, parent), Sim(simulator), Run(run), Display(display),
      Throttle(throttle), Parent(parent) {
    Handle(CommandId::ValuesView, this, &MachineViewCommands::mnuValues_Click);
    Handle(CommandId::StackView, this, &MachineViewCommands::mnuStack_Click);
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

void MachineViewCommands::Open(ViewWindow& view) {
    view.show();
    view.raise();
    view.activateWindow();
}

void MachineViewCommands::Refresh() {
    for (ViewWindow* view : {static_cast<ViewWindow*>(Values), static_cast<ViewWindow*>(Stack)}) {
        if (view != nullptr && view->isVisible())
            view->Refresh();
    }
}

} // namespace pelmora
