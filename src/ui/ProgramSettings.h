// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>

namespace pelmora {

// The program's settings file, ~/.config/Pelmora/Pelmora.conf; each part of
// the window keeps its values in a group of its own there.
QSettings ProgramSettings();

} // namespace pelmora
