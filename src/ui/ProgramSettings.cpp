// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ProgramSettings.h"

namespace pelmora {

// Builds a new QSettings on every call, returned directly because the class cannot be copied.
QSettings ProgramSettings() {
    return QSettings(QStringLiteral("Pelmora"), QStringLiteral("Pelmora"));
}

} // namespace pelmora
