// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace pelmora {

// A caption as a screen reader should say it: "S&low Run" -> "Slow Run".
QString SpokenCaption(const QString& caption);

} // namespace pelmora
