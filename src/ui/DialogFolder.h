// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace pelmora {

// The folder a file dialog starts in: the one a file was last chosen in (kept
// in the settings store, group "dialogs"), or else the user's documents
// folder or home. Never the program's own folder, which once installed is a
// system folder no user file lives in.
QString DialogStartFolder();
// Remembers the folder of a file just chosen in a dialog.
void RememberDialogFolder(const QString& chosenFile);

} // namespace pelmora
