// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace pelmora {

struct FileDialogState;

// The folder a file dialog starts in: the one a file was last chosen in (kept
// in the settings store, group "dialogs"), or else the user's documents
// folder or home. Never the program's own folder, which once installed is a
// system folder no user file lives in.
QString DialogStartFolder();
// Remembers the folder of a file just chosen in a dialog.
void RememberDialogFolder(const QString& chosenFile);
// Readies a chooser for a file made from the program: it starts in the
// folder last used by any dialog and suggests the program's name with
// extension ("prog.hex" for prog.asm); with no program file (empty), no name.
void SuggestBesideProgram(FileDialogState& dialog, const QString& programFile,
                          const QString& extension);

} // namespace pelmora
