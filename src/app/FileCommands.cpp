// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FileCommands.h"

#include "app/MainWindow.h"
#include "editor/SourceFileCommands.h"

#include <QAction>
#include <QMenu>

namespace pelmora {

// Offers the commands that create, open and save the source, each passed on to the window's
// SourceFiles object, and Exit, which goes to the window itself. The actions exist from
// construction on; PlaceInMenus creates the File menu and must run before ExampleCommands adds its
// submenu there.
FileCommands::FileCommands(MainWindow& window) : CommandGroup(&window), Window(window) {
    New = AddCommand("mnuNew", QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N), this,
                     &FileCommands::mnuNew_Click);
    Open = AddCommand("mnuOpen", QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O),
                      this, &FileCommands::mnuOpen_Click);
    Save = AddCommand("mnuSave", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S), this,
                      &FileCommands::mnuSave_Click);
    // The empty key sequence leaves the command without a shortcut.
    SaveAs = AddCommand("mnuSaveAs", QStringLiteral("Save &As..."), {}, this,
                        &FileCommands::mnuSaveAs_Click);
    Exit = AddCommand("mnuExit", QStringLiteral("Exit"), {}, &window, &MainWindow::mnuExit_Click);
}

void FileCommands::PlaceInMenus(WindowMenus& menus) {
    QMenu* menu = menus.AddMenu("mnuFile", QStringLiteral("&File"));
    menu->addAction(New);
    menu->addSeparator();
    menu->addActions({Open, Save, SaveAs});
    // ExampleCommands finds this separator through PartBefore and inserts above it, so Exit stays
    // in a section of its own.
    menu->addSeparator();
    menu->addAction(Exit);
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
