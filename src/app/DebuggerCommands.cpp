// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DebuggerCommands.h"

#include "app/AccessMenuBar.h"
#include "app/MainWindow.h"
#include "control/Simulator.h"
#include "editor/SourceEditor.h"

#include <QAction>
#include <QMenu>

namespace pelmora {

// Ties breakpoints and the stepping commands to the program last assembled. The editor holds the
// breakpoint lines; each change there, and each assembly, sends them through UpdateAddresses,
// which turns them into addresses for the window. LinesCurrent guards that translation: an edit
// clears it and only Assembled sets it again. The window must already have its editor and its
// mnuSingleStep action when this group is made.
DebuggerCommands::DebuggerCommands(MainWindow& window) : CommandGroup(&window), Window(window) {
    // The keys follow Single Step's F8.
    ToggleBreakpoint =
        AddCommand("mnuToggleBreakpoint", QStringLiteral("Toggle &Breakpoint"),
                   QKeySequence(Qt::Key_F9), this, &DebuggerCommands::mnuToggleBreakpoint_Click);
    ClearBreakpoints = AddCommand("mnuClearBreakpoints", QStringLiteral("Clear All Brea&kpoints"),
                                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F9), this,
                                  &DebuggerCommands::mnuClearBreakpoints_Click);
    StepOver = AddCommand("mnuStepOver", QStringLiteral("Step O&ver"),
                          QKeySequence(Qt::SHIFT | Qt::Key_F8), this,
                          &DebuggerCommands::mnuStepOver_Click);
    StepOut = AddCommand("mnuStepOut", QStringLiteral("Step O&ut"),
                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F8), this,
                         &DebuggerCommands::mnuStepOut_Click);
    RunToCursor = AddCommand("mnuRunToCursor", QStringLiteral("Run to &Cursor"),
                             QKeySequence(Qt::CTRL | Qt::Key_F8), this,
                             &DebuggerCommands::mnuRunToCursor_Click);

    // On and off with Single Step: assembly, edits and runs switch them.
    auto* singleStep = window.findChild<QAction*>(QStringLiteral("mnuSingleStep"));
    // The state is copied once and then followed by signal, because the signal alone would miss
    // the state Single Step has now.
    for (QAction* stepping : {StepOver, StepOut, RunToCursor}) {
        stepping->setEnabled(singleStep->isEnabled());
        connect(singleStep, &QAction::enabledChanged, stepping, &QAction::setEnabled);
    }

    SourceEditor& editor = window.Editor();
    // The toggle and clear handlers change only the editor, which reports back through this
    // signal.
    connect(&editor, &SourceEditor::BreakpointsChanged, this, &DebuggerCommands::UpdateAddresses);
    // The label split of an assembly is an edit too; Assembled comes after it.
    connect(&editor, &SourceEditor::TextEdited, this, [this] { LinesCurrent = false; });
    connect(&window, &MainWindow::ProgramAssembled, this, &DebuggerCommands::Assembled);
}

void DebuggerCommands::PlaceInMenus(WindowMenus& menus) {
    // The CPU menu must already be on the bar, since it is looked up by name.
    QMenu* menu = menus.Menu("mnuCPU");
    menu->addSeparator();
    menu->addActions({ToggleBreakpoint, ClearBreakpoints});
    menu->addSeparator();
    menu->addActions({StepOver, StepOut, RunToCursor});
}

void DebuggerCommands::Assembled() {
    // The window has just kept the program it assembled.
    Program = Window.LastProgram()->Instructions;
    // Set after Program is replaced and before UpdateAddresses, which would otherwise return early
    // and leave the addresses of the previous program in use.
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
    // After an edit the caret's line may no longer match the lines stored in Program, so the
    // address found could belong to other code.
    if (!LinesCurrent || Window.IsRunning())
        return;
    const int line = Window.Editor().CaretLine();
    // The search also accepts a later line, so a caret on a comment line can still run to the next
    // instruction.
    const auto address = AddressOfLine(Program, line);
    if (!address) {
        Window.ShowStatus(QStringLiteral("No instruction on line %1 or after it").arg(line));
        return;
    }
    Window.RunToCursorCode(*address);
}

} // namespace pelmora
