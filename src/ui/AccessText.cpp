// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AccessText.h"

#include "ui/core/AccessText.h"

namespace pelmora {

// Goes through a UTF-8 std::string, the form CaptionWithoutMarker works on, and back.
QString SpokenCaption(const QString& caption) {
    return QString::fromStdString(CaptionWithoutMarker(caption.toStdString()));
}

} // namespace pelmora
