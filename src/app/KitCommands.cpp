// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KitCommands.h"

#include "editor/SourceFileCommands.h"
#include "files/FileRead.h"
#include "kit/KitSettingsPage.h"
#include "kit/KitWindow.h"
#include "kit/core/KitPorts.h"
#include "processor/MachineState.h"
#include "ui/ProgramSettings.h"
#include "ui/SaveFile.h"
#include "ui/Toolkit.h"

#include <QDir>
#include <QFileInfo>

namespace pelmora {

namespace {

constexpr auto Group = "Kit";
constexpr auto Key = "Kit";

} // namespace

// AttachKit answers with the reason for a refusal, empty on success. After a refusal Current stays
// a default kit while the stored text is left alone, so a later start can try it again.
KitCommands::KitCommands(MachineState& machine, SourceFileCommands& files, Toolkit& toolkit,
                         WindowCommands& commands, QWidget* parent)
    : CommandGroup(commands, parent), Machine(machine), Files(files), Tk(toolkit), Parent(parent) {
    Handle(CommandId::Kit, this, &KitCommands::mnuKit_Click);
    connect(&Files, &SourceFileCommands::FileUsed, this, &KitCommands::ProgramUsed);
    // The kit of the last session, when the machine still takes it.
    if (const KitSettings kit = LoadKit(); AttachKit(kit, Machine).empty())
        Current = kit;
}

// A missing entry and a text that ParseKitFile rejects both end in a default kit, without a
// message.
KitSettings KitCommands::LoadKit() {
    QSettings settings = ProgramSettings();
    settings.beginGroup(QString::fromLatin1(Group));
    const QString text = settings.value(QString::fromLatin1(Key)).toString();
    if (text.isEmpty())
        return {};
    const auto parsed = ParseKitFile(text.toStdString());
    if (const auto* kit = std::get_if<KitSettings>(&parsed))
        return *kit;
    return {};
}

// Stores the same text a .kit file holds, which is why LoadKit can read it back with ParseKitFile.
void KitCommands::SaveKit(const KitSettings& kit) {
    QSettings settings = ProgramSettings();
    settings.beginGroup(QString::fromLatin1(Group));
    settings.setValue(QString::fromLatin1(Key), QString::fromStdString(KitFileText(kit)));
}

// Only the last suffix is replaced: demo.v2.asm gives demo.v2.kit in the same folder.
QString KitCommands::KitPathFor(const QString& programPath) {
    const QFileInfo program(programPath);
    return program.dir().filePath(program.completeBaseName() + QStringLiteral(".kit"));
}

void KitCommands::mnuKit_Click() {
    if (Shown == nullptr) {
        Shown = new KitWindow(Machine, Tk, Parent);
        Shown->SetKit(Current);
        connect(Shown, &KitWindow::KitApplied, this, [this](const KitSettings& kit) {
            Current = kit;
            SaveKit(kit);
        });
        connect(Shown, &KitWindow::SaveRequested, this, &KitCommands::SaveBeside);
    }
    Shown->show();
    Shown->raise();
    Shown->activateWindow();
}

// Expects a kit the machine has already taken: ProgramUsed calls it only after AttachKit succeeds,
// and nothing here attaches it.
void KitCommands::Use(const KitSettings& kit) {
    Current = kit;
    SaveKit(kit);
    if (Shown != nullptr)
        Shown->SetKit(kit);
}

void KitCommands::ProgramUsed(const QString& path) {
    // Saving the program again is no new program: its kit stays as it is.
    if (path == LastProgram)
        return;
    // Set before the kit is looked for, so a missing or refused kit is not tried again each time
    // the same program is saved. Opening A, B and then A again does read A's kit twice.
    LastProgram = path;
    const QString kitPath = KitPathFor(path);
    if (!QFileInfo::exists(kitPath))
        return;
    const QString name = QFileInfo(kitPath).fileName();
    const FileContents contents = ReadWholeFile(kitPath.toStdString());
    QString why;
    if (contents.Error != ReadError::None) {
        const std::string message = ReadErrorMessage(name.toStdString(), contents);
        // ReadErrorMessage may have no text for an error; the reason kept with the contents then
        // fills the message.
        why = message.empty() ? QStringLiteral("The kit file %1 cannot be read: %2")
                                    .arg(name, QString::fromStdString(contents.Reason))
                              : QString::fromStdString(message);
    } else {
        const auto parsed = ParseKitFile(contents.Bytes);
        if (const auto* error = std::get_if<KitFileError>(&parsed)) {
            why = QStringLiteral("The kit file %1 was not loaded: %2")
                      .arg(name, QString::fromStdString(error->Message));
        } else {
            // Refers into parsed, so it is valid only within this branch; Use copies it into
            // Current.
            const KitSettings& kit = std::get<KitSettings>(parsed);
            if (const std::string refused = AttachKit(kit, Machine); !refused.empty()) {
                why = QStringLiteral("The kit file %1 was not loaded: %2")
                          .arg(name, QString::fromStdString(refused));
            } else {
                Use(kit);
                return;
            }
        }
    }
    // Reached only on failure, with why filled by one of the three branches; success has returned
    // above.
    Tk.MessageBox(why, MsgButtons::Ok, MsgIcon::Exclamation);
}

// Writes the kit handed over by the window, not Current, and needs a named program to derive the
// path from.
void KitCommands::SaveBeside(const KitSettings& kit) {
    const QString program = Files.CurrentFileName();
    if (program.isEmpty() || program == SourceFileCommands::Untitled) {
        Tk.MessageBox(QStringLiteral("Save the program first: its kit file goes beside it."),
                      MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    const QString path = KitPathFor(program);
    if (const QString fault = SaveFileAtomically(path, QByteArray::fromStdString(KitFileText(kit)));
        !fault.isEmpty()) {
        Tk.MessageBox(fault, MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    // A later FileUsed for this path now returns early in ProgramUsed instead of loading the file
    // just written.
    LastProgram = program;
    if (Shown != nullptr)
        Shown->Settings->ShowNote(QStringLiteral("Saved as %1.").arg(QFileInfo(path).fileName()));
}

} // namespace pelmora
