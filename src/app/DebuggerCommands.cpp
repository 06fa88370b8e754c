// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DebuggerCommands.h"

#include "app/MainWindow.h"
#include "control/Simulator.h"
#include "editor/SourceEditor.h"

#include <QAction>

namespace pelmora {

DebuggerCommands::DebuggerCommands(MainWindow& window, WindowCommands& commands)
    : CommandGroup(commands, &window), Window(window) {
    Handle(CommandId::ToggleBreakpoint, this, &DebuggerCommands::mnuToggleBreakpoint_Click);
    Handle(CommandId::ClearBreakpoints, this, &DebuggerCommands::mnuClearBreakpoints_Click);
    Handle(CommandId::StepOver, this, &DebuggerCommands::mnuStepOver_Click);
    Handle(CommandId::StepOut, this, &DebuggerCommands::mnuStepOut_Click);
    Handle(CommandId::RunToCursor, this, &DebuggerCommands::mnuRunToCursor_Click);

    SourceEditor& editor = window.Editor();
    connect(&editor, &SourceEditor::BreakpointsChanged, this, &DebuggerCommands::UpdateAddresses);
    // The label split of an assembly is an edit too; Assembled comes after it.
    connect(&editor, &SourceEditor::TextEdited, this, [this] { LinesCurrent = false; });
    connect(&window, &MainWindow::ProgramAssembled, this, &DebuggerCommands::Assembled);
}

void DebuggerCommands::Assembled() {
    // The window has just kept the program it assembled.
    Program = Window.LastProgram()->Instructions;
    LinesCurrent = true;
    UpdateAddresses();
}

void DebuggerCommands::UpdateAddresses() {
    // After an edit the lines have moved away from the program's: the
    // addresses stay as they were until the next assembly.
    if (!LinesCurrent)
        return;
    const std::vector<int> lines = Window.Editor().BreakpointLines();
    Lines.Assign(lines);
    Window.SetBreakpoints(Lines.Addresses(Program));
}

void DebuggerCommands::mnuToggleBreakpoint_Click() {
    SourceEditor& editor = Window.Editor();
    editor.ToggleBreakpoint(editor.CaretLine());
}

void DebuggerCommands::mnuClearBreakpoints_Click() {
    Window.Editor().ClearBreakpoints();
}

void DebuggerCommands::mnuStepOver_Click() {
    Window.StepOverCode();
}

void DebuggerCommands::mnuStepOut_Click() {
    Window.StepOutCode();
}

void DebuggerCommands::mnuRunToCursor_Click() {
    if (!LinesCurrent || Window.IsRunning())
        return;
    const int line = Window.Editor().CaretLine();
    const auto address = AddressOfLine(Program, line);
    if (!address) {
        Window.ShowStatus(QStringLiteral("No instruction on line %1 or after it").arg(line));
        return;
    }
    Window.RunToCursorCode(*address);
}

} // namespace pelmora
