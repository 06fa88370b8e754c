// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EditCommands.h"

#include "app/MainWindow.h"
#include "editor/SourceFileCommands.h"
#include "ui/ShortcutKeys.h"

#include <QAction>
#include <QMenu>

namespace pelmora {

// Offers the clipboard commands and Select All as actions that pass straight to the window's
// SourceFiles object. The group keeps no editing state of its own. The constructor makes the
// actions, and PlaceInMenus later creates the Edit menu for them.
EditCommands::EditCommands(MainWindow& window) : CommandGroup(&window), Window(window) {
    Cut = AddCommand("mnuCut", QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X), this,
                     &EditCommands::mnuCut_Click);
    Copy = AddCommand("mnuCopy", QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), this,
                      &EditCommands::mnuCopy_Click);
    Paste = AddCommand("mnuPaste", QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
                       this, &EditCommands::mnuPaste_Click);
    SelectAll =
        AddCommand("mnuSelectAll", QStringLiteral("&Select All"),
                   QKeySequence(Qt::CTRL | Qt::Key_A), this, &EditCommands::mnuSelectAll_Click);
    // Made last because it takes the finished actions; this group is its parent and so deletes it.
    new ShortcutKeys(&window, {Cut, Copy, Paste, SelectAll}, this);
}

void EditCommands::PlaceInMenus(WindowMenus& menus) {
    // FindCommands looks this menu up by the name mnuEdit, so this must run before that group
    // places its items.
    QMenu* menu = menus.AddMenu("mnuEdit", QStringLiteral("&Edit"));
    menu->addActions({Cut, Copy, Paste});
    menu->addSeparator();
    menu->addAction(SelectAll);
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
