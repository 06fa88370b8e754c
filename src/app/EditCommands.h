// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"

namespace pelmora {

class SourceFileCommands;

// The Edit menu: Cut, Copy, Paste and Select All, always on the source,
// whichever control has the focus; their keys reach them from every
// control of the window.
class EditCommands final : public CommandGroup {
    Q_OBJECT
public:
    // The keys reach the commands from every control of window.
    EditCommands(SourceFileCommands& sourceFiles, QWidget& window, WindowCommands& commands);

    void mnuCut_Click();
    void mnuCopy_Click();
    void mnuPaste_Click();
    void mnuSelectAll_Click();

private:
    SourceFileCommands& Files;
};

} // namespace pelmora
