// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EditCommands.h"

#include "editor/SourceFileCommands.h"
#include "ui/ShortcutKeys.h"

#include <QAction>
#include <QMenu>

namespace pelmora {

EditCommands::EditCommands(SourceFileCommands& sourceFiles, QWidget& window,
                           WindowCommands& commands)
    : CommandGroup(commands, &window), Files(sourceFiles) {
    QAction* cut = Handle(CommandId::Cut, this, &EditCommands::mnuCut_Click);
    QAction* copy = Handle(CommandId::Copy, this, &EditCommands::mnuCopy_Click);
    QAction* paste = Handle(CommandId::Paste, this, &EditCommands::mnuPaste_Click);
    QAction* selectAll = Handle(CommandId::SelectAll, this, &EditCommands::mnuSelectAll_Click);
    new ShortcutKeys(&window, {cut, copy, paste, selectAll}, this);
}

void EditCommands::mnuCut_Click() {
    Files.Cut();
}
void EditCommands::mnuCopy_Click() {
    Files.Copy();
}
void EditCommands::mnuPaste_Click() {
    Files.Paste();
}
void EditCommands::mnuSelectAll_Click() {
    Files.SelectAll();
}

} // namespace pelmora
