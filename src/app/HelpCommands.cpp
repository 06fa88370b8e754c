// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HelpCommands.h"

#include "about/HelpWindow.h"
#include "app/MainWindow.h"

#include <QMenu>

namespace pelmora {

// Shows the manual from a menu item or its key. The toolkit is only kept here until the help
// window is made.
HelpCommands::HelpCommands(MainWindow& window, Toolkit& toolkit)
    : CommandGroup(&window), Window(window), Tk(toolkit) {
    Contents = AddCommand("mnuHelpContents", QStringLiteral("Pelmora &Help"),
                          QKeySequence(Qt::Key_F1), this, &HelpCommands::mnuHelpContents_Click);
}

void HelpCommands::PlaceInMenus(WindowMenus& menus) {
    menus.AddMenu("mnuHelp", QStringLiteral("&Help"))->addAction(Contents);
}

void HelpCommands::mnuHelpContents_Click() {
    // Made on first use: most sessions never open the manual.
    if (!Help)
        Help = new HelpWindow(Tk, &Window);
    // Later calls reach the same window, because Help keeps the pointer.
    Help->ShowHelp();
}

} // namespace pelmora
