// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/DialogFolder.h"

#include "ui/ProgramSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace pelmora {

namespace {

// Keeps one folder path in the settings store: RememberDialogFolder writes it and
// DialogStartFolder reads it back under the same group and key.
const QString Group = QStringLiteral("dialogs");
const QString Key = QStringLiteral("folder");

} // namespace

QString DialogStartFolder() {
    QSettings settings = ProgramSettings();
    settings.beginGroup(Group);
    const QString last = settings.value(Key).toString();
    // The stored folder may have been deleted or unmounted since, so it is checked on each call.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void RememberDialogFolder(const QString& chosenFile) {
    QSettings settings = ProgramSettings();
    settings.beginGroup(Group);
    // absolutePath leaves out the file name: /home/user/a.asm is stored as /home/user.
    settings.setValue(Key, QFileInfo(chosenFile).absolutePath());
}

} // namespace pelmora
