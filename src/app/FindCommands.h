// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"

namespace pelmora {

class FindBar;
class MainWindow;

// Find and Replace at the end of the Edit menu: each opens the find bar
// under the source editor, Replace with its second row.
class FindCommands final : public CommandGroup {
    Q_OBJECT
public:
    explicit FindCommands(MainWindow& window, WindowCommands& commands);

    void mnuFind_Click();
    void mnuReplace_Click();

private:
    FindBar* Finder;
};

} // namespace pelmora
