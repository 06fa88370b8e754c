// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"

namespace pelmora {

class WindowRun;

// Step Back (F7) and Run Back (Shift+F7) in the CPU menu. Both commands are
// on between runs while the history matches the program in memory: from a
// successful assembly until the source is edited or an assembly fails.
// Memory > Clear leaves them on, and going back across it turns the run
// commands on again. Each step back explains the flags as Single Step does.
class HistoryCommands final : public CommandGroup {
    Q_OBJECT
public:
    HistoryCommands(WindowRun& run, WindowCommands& commands, QObject* parent);

    void mnuStepBack_Click();
    void mnuRunBack_Click();

private:
    WindowRun& Runs;
};

} // namespace pelmora
