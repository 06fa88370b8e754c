// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"

namespace pelmora {

class MainWindow;

// About, an item of the menu bar itself: shows the About box.
class AboutCommands final : public CommandGroup {
    Q_OBJECT
public:
    AboutCommands(MainWindow& window, WindowCommands& commands);

    void mnuAbout_Click();

private:
    MainWindow& Window;
};

} // namespace pelmora
