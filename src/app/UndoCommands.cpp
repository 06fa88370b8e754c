// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UndoCommands.h"

#include "app/AccessMenuBar.h"
#include "app/MainWindow.h"
#include "editor/SourceEditor.h"

#include <QAction>
#include <QMenu>

namespace pelmora {

// Ties two actions to the source editor's own undo history. The editor's signals switch them on
// and off, and the handlers only call back into the editor, so no history is kept here.
UndoCommands::UndoCommands(MainWindow& window) : CommandGroup(&window), Window(window) {
    Undo = AddCommand("mnuUndo", QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), this,
                      &UndoCommands::mnuUndo_Click);
    Redo = AddCommand("mnuRedo", QStringLiteral("&Redo"),
                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), this,
                      &UndoCommands::mnuRedo_Click);
    // setShortcuts replaces the whole list, so the first key is given again beside Ctrl+Y.
    Redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});

    SourceEditor& editor = window.Editor();
    // The signals report only later changes, so the state at the start is read from the document.
    Undo->setEnabled(editor.document()->isUndoAvailable());
    Redo->setEnabled(editor.document()->isRedoAvailable());
    connect(&editor, &QPlainTextEdit::undoAvailable, Undo, &QAction::setEnabled);
    connect(&editor, &QPlainTextEdit::redoAvailable, Redo, &QAction::setEnabled);
}

void UndoCommands::PlaceInMenus(WindowMenus& menus) {
    QMenu* edit = menus.Menu("mnuEdit");
    // In an empty menu value(0) is null, and inserting before null appends, so the order is still
    // Undo, Redo, separator.
    QAction* first = edit->actions().value(0);
    edit->insertActions(first, {Undo, Redo});
    edit->insertSeparator(first);
}

void UndoCommands::mnuUndo_Click() {
    Window.Editor().undo();
}

void UndoCommands::mnuRedo_Click() {
    Window.Editor().redo();
}

} // namespace pelmora
