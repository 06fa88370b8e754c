// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"
#include "assembler/AssemblyOptions.h"

class QAction;

namespace pelmora {

class MainWindow;

// CPU > Extended Syntax and CPU > Numbers Without a Suffix (Hexadecimal,
// Decimal): the assembler's language, remembered in the settings store,
// group "Syntax". Off, the classic syntax assembles as it always has.
class SyntaxCommands final : public CommandGroup {
    Q_OBJECT
public:
    SyntaxCommands(MainWindow& window, WindowCommands& commands);

    // What the next assembly reads.
    AssemblyOptions Options() const { return Chosen; }

    void mnuExtendedSyntax_Toggled(bool on);
    void SetRadix(int radix);

    // The options as the settings store has them (classic, radix 16 when
    // never set or damaged).
    static AssemblyOptions Load();
    static void Save(const AssemblyOptions& options);

private:
    void Apply();

    MainWindow& Window;
    AssemblyOptions Chosen;
    QAction* Hexadecimal;
    QAction* Decimal;
};

} // namespace pelmora
