// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"
#include "kit/core/KitSettings.h"

#include <QString>

class QWidget;

namespace pelmora {

class KitWindow;
class SourceFileCommands;
class Toolkit;
struct MachineState;

// Tools > Kit, the Kit window; and the kit itself: the chips its settings
// attach, from the settings store (group "Kit", key "Kit", the .kit text)
// at start-up, and from the .kit file beside a program when the program is
// opened (NAME.kit beside NAME.asm). Save Beside the Program writes that
// file. A kit file that cannot be read, or that the machine refuses, is
// named in a message and changes nothing.
class KitCommands final : public CommandGroup {
    Q_OBJECT
public:
    KitCommands(MachineState& machine, SourceFileCommands& files, Toolkit& toolkit,
                WindowCommands& commands, QWidget* parent);

    void mnuKit_Click();

    static KitSettings LoadKit();
    static void SaveKit(const KitSettings& kit);
    // NAME.kit beside NAME.asm (or any other suffix; none: NAME.kit).
    static QString KitPathFor(const QString& programPath);

    const KitSettings& Kit() const { return Current; }
    KitWindow* Window() const { return Shown; }

private:
    void ProgramUsed(const QString& path);
    void Use(const KitSettings& kit);
    void SaveBeside(const KitSettings& kit);

    MachineState& Machine;
    SourceFileCommands& Files;
    Toolkit& Tk;
    QWidget* Parent;
    KitSettings Current;
    KitWindow* Shown = nullptr;
    QString LastProgram;
};

} // namespace pelmora
