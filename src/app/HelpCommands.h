// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"

namespace pelmora {

class HelpWindow;
class Toolkit;

// The Help menu: Pelmora Help (F1), the manual in a window of its own.
class HelpCommands final : public CommandGroup {
    Q_OBJECT
public:
    // The manual's window stands beside parent.
    HelpCommands(Toolkit& toolkit, WindowCommands& commands, QWidget* parent);

    void mnuHelpContents_Click();

private:
    QWidget* Parent;
    Toolkit& Tk;
    HelpWindow* Help = nullptr;
};

} // namespace pelmora
