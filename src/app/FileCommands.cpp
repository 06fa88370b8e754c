// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FileCommands.h"

#include "editor/SourceFileCommands.h"

#include <QAction>
#include <QMenu>

namespace pelmora {

// Connects New, Open, Save and Save As to slots that pass straight on to SourceFileCommands. The
// group keeps a reference to that object and no document state of its own, so the object must
// outlive it.
FileCommands::FileCommands(SourceFileCommands& sourceFiles, WindowCommands& commands,
                           QObject* parent)
    : CommandGroup(commands, parent), Files(sourceFiles) {
    Handle(CommandId::New, this, &FileCommands::mnuNew_Click);
    Handle(CommandId::Open, this, &FileCommands::mnuOpen_Click);
    Handle(CommandId::Save, this, &FileCommands::mnuSave_Click);
    Handle(CommandId::SaveAs, this, &FileCommands::mnuSaveAs_Click);
}

void FileCommands::mnuNew_Click() {
    Files.New();
}
void FileCommands::mnuOpen_Click() {
    Files.Open();
}
void FileCommands::mnuSave_Click() {
    Files.Save();
}
void FileCommands::mnuSaveAs_Click() {
    Files.SaveAs();
}

} // namespace pelmora
