// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles/ImportHexCommand.h"

#include "datafiles/core/IntelHex.h"
#include "files/FileRead.h"

#include <QFile>

namespace pelmora {

namespace {

// Reads a chosen file whole and passes its bytes to LoadIntelHex, folding every failure into one
// text that a single message box at the end shows.
const QString Title = QStringLiteral("Import Intel HEX");

} // namespace

bool ImportHexCommand(Toolkit& toolkit, FileDialogState& dialog, MachineState& machine) {
    if (!toolkit.ShowOpen(dialog))
        return false;
    const QString name = dialog.FileName;
    // encodeName gives the file system's own encoding of the name, while the message further down
    // takes it as UTF-8.
    const FileContents file = ReadWholeFile(QFile::encodeName(name).toStdString());
    QString fault;
    if (file.Error == ReadError::Missing) {
        fault = QStringLiteral("The file %1 does not exist. Please verify the path.").arg(name);
    } else if (const std::string refusal = ReadErrorMessage(name.toStdString(), file);
               !refusal.empty()) {
        fault = QString::fromStdString(refusal);
    } else if (file.Error != ReadError::None) {
        // Catches read errors for which ReadErrorMessage had no text, so the parser below runs
        // only on bytes that were read without error.
        fault = QStringLiteral("The file %1 could not be read: %2.")
                    .arg(name, QString::fromStdString(file.Reason));
    } else if (const std::string bad = LoadIntelHex(file.Bytes, machine); !bad.empty()) {
        fault = QStringLiteral("Nothing was loaded from %1.\n%2.")
                    .arg(name, QString::fromStdString(bad));
    }
    if (fault.isEmpty())
        return true;
    toolkit.MessageBox(fault, MsgButtons::Ok, MsgIcon::Critical, Title);
    return false;
}

} // namespace pelmora
