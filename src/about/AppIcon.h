// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace pelmora {

// The program's icon at every size it ships, from the built-in resources.
QIcon PelmoraIcon();

// Start-up, once a QApplication exists: every window and dialog carries the
// icon, and the desktop shell matches the windows to pelmora.desktop.
void InstallDesktopIdentity();

} // namespace pelmora
