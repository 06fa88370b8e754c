// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HelpCommands.h"

#include "about/HelpWindow.h"

#include <QMenu>

namespace pelmora {

HelpCommands::HelpCommands(Toolkit& toolkit, WindowCommands& commands, QWidget* parent)
    : CommandGroup(commands, parent), Parent(parent), Tk(toolkit) {
    Handle(CommandId::HelpContents, this, &HelpCommands::mnuHelpContents_Click);
}

void HelpCommands::mnuHelpContents_Click() {
    // Made on first use: most sessions never open the manual.
    if (!Help)
        Help = new HelpWindow(Tk, Parent);
    Help->ShowHelp();
}

} // namespace pelmora
