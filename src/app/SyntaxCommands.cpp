// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SyntaxCommands.h"

#include "app/WindowRun.h"
#include "editor/SourceEditor.h"
#include "ui/ProgramSettings.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace pelmora {

namespace {

// Keeps one set of assembly options, Chosen, in step with the settings store, the radix menu
// items, the run object and the editor's colouring. The constructor loads the stored options,
// builds the radix submenu and applies them once. After that a toggle or a radix choice changes
// one field, saves the whole set and calls Apply, which hands it on.
constexpr auto Group = "Syntax";
constexpr auto ExtendedKey = "Extended";
constexpr auto RadixKey = "Radix";

} // namespace

SyntaxCommands::SyntaxCommands(SourceEditor& editor, WindowRun& runs, WindowCommands& commands,
                               QObject* parent)
    : CommandGroup(commands, parent), Editor(editor), Runs(runs), Chosen(Load()) {
    QMenu* radix = commands.Submenu(CommandId::Radix);
    auto* choice = new QActionGroup(this);
    Hexadecimal = radix->addAction(QStringLiteral("&Hexadecimal"));
    Hexadecimal->setObjectName(QStringLiteral("mnuRadix16"));
    Decimal = radix->addAction(QStringLiteral("&Decimal"));
    Decimal->setObjectName(QStringLiteral("mnuRadix10"));
    for (QAction* item : {Hexadecimal, Decimal}) {
        item->setCheckable(true);
        choice->addAction(item);
    }
    // Connected to triggered, not toggled: the setChecked calls in Apply emit only toggled, so
    // they do not lead back into SetRadix.
    connect(Hexadecimal, &QAction::triggered, this, [this] { SetRadix(16); });
    connect(Decimal, &QAction::triggered, this, [this] { SetRadix(10); });

    QAction* extended = commands.Action(CommandId::ExtendedSyntax);
    // Set before the connection below, so showing the loaded value does not run the handler and
    // save it again.
    extended->setChecked(Chosen.Syntax == AssemblySyntax::Extended);
    connect(extended, &QAction::toggled, this, &SyntaxCommands::mnuExtendedSyntax_Toggled);
    Apply();
}

AssemblyOptions SyntaxCommands::Load() {
    QSettings settings = ProgramSettings();
    settings.beginGroup(QString::fromLatin1(Group));
    AssemblyOptions options;
    if (settings.value(QString::fromLatin1(ExtendedKey), false).toBool())
        options.Syntax = AssemblySyntax::Extended;
    // Only a stored 10 changes the default; 8, or text that toInt turns into 0, is passed over.
    if (settings.value(QString::fromLatin1(RadixKey), 16).toInt() == 10)
        options.Radix = 10;
    return options;
}

void SyntaxCommands::Save(const AssemblyOptions& options) {
    QSettings settings = ProgramSettings();
    settings.beginGroup(QString::fromLatin1(Group));
    settings.setValue(QString::fromLatin1(ExtendedKey), options.Syntax == AssemblySyntax::Extended);
    settings.setValue(QString::fromLatin1(RadixKey), options.Radix);
}

void SyntaxCommands::mnuExtendedSyntax_Toggled(bool on) {
    Chosen.Syntax = on ? AssemblySyntax::Extended : AssemblySyntax::Classic;
    Save(Chosen);
    Apply();
}

void SyntaxCommands::SetRadix(int radix) {
    // Anything but 10 becomes 16, so Apply always finds exactly one of the two items to check.
    Chosen.Radix = radix == 10 ? 10 : 16;
    Save(Chosen);
    Apply();
}

// The next assembly reads the new choice; the colouring follows at once.
void SyntaxCommands::Apply() {
    const bool extended = Chosen.Syntax == AssemblySyntax::Extended;
    Hexadecimal->setChecked(Chosen.Radix == 16);
    Decimal->setChecked(Chosen.Radix == 10);
    Runs.SetAssemblyOptions(Chosen);
    Editor.SetExtendedSyntax(extended);
    Commands.Update([extended](WindowState& s) { s.ExtendedSyntax = extended; });
}

} // namespace pelmora
