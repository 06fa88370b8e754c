// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Theme.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace pelmora {

// Links the toolkit-free colour schemes to Qt. A palette is reduced to its window and window text
// colours, which decide between the light and the dark scheme; the chosen colours are then written
// back into the palettes of single widgets. Each setter starts from the widget's current palette,
// so roles it does not touch keep their values and the setters can be combined.
QColor ToQColor(Rgb colour) {
    return {colour.R, colour.G, colour.B};
}

// Alpha is dropped, and a colour held in another model such as HSV is converted first.
Rgb ToRgb(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return {static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
            static_cast<std::uint8_t>(rgb.blue())};
}

ColourScheme SchemeForPalette(const QPalette& palette) {
    return SchemeFor(IsDarkPalette(ToRgb(palette.color(QPalette::Active, QPalette::Window)),
                                   ToRgb(palette.color(QPalette::Active, QPalette::WindowText))));
}

ColourScheme CurrentScheme() {
    return SchemeForPalette(QApplication::palette());
}

void SetFixedColours(QWidget& widget, Rgb background, Rgb text) {
    QPalette colours = widget.palette();
    // The Disabled group is left as it was.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Base, ToQColor(background));
        colours.setColor(group, QPalette::Text, ToQColor(text));
    }
    widget.setPalette(colours);
}

void SetSelectionColours(QWidget& widget, const ColourScheme& scheme, bool sameWhenInactive) {
    QPalette colours = widget.palette();
    // The fallback is taken from the application, not from the widget, whose palette may still
    // hold the selection colours of an earlier scheme.
    const QPalette desktop = QApplication::palette(&widget);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        // With sameWhenInactive the Inactive group is filled from the desktop's Active colours, so
        // the selection does not fade when the focus leaves.
        const auto from = sameWhenInactive ? QPalette::Active : group;
        colours.setColor(group, QPalette::Highlight,
                         scheme.SelectionBackground ? ToQColor(*scheme.SelectionBackground)
                                                    : desktop.color(from, QPalette::Highlight));
        colours.setColor(group, QPalette::HighlightedText,
                         scheme.SelectionText ? ToQColor(*scheme.SelectionText)
                                              : desktop.color(from, QPalette::HighlightedText));
    }
    widget.setPalette(colours);
}

} // namespace pelmora
