// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HistoryCommands.h"

#include "app/WindowRun.h"

namespace pelmora {

// Connects the two backward commands to handlers that pass a RunCommand to the same Execute the
// debugger's stepping commands use; the group keeps no history itself.
HistoryCommands::HistoryCommands(WindowRun& run, WindowCommands& commands, QObject* parent)
    : CommandGroup(commands, parent), Runs(run) {
    Handle(CommandId::StepBack, this, &HistoryCommands::mnuStepBack_Click);
    Handle(CommandId::RunBack, this, &HistoryCommands::mnuRunBack_Click);
}

void HistoryCommands::mnuStepBack_Click() {
    Runs.Execute({RunCommand::StepBack});
}

void HistoryCommands::mnuRunBack_Click() {
    Runs.Execute({RunCommand::RunBack});
}

} // namespace pelmora
