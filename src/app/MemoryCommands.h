// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"

namespace pelmora {

class MachineDisplay;
class MemoryPanel;
struct FileDialogState;
struct MachineState;
class SaveDataDialogHost;
class Toolkit;

// The Memory menu: the memory frame's Clear, Add Column and Remove Column,
// and the data files.
class MemoryCommands final : public CommandGroup {
    Q_OBJECT
public:
    // The first three are the memory frame's own buttons' commands.
    MemoryCommands(MachineState& machine, MemoryPanel& frame, FileDialogState& dialog,
                   MachineDisplay& display, Toolkit& toolkit, WindowCommands& commands,
                   QWidget* parent);

    void mnuLoadData_Click();
    void mnuSaveData_Click();

private:
    MachineState& Machine;
    FileDialogState& Dialog;
    MachineDisplay& Display;
    Toolkit& Tk;
    SaveDataDialogHost* SaveData;
};

} // namespace pelmora
