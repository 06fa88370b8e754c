// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MachineViewCommands.h"

#include "app/RunScreen.h"
#include "app/WindowRun.h"
#include "panel/ValuesModel.h"
#include "panel/ValuesWindow.h"
#include "ui/AnnouncementThrottle.h"

#include <QTableView>

namespace pelmora {

MachineViewCommands::MachineViewCommands(MachineState& machine, WindowRun& run,
                                         MachineDisplay& display, AnnouncementThrottle& throttle,
                                         WindowCommands& commands, QWidget* parent)
    : CommandGroup(commands, parent), Machine(machine), Run(run), Display(display),
      Throttle(throttle), Parent(parent) {
    Handle(CommandId::ValuesView, this, &MachineViewCommands::mnuValues_Click);
}

void MachineViewCommands::mnuValues_Click() {
    if (Values == nullptr) {
        Values = new ValuesWindow(Machine, Parent);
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

void MachineViewCommands::Open(ViewWindow& view) {
    view.show();
    view.raise();
    view.activateWindow();
}

void MachineViewCommands::Refresh() {
    for (ViewWindow* view : {static_cast<ViewWindow*>(Values)}) {
        if (view != nullptr && view->isVisible())
            view->Refresh();
    }
}

} // namespace pelmora
