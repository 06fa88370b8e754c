// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"

namespace pelmora {

class SplashWindow;

// About, an item of the menu bar itself: shows the About box.
class AboutCommands final : public CommandGroup {
    Q_OBJECT
public:
    // The About box stands over parent.
    AboutCommands(SplashWindow& splash, WindowCommands& commands, QWidget* parent);

    void mnuAbout_Click();

private:
    SplashWindow& Splash;
    QWidget* Parent;
};

} // namespace pelmora
