// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "processor/MachineState.h"
#include "ui/Toolkit.h"

namespace pelmora {

// The Memory menu's Load Data File command: asks for a file with the
// window's file dialog and loads it into memory, reporting a missing file,
// one that is no regular file or too large, or a file it could not read. A
// cancelled dialog does nothing. Returns true when memory changed, so that
// the window redraws its grid (also after a load that failed part way,
// since the bytes stored before stay).
bool LoadDataFileCommand(Toolkit& toolkit, FileDialogState& dialog, MachineState& machine);

} // namespace pelmora
