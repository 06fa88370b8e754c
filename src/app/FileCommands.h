// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"

namespace pelmora {

class SourceFileCommands;

// The File menu: New, Open, Save, Save As and Exit.
class FileCommands final : public CommandGroup {
    Q_OBJECT
public:
    // Exit is the window's own.
    FileCommands(SourceFileCommands& sourceFiles, WindowCommands& commands, QObject* parent);

    void mnuNew_Click();
    void mnuOpen_Click();
    void mnuSave_Click();
    void mnuSaveAs_Click();

private:
    SourceFileCommands& Files;
};

} // namespace pelmora
