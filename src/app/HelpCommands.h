// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"

namespace pelmora {

class HelpWindow;
class MainWindow;
class Toolkit;

// The Help menu: Pelmora Help (F1), the manual in a window of its own.
class HelpCommands final : public CommandGroup {
    Q_OBJECT
public:
    HelpCommands(MainWindow& window, WindowCommands& commands, Toolkit& toolkit);

    void mnuHelpContents_Click();

private:
    MainWindow& Window;
    Toolkit& Tk;
    HelpWindow* Help = nullptr;
};

} // namespace pelmora
