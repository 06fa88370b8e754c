// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"

namespace pelmora {

class CommandButton;
class MachineDisplay;
class WindowRun;

// The CPU menu's Assemble, Run, Slow Run, Single Step, Stop and Reset, and
// the first six buttons of the row.
class RunCommands final : public CommandGroup {
    Q_OBJECT
public:
    RunCommands(WindowRun& run, MachineDisplay& display, WindowCommands& commands,
                CommandButton& compileButton, QObject* parent);

    // The button refreshes the memory grid after assembling; the menu item
    // and F4 do not.
    void cmdCompile_Click();
    void mnuCompile_Click();
    void cmdSingleStep_Click();
    void cmdRun_Click();
    void cmdSlowRun_Click();
    void cmdHalt_Click();
    void cmdReset_Click();

private:
    WindowRun& Runs;
    MachineDisplay& Display;
};

} // namespace pelmora
