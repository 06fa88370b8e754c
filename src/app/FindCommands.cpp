// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FindCommands.h"

#include "editor/FindBar.h"
#include "editor/SourceEditor.h"

#include <QAction>
#include <QMenu>

namespace pelmora {

// Makes one find bar for the editor at construction and shares it between both commands, so Find
// and Replace open the same bar in two forms.
FindCommands::FindCommands(SourceEditor& editor, WindowCommands& commands, QObject* parent)
    : CommandGroup(commands, parent), Finder(new FindBar(editor)) {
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
