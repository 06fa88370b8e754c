// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"
#include "control/Watches.h"
#include "panel/core/WatchList.h"

#include <memory>

class QWidget;

namespace pelmora {

class AnnouncementThrottle;
class MachineDisplay;
class StackNoteLog;
class StackWindow;
class ValuesWindow;
class ViewWindow;
class WatchModel;
class WatchWindow;
class WindowRun;
struct Simulator;

// View > Values, Stack and Watch: views of the machine beside the main
// window, each made when first opened. Refresh shows the state in those
// that are open; the window calls it whenever the panel shows a stop, so
// the views follow every step, step back, stop and run end, and never a
// fast run between its polls.
class MachineViewCommands final : public CommandGroup {
    Q_OBJECT
public:
    MachineViewCommands(Simulator& simulator, WindowRun& run, MachineDisplay& display,
                        AnnouncementThrottle& throttle, WindowCommands& commands, QWidget* parent);
    ~MachineViewCommands() override;

    void mnuValues_Click();
    void mnuStack_Click();
    void mnuWatch_Click();

    // The watches as the view lists them (kept in the settings store,
    // group "Watch", key "Items").
    const WatchList& Watches() const { return Watched; }
    // Adds a watch as typed; empty when added, else why not.
    QString AddWatch(const QString& text);
    void RemoveWatch(int row);

    void Refresh();

private:
    void Open(ViewWindow& view);
    WatchLabels Labels() const;
    // The list changed: the settings, the run loop's conditions, the view.
    void WatchesChanged();

    Simulator& Sim;
    WindowRun& Run;
    MachineDisplay& Display;
    AnnouncementThrottle& Throttle;
    QWidget* Parent;
    ValuesWindow* Values = nullptr;
    StackWindow* Stack = nullptr;
    std::unique_ptr<StackNoteLog> StackNoted;
    WatchWindow* WatchView = nullptr;
    WatchModel* WatchRows = nullptr;
    WatchList Watched;
    WatchConditions Conditions;
};

} // namespace pelmora
