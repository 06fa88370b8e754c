// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AboutCommands.h"

#include "about/SplashWindow.h"

namespace pelmora {

// Ties the About command to a click handler, which has the splash window show its About box over
// the widget kept in Parent.
AboutCommands::AboutCommands(SplashWindow& splash, WindowCommands& commands, QWidget* parent)
    : CommandGroup(commands, parent), Splash(splash), Parent(parent) {
    Handle(CommandId::About, this, &AboutCommands::mnuAbout_Click);
}

void AboutCommands::mnuAbout_Click() {
    Splash.ShowAbout(Parent);
}

} // namespace pelmora
