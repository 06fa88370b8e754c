// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunCommands.h"

#include "app/CommandButton.h"
#include "app/RunScreen.h"
#include "app/WindowRun.h"

namespace pelmora {

// Passes the run menu commands and the compile button on to the one WindowRun, which does the
// work. Run, Slow Run, Single Step and Reset go through Execute with a RunCommand value, while
// Assemble and Stop have calls of their own. No run state is kept here.
RunCommands::RunCommands(WindowRun& run, MachineDisplay& display, WindowCommands& commands,
                         CommandButton& compileButton, QObject* parent)
    : CommandGroup(commands, parent), Runs(run), Display(display) {
    Handle(CommandId::Assemble, this, &RunCommands::mnuCompile_Click);
    Handle(CommandId::Run, this, &RunCommands::cmdRun_Click);
    Handle(CommandId::SlowRun, this, &RunCommands::cmdSlowRun_Click);
    Handle(CommandId::SingleStep, this, &RunCommands::cmdSingleStep_Click);
    Handle(CommandId::Stop, this, &RunCommands::cmdHalt_Click);
    Handle(CommandId::Reset, this, &RunCommands::cmdReset_Click);
    // The button's click is connected directly, not through a command id, so it reaches its own
    // slot and not the menu item's.
    connect(&compileButton, &QPushButton::clicked, this, &RunCommands::cmdCompile_Click);
}

void RunCommands::cmdCompile_Click() {
    Runs.Assemble();
}
void RunCommands::mnuCompile_Click() {
    Runs.Assemble();
}
void RunCommands::cmdSingleStep_Click() {
    Runs.Execute({RunCommand::SingleStep});
}
void RunCommands::cmdRun_Click() {
    Runs.Execute({RunCommand::Run});
}
void RunCommands::cmdSlowRun_Click() {
    Runs.Execute({RunCommand::SlowRun});
}
void RunCommands::cmdHalt_Click() {
    Runs.Stop();
}
void RunCommands::cmdReset_Click() {
    Runs.Execute({RunCommand::Reset});
}

} // namespace pelmora
