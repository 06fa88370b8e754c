// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "processor/MachineState.h"
#include "ui/Toolkit.h"

namespace pelmora {

// Import Intel HEX: asks for a file with the toolkit's chooser and loads it
// into memory, all or nothing. A missing file, one that is no regular file or
// too large, one that cannot be read, and the first faulty record (by line)
// are told and store nothing. A cancelled chooser does nothing. Returns true
// when memory was loaded, so that the window redraws its grid; done then
// says what was loaded ("Loaded 64 bytes at 9000h-903Fh").
bool ImportHexCommand(Toolkit& toolkit, FileDialogState& dialog, MachineState& machine,
                      QString* done = nullptr);

// The choosers' titles and filters, for Import and Export Intel HEX.
inline const QString ImportHexTitle = QStringLiteral("Import Intel HEX");
inline const QString ExportHexTitle = QStringLiteral("Export Intel HEX");
inline const QStringList HexFilters = {QStringLiteral("Intel HEX (*.hex *.ihx)"),
                                       QStringLiteral("All files (*)")};
inline const QString HexExtension = QStringLiteral("hex");

} // namespace pelmora
