// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles/ExportListingCommand.h"

#include "ui/SaveFile.h"

namespace pelmora {

// Cancelling the chooser is silent; only a failed write brings a message.
bool ExportListingCommand(Toolkit& toolkit, FileDialogState& dialog, const std::string& listing) {
    if (!toolkit.ShowSave(dialog))
        return false;
    const QString name = dialog.FileName;
    const QString reason = SaveFileAtomically(
        name, QByteArray(listing.data(), static_cast<qsizetype>(listing.size())));
    // The save routine answers with the reason for a failure, so an empty text means the listing
    // was written.
    if (reason.isEmpty())
        return true;
    toolkit.MessageBox(QStringLiteral("The file %1 could not be written: %2.").arg(name, reason),
                       MsgButtons::Ok, MsgIcon::Critical);
    return false;
}

} // namespace pelmora
