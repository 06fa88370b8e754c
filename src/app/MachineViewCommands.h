// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"

class QWidget;

namespace pelmora {

class AnnouncementThrottle;
class MachineDisplay;
class ValuesWindow;
class ViewWindow;
class WindowRun;
struct MachineState;

// View > Values, Stack and Watch: views of the machine beside the main
// window, each made when first opened. Refresh shows the state in those
// that are open; the window calls it whenever the panel shows a stop, so
// the views follow every step, step back, stop and run end, and never a
// fast run between its polls.
class MachineViewCommands final : public CommandGroup {
    Q_OBJECT
public:
    MachineViewCommands(MachineState& machine, WindowRun& run, MachineDisplay& display,
                        AnnouncementThrottle& throttle, WindowCommands& commands, QWidget* parent);

    void mnuValues_Click();

    void Refresh();

private:
    void Open(ViewWindow& view);

    MachineState& Machine;
    WindowRun& Run;
    MachineDisplay& Display;
    AnnouncementThrottle& Throttle;
    QWidget* Parent;
    ValuesWindow* Values = nullptr;
};

} // namespace pelmora
