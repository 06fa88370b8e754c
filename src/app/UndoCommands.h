// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"

namespace pelmora {

class SourceEditor;

// Undo and Redo at the top of the Edit menu, on the source. Each is on
// while the editor has an edit to take back or to do again. In the editor
// the keys are the editor's own (one press, one step); from the window's
// other controls that keep no undo of their own they reach these commands.
class UndoCommands final : public CommandGroup {
    Q_OBJECT
public:
    UndoCommands(SourceEditor& editor, WindowCommands& commands, QObject* parent);

    void mnuUndo_Click();
    void mnuRedo_Click();

private:
    SourceEditor& Editor;
};

} // namespace pelmora
