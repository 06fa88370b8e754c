// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UndoCommands.h"

#include "app/MainWindow.h"
#include "editor/SourceEditor.h"

#include <QAction>
#include <QMenu>

namespace pelmora {

UndoCommands::UndoCommands(MainWindow& window, WindowCommands& commands)
    : CommandGroup(commands, &window), Window(window) {
    Handle(CommandId::Undo, this, &UndoCommands::mnuUndo_Click);
    Handle(CommandId::Redo, this, &UndoCommands::mnuRedo_Click);

    SourceEditor& editor = window.Editor();
    const auto follow = [this, &editor] {
        Commands.Update([&editor](WindowState& s) {
            s.UndoAvailable = editor.document()->isUndoAvailable();
            s.RedoAvailable = editor.document()->isRedoAvailable();
        });
    };
    follow();
    connect(&editor, &QPlainTextEdit::undoAvailable, this, follow);
    connect(&editor, &QPlainTextEdit::redoAvailable, this, follow);
}

void UndoCommands::mnuUndo_Click() {
    Window.Editor().undo();
}

void UndoCommands::mnuRedo_Click() {
    Window.Editor().redo();
}

} // namespace pelmora
