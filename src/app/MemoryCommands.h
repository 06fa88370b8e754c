// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"

namespace pelmora {

class MainWindow;
class SaveDataDialogHost;
class Toolkit;

// The Memory menu: the memory frame's Clear, Add Column and Remove Column,
// and the data files.
class MemoryCommands final : public CommandGroup {
    Q_OBJECT
public:
    MemoryCommands(MainWindow& window, WindowCommands& commands, Toolkit& toolkit);

    void mnuLoadData_Click();
    void mnuSaveData_Click();

private:
    MainWindow& Window;
    Toolkit& Tk;
    SaveDataDialogHost* SaveData;
};

} // namespace pelmora
