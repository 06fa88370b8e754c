// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunCommands.h"

#include "app/CommandButton.h"
#include "app/MainWindow.h"

#include <QAction>

namespace pelmora {

RunCommands::RunCommands(MainWindow& window, WindowCommands& commands, QWidget* buttonRow)
    : CommandGroup(commands, &window), Window(window) {
    QAction* compile = Handle(CommandId::Assemble, this, &RunCommands::mnuCompile_Click);
    QAction* run = Handle(CommandId::Run, this, &RunCommands::cmdRun_Click);
    QAction* slowRun = Handle(CommandId::SlowRun, this, &RunCommands::cmdSlowRun_Click);
    QAction* singleStep = Handle(CommandId::SingleStep, this, &RunCommands::cmdSingleStep_Click);
    QAction* halt = Handle(CommandId::Stop, this, &RunCommands::cmdHalt_Click);
    QAction* reset = Handle(CommandId::Reset, this, &RunCommands::cmdReset_Click);

    cmdCompile = AddButton(buttonRow, "cmdCompile", QStringLiteral("&Assemble"), {8, 8, 89, 25},
                           compile, false);
    connect(cmdCompile, &QPushButton::clicked, this, &RunCommands::cmdCompile_Click);
    cmdSingleStep = AddButton(buttonRow, "cmdSingleStep", QStringLiteral("&Single Step"),
                              {96, 8, 89, 25}, singleStep);
    cmdRun = AddButton(buttonRow, "cmdRun", QStringLiteral("&Run"), {184, 8, 89, 25}, run);
    cmdSlowRun =
        AddButton(buttonRow, "cmdSlowRun", QStringLiteral("S&low Run"), {272, 8, 89, 25}, slowRun);
    cmdHalt = AddButton(buttonRow, "cmdHalt", QStringLiteral("S&top"), {360, 8, 89, 25}, halt);
    cmdReset = AddButton(buttonRow, "cmdReset", QStringLiteral("R&eset"), {448, 8, 89, 25}, reset);
}

void RunCommands::cmdCompile_Click() {
    Window.AssembleCode();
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
void RunCommands::cmdHalt_Click() {
    Window.StopCode();
}
void RunCommands::cmdReset_Click() {
    Window.ResetCode();
}

} // namespace pelmora
