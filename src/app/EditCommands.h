// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"

class QLineEdit;

namespace pelmora {

class SourceFileCommands;

// The Edit menu: Cut, Copy, Paste and Select All act on the text field that
// has the focus (a register box, the grid's byte editor, the find bar), on
// the source when the editor has it, and on nothing else: a key pressed on a
// button never cuts the program.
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
    // What the command acts on: one of the two, or neither.
    struct Target {
        QLineEdit* Field = nullptr;
        bool Source = false;
    };
    Target Focused() const;

    SourceFileCommands& Files;
    QWidget& Window;
};

} // namespace pelmora
