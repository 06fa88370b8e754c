// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"
#include "editor/core/RecentFiles.h"

class QMenu;

namespace pelmora {

class SourceFileCommands;
class Toolkit;

// File > Recent Files: the programs last opened or saved, kept in the
// settings store. A listed file that has gone is named in a message and
// leaves the list.
class RecentFileCommands final : public CommandGroup {
    Q_OBJECT
public:
    RecentFileCommands(SourceFileCommands& sourceFiles, WindowCommands& commands, Toolkit& toolkit,
                       QObject* parent);

    // Opens the file listed at index (from 0), after the save prompt.
    void OpenRecent(int index);

private:
    void Remember(const QString& path);
    void Rebuild();

    SourceFileCommands& Files;
    Toolkit& Tk;
    RecentFiles List;
    QMenu* Recent;
};

} // namespace pelmora
