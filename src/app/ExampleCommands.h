// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"

class QMenu;

namespace pelmora {

class SourceFileCommands;

// File > Examples: the example programs that come with Pelmora, each opened
// as a copy named Untitled, so that saving it never writes over the shipped
// file.
class ExampleCommands final : public CommandGroup {
    Q_OBJECT
public:
    // Fills the Examples menu afresh.
    ExampleCommands(SourceFileCommands& sourceFiles, WindowCommands& commands, QObject* parent);

    // The folder they are in: beside the installed program, or in the
    // sources when it runs from its build folder. Empty when none is found.
    static QString ExamplesFolder();

    // Opens a copy of the example, after the save prompt.
    void OpenExample(const QString& path);

private:
    SourceFileCommands& Files;
    QMenu* Examples;
};

} // namespace pelmora
