// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"
#include "timing/TimingDiagramWindow.h"
#include "ui/Toolkit.h"

#include <QPointer>
#include <memory>

namespace pelmora {

class SourceEditor;
class WindowRun;
struct MachineState;

// View > Timing Diagram: opens the diagram's window and keeps it on what it
// shows. The instruction just executed is read from the history after every
// run command (a step, a step back, the end or Stop of a run) and each step
// of Slow Run, never while a run at full speed goes on; the one at the
// cursor line follows the editor's caret; a chosen opcode is executed with
// sample values.
class TimingDiagramCommands final : public CommandGroup {
    Q_OBJECT
public:
    TimingDiagramCommands(WindowRun& runs, SourceEditor& editor, MachineState& machine,
                          Toolkit& toolkit, WindowCommands& commands, QWidget* parent);
    ~TimingDiagramCommands() override;

    void mnuTimingDiagram_Click();
    // Draws what the window is set to show, when it is open.
    void Refresh();
    // The panel shows a step: during Slow Run the diagram follows it, once
    // the loop hands events to Qt (by then the history holds the step).
    void FollowSlowRun();
    TimingDiagramWindow* Window() const { return Diagram; }

private:
    void ShowLastStep();
    void ShowCursorLine();

    WindowRun& Runs;
    SourceEditor& Editor;
    MachineState& Machine;
    Toolkit& Tk;
    QWidget* Parent;
    QPointer<TimingDiagramWindow> Diagram;
    std::unique_ptr<MachineState> Before; // the state ahead of the last step
    bool FollowPending = false;
};

} // namespace pelmora
