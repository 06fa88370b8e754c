// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"
#include "assembler/AssembledProgram.h"
#include "control/Breakpoints.h"

#include <vector>

namespace pelmora {

class RunScreen;
class SourceEditor;
class WindowRun;

// The CPU menu's debugger: breakpoints on the source's lines, Step Over,
// Step Out and Run to Cursor. The stepping commands are on exactly when
// Single Step is; the breakpoints can be set at any time, also before the
// first assembly and during a run.
class DebuggerCommands final : public CommandGroup {
    Q_OBJECT
public:
    DebuggerCommands(WindowRun& run, SourceEditor& editor, RunScreen& screen,
                     WindowCommands& commands, QObject* parent);

    void mnuToggleBreakpoint_Click();
    void mnuClearBreakpoints_Click();
    void mnuStepOver_Click();
    void mnuStepOut_Click();
    void mnuRunToCursor_Click();

private:
    void Assembled();
    // The run loop's addresses from the editor's lines, while they are the
    // lines of the program assembled.
    void UpdateAddresses();

    WindowRun& Runs;
    SourceEditor& Editor;
    RunScreen& Screen;
    Breakpoints Lines;
    std::vector<AssembledInstruction> Program; // of the last successful assembly
    // No edit since that assembly: the editor's line numbers are the program's.
    bool LinesCurrent = false;
};

} // namespace pelmora
