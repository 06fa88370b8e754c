// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HelpCommands.h"

#include "about/HelpWindow.h"
#include "app/MainWindow.h"

#include <QMenu>

namespace pelmora {

HelpCommands::HelpCommands(MainWindow& window, WindowCommands& commands, Toolkit& toolkit)
    : CommandGroup(commands, &window), Window(window), Tk(toolkit) {
    Handle(CommandId::HelpContents, this, &HelpCommands::mnuHelpContents_Click);
}

void HelpCommands::mnuHelpContents_Click() {
    // Made on first use: most sessions never open the manual.
    if (!Help)
        Help = new HelpWindow(Tk, &Window);
    Help->ShowHelp();
}

} // namespace pelmora
