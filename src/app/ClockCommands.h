// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"

#include <cstdint>
#include <vector>

class QAction;

namespace pelmora {

class WindowRun;

// CPU > Clock: Full speed (Run as ever) or a clock rate that paces the
// full-speed runs against the wall clock, as radio items, remembered in the
// settings store (group "Clock", key "Hz"; 0 or none is Full speed). A
// choice made during a run applies from its next poll.
class ClockCommands final : public CommandGroup {
    Q_OBJECT
public:
    ClockCommands(WindowRun& runs, WindowCommands& commands, QObject* parent);

    // The rate the settings store has, when it is one of the menu's; else 0.
    static std::int64_t LoadHz();
    static void SaveHz(std::int64_t hz);

private:
    void Choose(std::int64_t hz);

    WindowRun& Runs;
    std::vector<QAction*> Items;
};

} // namespace pelmora
