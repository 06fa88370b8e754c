// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MemoryCommands.h"

#include "app/RunScreen.h"
#include "control/Simulator.h"
#include "datafiles/LoadDataCommand.h"
#include "datafiles/SaveDataDialog.h"
#include "panel/MemoryPanel.h"

#include <QAction>
#include <QMenu>

namespace pelmora {

// Connects the memory and data file commands to the code that carries them out. The constructor
// sends Clear, Add Column and Remove Column straight to the frame's own slots, so menu and frame
// share one path. Loading works on the shared file dialog state and then redraws the grid, while
// saving is left to a dialog host made once here.
MemoryCommands::MemoryCommands(MachineState& machine, MemoryPanel& frame, FileDialogState& dialog,
                               MachineDisplay& display, Toolkit& toolkit, WindowCommands& commands,
                               QWidget* parent)
    : CommandGroup(commands, parent), Machine(machine), Dialog(dialog), Display(display),
      Tk(toolkit), SaveData(new SaveDataDialogHost(machine, toolkit, parent)) {
    Handle(CommandId::MemoryClear, &frame, &MemoryPanel::cmdClear_Click);
    Handle(CommandId::AddColumn, &frame, &MemoryPanel::cmdAdd_Click);
    Handle(CommandId::RemoveColumn, &frame, &MemoryPanel::cmdRemove_Click);
    Handle(CommandId::LoadData, this, &MemoryCommands::mnuLoadData_Click);
    Handle(CommandId::SaveData, this, &MemoryCommands::mnuSaveData_Click);
}

void MemoryCommands::mnuLoadData_Click() {
    // The grid is redrawn only when the load command returns true.
    if (LoadDataFileCommand(Tk, Dialog, Machine))
        Display.RefreshRAMDisplay();
}

void MemoryCommands::mnuSaveData_Click() {
    SaveData->Show();
}

} // namespace pelmora
