// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"
#include "assembler/AssemblyOptions.h"

class QAction;

namespace pelmora {

class SourceEditor;
class WindowRun;

// CPU > Extended Syntax and CPU > Numbers Without a Suffix (Hexadecimal,
// Decimal): the assembler's language, remembered in the settings store,
// group "Syntax". Off, the classic syntax assembles as it always has.
class SyntaxCommands final : public CommandGroup {
    Q_OBJECT
public:
    // The choice goes to runs, which assembles, and to editor's colouring.
    SyntaxCommands(SourceEditor& editor, WindowRun& runs, WindowCommands& commands,
                   QObject* parent);

    AssemblyOptions Options() const { return Chosen; }

    void mnuExtendedSyntax_Toggled(bool on);
    void SetRadix(int radix);

    // The options as the settings store has them (classic, radix 16 when
    // never set or damaged).
    static AssemblyOptions Load();
    static void Save(const AssemblyOptions& options);

private:
    void Apply();

    SourceEditor& Editor;
    WindowRun& Runs;
    AssemblyOptions Chosen;
    QAction* Hexadecimal;
    QAction* Decimal;
};

} // namespace pelmora
