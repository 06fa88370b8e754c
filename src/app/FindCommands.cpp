// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FindCommands.h"

#include "app/AccessMenuBar.h"
#include "app/MainWindow.h"
#include "editor/FindBar.h"

#include <QAction>
#include <QMenu>

namespace pelmora {

// Opens one shared find bar in either of its two forms. The bar is built on the window's editor at
// construction, so the editor must exist by then.
FindCommands::FindCommands(MainWindow& window)
    : CommandGroup(&window), Finder(new FindBar(window.Editor())) {
    Find = AddCommand("mnuFind", QStringLiteral("&Find..."), QKeySequence(Qt::CTRL | Qt::Key_F),
                      this, &FindCommands::mnuFind_Click);
    Replace = AddCommand("mnuReplace", QStringLiteral("R&eplace..."),
                         QKeySequence(Qt::CTRL | Qt::Key_H), this, &FindCommands::mnuReplace_Click);
}

void FindCommands::PlaceInMenus(WindowMenus& menus) {
    // Found by name, so EditCommands must have placed its menu first.
    QMenu* edit = menus.Menu("mnuEdit");
    edit->addSeparator();
    edit->addActions({Find, Replace});
}

void FindCommands::mnuFind_Click() {
    Finder->OpenFind();
}

void FindCommands::mnuReplace_Click() {
    Finder->OpenReplace();
}

} // namespace pelmora
