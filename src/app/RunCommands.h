// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"

namespace pelmora {

class CommandButton;
class MainWindow;

// The CPU menu and the first six buttons of the row: Assemble, Single Step,
// Run, Slow Run, Stop and Reset.
class RunCommands final : public CommandGroup {
    Q_OBJECT
public:
    // The buttons go into buttonRow at their places.
    RunCommands(MainWindow& window, WindowCommands& commands, QWidget* buttonRow);

    // The button refreshes the memory grid after assembling; the menu item
    // and F4 do not.
    void cmdCompile_Click();
    void mnuCompile_Click();
    void cmdSingleStep_Click();
    void cmdRun_Click();
    void cmdSlowRun_Click();
    void cmdHalt_Click();
    void cmdReset_Click();

    CommandButton *cmdCompile, *cmdSingleStep, *cmdRun, *cmdSlowRun, *cmdHalt, *cmdReset;

private:
    MainWindow& Window;
};

} // namespace pelmora
