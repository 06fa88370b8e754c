// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/DialogFolder.h"

#include "ui/ProgramSettings.h"
#include "ui/Toolkit.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace pelmora {

namespace {

// Keeps one remembered folder in the program's settings and derives from it where a file chooser
// opens. RememberDialogFolder writes the entry, DialogStartFolder reads it back and checks it, and
// SuggestBesideProgram builds a start folder and a file name on that answer.
const QString Group = QStringLiteral("dialogs");
const QString Key = QStringLiteral("folder");

} // namespace

QString DialogStartFolder() {
    QSettings settings = ProgramSettings();
    settings.beginGroup(Group);
    QString last = settings.value(Key).toString();
    // A remembered folder that has since been deleted fails isDir, so the next choice is tried.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void SuggestBesideProgram(FileDialogState& dialog, const QString& programFile,
                          const QString& extension) {
    const QString folder = DialogStartFolder();
    dialog.InitialFolder = folder;
    // Only the last extension is dropped: "a.b.asm" with "hex" suggests "a.b.hex".
    const QString base = QFileInfo(programFile).completeBaseName();
    dialog.FileName = programFile.isEmpty() || base.isEmpty()
                          ? QString()
                          : QDir(folder).filePath(base + QLatin1Char('.') + extension);
}

void RememberDialogFolder(const QString& chosenFile) {
    QSettings settings = ProgramSettings();
    settings.beginGroup(Group);
    settings.setValue(Key, QFileInfo(chosenFile).absolutePath());
}

} // namespace pelmora
