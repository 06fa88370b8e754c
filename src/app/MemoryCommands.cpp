// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MemoryCommands.h"

#include "app/MainWindow.h"
#include "control/Simulator.h"
#include "datafiles/LoadDataCommand.h"
#include "datafiles/SaveDataDialog.h"
#include "panel/MemoryPanel.h"

#include <QAction>
#include <QMenu>

namespace pelmora {

// Builds the memory and data file actions once, in the constructor; PlaceInMenus then only
// arranges them. Clear, Add and Remove call the memory frame's slots directly and never pass
// through this class, while the two data file actions come back to the handlers below, which work
// on the window's machine.
MemoryCommands::MemoryCommands(MainWindow& window, Toolkit& toolkit)
    : CommandGroup(&window), Window(window), Tk(toolkit),
      SaveData(new SaveDataDialogHost(window.Machine(), toolkit, &window)) {
    // The first three are the memory frame's own buttons' commands.
    MemoryPanel& frame = window.MemoryFrame();
    Clear = AddCommand("mnuMemoryClear", QStringLiteral("&Clear"), {}, &frame,
                       &MemoryPanel::cmdClear_Click);
    Add = AddCommand("mnuMemoryAdd", QStringLiteral("&Add Column"), {}, &frame,
                     &MemoryPanel::cmdAdd_Click);
    Remove = AddCommand("mnuMemoryRemove", QStringLiteral("&Remove Column"), {}, &frame,
                        &MemoryPanel::cmdRemove_Click);
    LoadData = AddCommand("mnuLoadData", QStringLiteral("&Load Data File"), {}, this,
                          &MemoryCommands::mnuLoadData_Click);
    SaveDataFile = AddCommand("mnuSaveData", QStringLiteral("&Save To Data File..."), {}, this,
                              &MemoryCommands::mnuSaveData_Click);
}

void MemoryCommands::PlaceInMenus(WindowMenus& menus) {
    QMenu* menu = menus.AddMenu("mnuMemory", QStringLiteral("&Memory"));
    menu->addActions({Clear, Add, Remove});
    menu->addSeparator();
    menu->addActions({LoadData, SaveDataFile});
}

void MemoryCommands::mnuLoadData_Click() {
    // The loader is given the machine, not the memory panel, so the grid has to be redrawn here. A
    // false result leaves the display as it was.
    if (LoadDataFileCommand(Tk, Window.cDialog, Window.Machine()))
        Window.RefreshRAMDisplay();
}

void MemoryCommands::mnuSaveData_Click() {
    // One dialog host, made in the constructor, serves each choice of this command.
    SaveData->Show();
}

} // namespace pelmora
