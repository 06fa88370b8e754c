// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles/ExportListingCommand.h"

#include "ui/DialogFolder.h"
#include "ui/SaveFile.h"

#include <QFileInfo>
#include <algorithm>

namespace pelmora {

// Saves listing text to a file the user picks. Cancelling the chooser returns false without a
// message, while a failed write shows its reason and returns false. The success text goes to done
// only when the caller passed one.
bool ExportListingCommand(Toolkit& toolkit, FileDialogState& dialog, const std::string& listing,
                          QString* done) {
    dialog.Title = ExportListingTitle;
    dialog.Filters = ListingFilters;
    if (!toolkit.ShowSave(dialog))
        return false;
    const QString name = dialog.FileName;
    // Comes before the write, so the folder is remembered even if saving fails.
    RememberDialogFolder(name);
    const QString reason = SaveFileAtomically(
        name, QByteArray(listing.data(), static_cast<qsizetype>(listing.size())));
    if (reason.isEmpty()) {
        if (done) {
            // Counts line ends, so a last line without one is not included.
            const auto lines = std::count(listing.begin(), listing.end(), '\n');
            *done = QStringLiteral("Wrote %1 listing lines to %2")
                        .arg(lines)
                        .arg(QFileInfo(name).fileName());
        }
        return true;
    }
    toolkit.MessageBox(QStringLiteral("The file %1 could not be written: %2.").arg(name, reason),
                       MsgButtons::Ok, MsgIcon::Critical);
    return false;
}

} // namespace pelmora
