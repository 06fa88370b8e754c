#include "ui/AccessText.h"

#include "ui/core/AccessText.h"

namespace pelmora {

QString SpokenCaption(const QString& caption) {
    return QString::fromStdString(CaptionWithoutMarker(caption.toStdString()));
}

} // namespace pelmora
