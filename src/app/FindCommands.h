// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"

namespace pelmora {

class FindBar;
class SourceEditor;

// Find and Replace at the end of the Edit menu: each opens the find bar
// under the source editor, Replace with its second row.
class FindCommands final : public CommandGroup {
    Q_OBJECT
public:
    FindCommands(SourceEditor& editor, WindowCommands& commands, QObject* parent);

    void mnuFind_Click();
    void mnuReplace_Click();

private:
    FindBar* Finder;
};

} // namespace pelmora
