// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"

namespace pelmora {

class MainWindow;

// The File menu: New, Open, Save, Save As and Exit.
class FileCommands final : public CommandGroup {
    Q_OBJECT
public:
    FileCommands(MainWindow& window, WindowCommands& commands);

    void mnuNew_Click();
    void mnuOpen_Click();
    void mnuSave_Click();
    void mnuSaveAs_Click();

private:
    MainWindow& Window;
};

} // namespace pelmora
