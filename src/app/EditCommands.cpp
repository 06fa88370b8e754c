// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EditCommands.h"

#include "editor/SourceFileCommands.h"
#include "ui/ShortcutKeys.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>

namespace pelmora {

// Routes the four edit commands to whatever has the keyboard focus. Each handler asks Focused
// anew, so no target is remembered between commands. A text field is tried first, then the source,
// and with neither the command does nothing.
EditCommands::EditCommands(SourceFileCommands& sourceFiles, QWidget& window,
                           WindowCommands& commands)
    : CommandGroup(commands, &window), Files(sourceFiles), Window(window) {
    QAction* cut = Handle(CommandId::Cut, this, &EditCommands::mnuCut_Click);
    QAction* copy = Handle(CommandId::Copy, this, &EditCommands::mnuCopy_Click);
    QAction* paste = Handle(CommandId::Paste, this, &EditCommands::mnuPaste_Click);
    QAction* selectAll = Handle(CommandId::SelectAll, this, &EditCommands::mnuSelectAll_Click);
    new ShortcutKeys(&window, {cut, copy, paste, selectAll}, this);
}

EditCommands::Target EditCommands::Focused() const {
    QWidget* focus = QApplication::focusWidget();
    // No widget may have the focus, or one in another window such as a dialog; the empty Target
    // then makes the handlers do nothing.
    if (!focus || !Window.isAncestorOf(focus))
        return {};
    // The field is returned with Source false, so a Target never names both.
    if (auto* field = qobject_cast<QLineEdit*>(focus))
        return {field, false};
    return {nullptr, Files.EditorHasFocus()};
}

void EditCommands::mnuCut_Click() {
    // t stays in scope in the else branch, so one look at the focus serves both tests.
    if (const Target t = Focused(); t.Field)
        t.Field->cut();
    else if (t.Source)
        Files.Cut();
}
void EditCommands::mnuCopy_Click() {
    if (const Target t = Focused(); t.Field)
        t.Field->copy();
    else if (t.Source)
        Files.Copy();
}
void EditCommands::mnuPaste_Click() {
    if (const Target t = Focused(); t.Field)
        t.Field->paste();
    else if (t.Source)
        Files.Paste();
}
void EditCommands::mnuSelectAll_Click() {
    if (const Target t = Focused(); t.Field)
        t.Field->selectAll();
    else if (t.Source)
        Files.SelectAll();
}

} // namespace pelmora
