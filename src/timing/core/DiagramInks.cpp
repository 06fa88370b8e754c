// SPDX-License-Identifier: GPL-3.0-or-later
#include "timing/core/DiagramInks.h"

namespace pelmora {

// Supplies the diagram's light and dark colours and turns the role a shape carries into one of
// them, so a layout holds no colours of its own.
Rgb DiagramInks::Of(Ink ink) const {
    switch (ink) {
    case Ink::Text:
        return Text;
    case Ink::Grid:
        return Grid;
    case Ink::Wave:
        return Wave;
    case Ink::Value:
        return Value;
    case Ink::Hatch:
        return Hatch;
    }
    // An ink without a case is drawn as text; leaving out a default label lets compilers warn of
    // it.
    return Text;
}

DiagramInks LightInks() {
    // Black on white, as a datasheet prints; the waves in a dark blue.
    return {.Background = {255, 255, 255},
            .Text = {0, 0, 0},
            .Grid = {140, 140, 140},
            .Wave = {16, 52, 140},
            .Value = {0, 0, 0},
            .Hatch = {120, 120, 120}};
}

DiagramInks DarkInks() {
    // Designated initialisers must follow the order of the fields in DiagramInks.
    return {.Background = {30, 30, 30},
            .Text = {232, 232, 232},
            .Grid = {128, 128, 128},
            .Wave = {140, 184, 255},
            .Value = {255, 255, 255},
            .Hatch = {150, 150, 150}};
}

} // namespace pelmora
