// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FileCommands.h"

#include "app/MainWindow.h"
#include "editor/SourceFileCommands.h"

#include <QAction>
#include <QMenu>

namespace pelmora {

FileCommands::FileCommands(MainWindow& window, WindowCommands& commands)
    : CommandGroup(commands, &window), Window(window) {
    Handle(CommandId::New, this, &FileCommands::mnuNew_Click);
    Handle(CommandId::Open, this, &FileCommands::mnuOpen_Click);
    Handle(CommandId::Save, this, &FileCommands::mnuSave_Click);
    Handle(CommandId::SaveAs, this, &FileCommands::mnuSaveAs_Click);
    Handle(CommandId::Exit, &window, &MainWindow::mnuExit_Click);
}

void FileCommands::mnuNew_Click() {
    Window.SourceFiles().New();
}
void FileCommands::mnuOpen_Click() {
    Window.SourceFiles().Open();
}
void FileCommands::mnuSave_Click() {
    Window.SourceFiles().Save();
}
void FileCommands::mnuSaveAs_Click() {
    Window.SourceFiles().SaveAs();
}

} // namespace pelmora
