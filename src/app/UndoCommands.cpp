// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UndoCommands.h"

#include "editor/SourceEditor.h"

#include <QAction>
#include <QMenu>

namespace pelmora {

// Passes Undo and Redo on to the editor and mirrors the availability of both from its document
// into the window state, which decides whether the commands are enabled.
UndoCommands::UndoCommands(SourceEditor& editor, WindowCommands& commands, QObject* parent)
    : CommandGroup(commands, parent), Editor(editor) {
    Handle(CommandId::Undo, this, &UndoCommands::mnuUndo_Click);
    Handle(CommandId::Redo, this, &UndoCommands::mnuRedo_Click);

    const auto follow = [this, &editor] {
        Commands.Update([&editor](WindowState& s) {
            s.UndoAvailable = editor.document()->isUndoAvailable();
            s.RedoAvailable = editor.document()->isRedoAvailable();
        });
    };
    // Sets the starting state, as the signals below report later changes only. Either signal reads
    // both flags again.
    follow();
    connect(&editor, &QPlainTextEdit::undoAvailable, this, follow);
    connect(&editor, &QPlainTextEdit::redoAvailable, this, follow);
}

void UndoCommands::mnuUndo_Click() {
    Editor.undo();
}

void UndoCommands::mnuRedo_Click() {
    Editor.redo();
}

} // namespace pelmora
