// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "timing/core/DiagramInks.h"
#include "timing/core/DiagramPicture.h"

#include <QImage>

class QPainter;

namespace pelmora {

// The picture drawn with QPainter, in the monospaced font it was measured
// in, from the painter's origin, on the inks' background.
void PaintDiagram(QPainter& painter, const DiagramPicture& picture, const DiagramInks& inks);

// The picture as an image scale times its size in pixels.
QImage DiagramImage(const DiagramPicture& picture, const DiagramInks& inks, qreal scale);

} // namespace pelmora
