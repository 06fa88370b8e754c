// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/core/ColourScheme.h"

#include <QColor>

class QPalette;
class QWidget;

namespace pelmora {

QColor ToQColor(Rgb colour);
Rgb ToRgb(const QColor& colour);

// The scheme that goes with a desktop palette: dark colours on a dark one.
ColourScheme SchemeForPalette(const QPalette& palette);
// The scheme for the application's palette now.
ColourScheme CurrentScheme();

// A text control's fixed background and text, in every state it is drawn in.
void SetFixedColours(QWidget& widget, Rgb background, Rgb text);
// The selection's colours: the scheme's own when it has them, else the
// desktop's; sameWhenInactive keeps them when the control loses the focus.
void SetSelectionColours(QWidget& widget, const ColourScheme& scheme, bool sameWhenInactive);

} // namespace pelmora
