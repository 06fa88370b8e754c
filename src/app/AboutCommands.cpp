// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AboutCommands.h"

#include "about/SplashWindow.h"
#include "app/MainWindow.h"

namespace pelmora {

AboutCommands::AboutCommands(MainWindow& window, WindowCommands& commands)
    : CommandGroup(commands, &window), Window(window) {
    Handle(CommandId::About, this, &AboutCommands::mnuAbout_Click);
}

void AboutCommands::mnuAbout_Click() {
    Window.Splash().ShowAbout(&Window);
}

} // namespace pelmora
