// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EditCommands.h"

#include "app/MainWindow.h"
#include "editor/SourceFileCommands.h"
#include "ui/ShortcutKeys.h"

#include <QAction>
#include <QMenu>

namespace pelmora {

EditCommands::EditCommands(MainWindow& window, WindowCommands& commands)
    : CommandGroup(commands, &window), Window(window) {
    QAction* cut = Handle(CommandId::Cut, this, &EditCommands::mnuCut_Click);
    QAction* copy = Handle(CommandId::Copy, this, &EditCommands::mnuCopy_Click);
    QAction* paste = Handle(CommandId::Paste, this, &EditCommands::mnuPaste_Click);
    QAction* selectAll = Handle(CommandId::SelectAll, this, &EditCommands::mnuSelectAll_Click);
    new ShortcutKeys(&window, {cut, copy, paste, selectAll}, this);
}

void EditCommands::mnuCut_Click() {
    Window.SourceFiles().Cut();
}
void EditCommands::mnuCopy_Click() {
    Window.SourceFiles().Copy();
}
void EditCommands::mnuPaste_Click() {
    Window.SourceFiles().Paste();
}
void EditCommands::mnuSelectAll_Click() {
    Window.SourceFiles().SelectAll();
}

} // namespace pelmora
