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

MemoryCommands::MemoryCommands(MainWindow& window, WindowCommands& commands, Toolkit& toolkit)
    : CommandGroup(commands, &window), Window(window), Tk(toolkit),
      SaveData(new SaveDataDialogHost(window.Machine(), toolkit, &window)) {
    // The first three are the memory frame's own buttons' commands.
    MemoryPanel& frame = window.MemoryFrame();
    Handle(CommandId::MemoryClear, &frame, &MemoryPanel::cmdClear_Click);
    Handle(CommandId::AddColumn, &frame, &MemoryPanel::cmdAdd_Click);
    Handle(CommandId::RemoveColumn, &frame, &MemoryPanel::cmdRemove_Click);
    Handle(CommandId::LoadData, this, &MemoryCommands::mnuLoadData_Click);
    Handle(CommandId::SaveData, this, &MemoryCommands::mnuSaveData_Click);
}

void MemoryCommands::mnuLoadData_Click() {
    if (LoadDataFileCommand(Tk, Window.cDialog, Window.Machine()))
        Window.RefreshRAMDisplay();
}

void MemoryCommands::mnuSaveData_Click() {
    SaveData->Show();
}

} // namespace pelmora
