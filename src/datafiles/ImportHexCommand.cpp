// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles/ImportHexCommand.h"

#include "base/Hex.h"
#include "datafiles/core/IntelHex.h"
#include "files/FileRead.h"
#include "ui/DialogFolder.h"

#include <QFile>
#include <QFileInfo>

namespace pelmora {

namespace {

// Runs the import from chooser to message: the chosen file is read whole, its bytes go to
// LoadIntelHex, and the outcome becomes either one error box or a line of text for the caller. The
// steps form a single if/else chain, so at most one fault text is set. Loading is the last
// condition of that chain, which keeps memory untouched until the read has succeeded. An empty
// fault marks success.
QString Address(std::uint16_t address) {
    return QString::fromStdString(FormatHexLong(address)) + QLatin1Char('h');
}

} // namespace

bool ImportHexCommand(Toolkit& toolkit, FileDialogState& dialog, MachineState& machine,
                      QString* done) {
    dialog.Title = ImportHexTitle;
    dialog.Filters = HexFilters;
    if (!toolkit.ShowOpen(dialog))
        return false;
    const QString name = dialog.FileName;
    RememberDialogFolder(name);
    HexLoadSummary stored;
    const FileContents file = ReadWholeFile(QFile::encodeName(name).toStdString());
    QString fault;
    if (file.Error == ReadError::Missing) {
        fault = QStringLiteral("The file %1 does not exist. Please verify the path.").arg(name);
    } else if (const std::string refusal = ReadErrorMessage(name.toStdString(), file);
               !refusal.empty()) {
        fault = QString::fromStdString(refusal);
    } else if (file.Error != ReadError::None) {
        // Catches a read error for which ReadErrorMessage gave no text, so the load below sees
        // only bytes that were read without error.
        fault = QStringLiteral("The file %1 could not be read: %2.")
                    .arg(name, QString::fromStdString(file.Reason));
    } else if (const std::string bad = LoadIntelHex(file.Bytes, machine, stored); !bad.empty()) {
        fault = QStringLiteral("Nothing was loaded from %1.\n%2.")
                    .arg(name, QString::fromStdString(bad));
    }
    if (fault.isEmpty()) {
        // A file with no data bytes still counts as loaded; its summary has no address range to
        // show.
        if (done)
            *done = stored.Bytes == 0
                        ? QStringLiteral("Loaded no bytes from %1").arg(QFileInfo(name).fileName())
                        : QStringLiteral("Loaded %1 bytes at %2-%3")
                              .arg(stored.Bytes)
                              .arg(Address(stored.Low), Address(stored.High));
        return true;
    }
    toolkit.MessageBox(fault, MsgButtons::Ok, MsgIcon::Critical, ImportHexTitle);
    return false;
}

} // namespace pelmora
