// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FindCommands.h"

#include "app/MainWindow.h"
#include "editor/FindBar.h"

#include <QAction>
#include <QMenu>

namespace pelmora {

FindCommands::FindCommands(MainWindow& window, WindowCommands& commands)
    : CommandGroup(commands, &window), Finder(new FindBar(window.Editor())) {
    Handle(CommandId::Find, this, &FindCommands::mnuFind_Click);
    Handle(CommandId::Replace, this, &FindCommands::mnuReplace_Click);
}

void FindCommands::mnuFind_Click() {
    Finder->OpenFind();
}

void FindCommands::mnuReplace_Click() {
    Finder->OpenReplace();
}

} // namespace pelmora
