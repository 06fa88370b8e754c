// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Toolkit.h"

#include <string>

namespace pelmora {

// Export Listing: asks for a file with the toolkit's chooser and writes
// listing (CR LF text) to it through the one save routine; a failed write
// leaves the old file and is told. False when cancelled or not written.
bool ExportListingCommand(Toolkit& toolkit, FileDialogState& dialog, const std::string& listing);

} // namespace pelmora
