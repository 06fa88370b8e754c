// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Toolkit.h"

#include <string>

namespace pelmora {

// Export Listing: asks for a file with the toolkit's chooser (its own title
// and filters) and writes listing (CR LF text) to it through the one save
// routine; a failed write leaves the old file and is told. False when
// cancelled or not written; on success done says what was written.
bool ExportListingCommand(Toolkit& toolkit, FileDialogState& dialog, const std::string& listing,
                          QString* done = nullptr);

// The chooser's title, filters and default extension.
inline const QString ExportListingTitle = QStringLiteral("Export Listing");
inline const QStringList ListingFilters = {QStringLiteral("Listings (*.lst *.txt)"),
                                           QStringLiteral("All files (*)")};
inline const QString ListingExtension = QStringLiteral("lst");

} // namespace pelmora
