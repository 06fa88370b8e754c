// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunCommands.h"

#include "app/CommandButton.h"
#include "app/MainWindow.h"

#include <QAction>
#include <QMenu>

namespace pelmora {

// Joins the run actions, their menu and their buttons to the window, which does the work: each
// handler is a plain call into MainWindow. The actions are created first because the buttons are
// built on them. Assemble is the exception to one handler per command, as its button and its
// action lead to different ones.
RunCommands::RunCommands(MainWindow& window, QWidget* buttonRow)
    : CommandGroup(&window), Window(window) {
    // Only Assemble can run before the first assembly.
    Compile = AddCommand("mnuCompile", QStringLiteral("&Assemble"), QKeySequence(Qt::Key_F4), this,
                         &RunCommands::mnuCompile_Click);
    Run = AddCommand("mnuRun", QStringLiteral("&Run"), QKeySequence(Qt::Key_F5), this,
                     &RunCommands::cmdRun_Click);
    SlowRun = AddCommand("mnuSlowRun", QStringLiteral("S&low Run"), QKeySequence(Qt::Key_F3), this,
                         &RunCommands::cmdSlowRun_Click);
    SingleStep = AddCommand("mnuSingleStep", QStringLiteral("&Single Step"),
                            QKeySequence(Qt::Key_F8), this, &RunCommands::cmdSingleStep_Click);
    Halt = AddCommand("mnuHalt", QStringLiteral("&Stop"), {}, this, &RunCommands::cmdHalt_Click);
    Reset =
        AddCommand("mnuReset", QStringLiteral("&Reset"), {}, this, &RunCommands::cmdReset_Click);
    for (QAction* off : {Run, SlowRun, SingleStep, Halt, Reset})
        off->setEnabled(false);

    cmdCompile = AddButton(buttonRow, "cmdCompile", QStringLiteral("&Assemble"), {8, 8, 89, 25},
                           Compile, false);
    // A connection of its own, since this click must also refresh the grid, which the handler of
    // the Compile action leaves out.
    connect(cmdCompile, &QPushButton::clicked, this, &RunCommands::cmdCompile_Click);
    // Each button starts 88 to the right of the last and is 89 wide, so neighbours overlap by one:
    // 8, 96, 184 and so on up to 448.
    cmdSingleStep = AddButton(buttonRow, "cmdSingleStep", QStringLiteral("&Single Step"),
                              {96, 8, 89, 25}, SingleStep);
    cmdRun = AddButton(buttonRow, "cmdRun", QStringLiteral("&Run"), {184, 8, 89, 25}, Run);
    cmdSlowRun =
        AddButton(buttonRow, "cmdSlowRun", QStringLiteral("S&low Run"), {272, 8, 89, 25}, SlowRun);
    // Stop and Reset use T and E as their Alt keys in the row, because S and R already belong to
    // Single Step and Run.
    cmdHalt = AddButton(buttonRow, "cmdHalt", QStringLiteral("S&top"), {360, 8, 89, 25}, Halt);
    cmdReset = AddButton(buttonRow, "cmdReset", QStringLiteral("R&eset"), {448, 8, 89, 25}, Reset);
}

void RunCommands::PlaceInMenus(WindowMenus& menus) {
    QMenu* menu = menus.AddMenu("mnuCPU", QStringLiteral("&CPU"));
    menu->addAction(Compile);
    menu->addSeparator();
    menu->addActions({Run, SlowRun, SingleStep});
    menu->addSeparator();
    menu->addActions({Halt, Reset});
}

void RunCommands::cmdCompile_Click() {
    Window.AssembleCode();
    // Must come after assembling, or the grid would show the memory as it was before.
    Window.RefreshRAMDisplay();
}
void RunCommands::mnuCompile_Click() {
    Window.AssembleCode();
}
void RunCommands::cmdSingleStep_Click() {
    Window.StepCode();
}
void RunCommands::cmdRun_Click() {
    Window.RunCode();
}
void RunCommands::cmdSlowRun_Click() {
    Window.SlowRunCode();
}
// During a run this is reached from inside the run loop, which hands events to Qt between
// instructions, so the loop is still on the call stack when StopCode is called.
void RunCommands::cmdHalt_Click() {
    Window.StopCode();
}
void RunCommands::cmdReset_Click() {
    Window.ResetCode();
}

} // namespace pelmora
