// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DebuggerCommands.h"

#include "app/RunScreen.h"
#include "app/WindowRun.h"
#include "editor/SourceEditor.h"

namespace pelmora {

// Ties the debugger commands to the editor's breakpoints and the run loop. Each assembly hands
// over its instruction list, through which breakpoint lines and the caret's line become addresses.
// LinesCurrent guards that translation: an edit clears it, the next assembly sets it, and in
// between neither the breakpoint addresses nor Run to Cursor use the list.
DebuggerCommands::DebuggerCommands(WindowRun& run, SourceEditor& editor, RunScreen& screen,
                                   WindowCommands& commands, QObject* parent)
    : CommandGroup(commands, parent), Runs(run), Editor(editor), Screen(screen) {
    Handle(CommandId::ToggleBreakpoint, this, &DebuggerCommands::mnuToggleBreakpoint_Click);
    Handle(CommandId::ClearBreakpoints, this, &DebuggerCommands::mnuClearBreakpoints_Click);
    Handle(CommandId::StepOver, this, &DebuggerCommands::mnuStepOver_Click);
    Handle(CommandId::StepOut, this, &DebuggerCommands::mnuStepOut_Click);
    Handle(CommandId::RunToCursor, this, &DebuggerCommands::mnuRunToCursor_Click);

    connect(&editor, &SourceEditor::BreakpointsChanged, this, &DebuggerCommands::UpdateAddresses);
    // The label split of an assembly is an edit too; Assembled comes after it.
    connect(&editor, &SourceEditor::TextEdited, this, [this] { LinesCurrent = false; });
    connect(&run, &WindowRun::ProgramAssembled, this, &DebuggerCommands::Assembled);
}

void DebuggerCommands::Assembled() {
    Program = Runs.Program()->Instructions;
    // Must be set before UpdateAddresses, which returns at once without it.
    LinesCurrent = true;
    UpdateAddresses();
}

void DebuggerCommands::UpdateAddresses() {
    // After an edit the lines have moved away from the program's: the
    // addresses stay as they were until the next assembly.
    if (!LinesCurrent)
        return;
    const std::vector<int> lines = Editor.BreakpointLines();
    Lines.Assign(lines);
    Runs.SetBreakpoints(Lines.Addresses(Program));
}

void DebuggerCommands::mnuToggleBreakpoint_Click() {
    // Changes the editor's marks; the run loop's addresses follow through BreakpointsChanged.
    Editor.ToggleBreakpoint(Editor.CaretLine());
}

void DebuggerCommands::mnuClearBreakpoints_Click() {
    Editor.ClearBreakpoints();
}

void DebuggerCommands::mnuStepOver_Click() {
    Runs.Execute({RunCommand::StepOver});
}

void DebuggerCommands::mnuStepOut_Click() {
    Runs.Execute({RunCommand::StepOut});
}

void DebuggerCommands::mnuRunToCursor_Click() {
    // After an edit the caret's line number may belong to another instruction, so no run starts
    // until the next assembly.
    if (!LinesCurrent || Runs.IsRunning())
        return;
    const int line = Editor.CaretLine();
    const auto address = AddressOfLine(Program, line);
    // A line without an instruction, such as a comment, takes the address of a later one; no
    // address means that none follows either.
    if (!address) {
        Screen.ShowStatus(QStringLiteral("No instruction on line %1 or after it").arg(line));
        return;
    }
    Runs.Execute({RunCommand::RunToCursor, *address});
}

} // namespace pelmora
