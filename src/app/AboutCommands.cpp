// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AboutCommands.h"

#include "about/SplashWindow.h"
#include "app/MainWindow.h"

namespace pelmora {

// Puts a single About item straight on the menu bar, without a menu of its own; choosing it has
// the main window's splash window show the About box.
AboutCommands::AboutCommands(MainWindow& window) : CommandGroup(&window), Window(window) {
    About =
        AddCommand("mnuAbout", QStringLiteral("&About"), {}, this, &AboutCommands::mnuAbout_Click);
}

void AboutCommands::PlaceInMenus(WindowMenus& menus) {
    menus.AddToBar(About);
}

void AboutCommands::mnuAbout_Click() {
    Window.Splash().ShowAbout(&Window);
}

} // namespace pelmora
