// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "timing/core/DiagramPicture.h"
#include "ui/core/ColourScheme.h"

namespace pelmora {

// The diagram's colours on a light and on a dark background: texts at a
// contrast of 4.5:1 at least, the waves and the grid at 3:1.
struct DiagramInks {
    Rgb Background;
    Rgb Text;
    Rgb Grid;
    Rgb Wave;
    Rgb Value;
    Rgb Hatch;

    Rgb Of(Ink ink) const;
};

DiagramInks LightInks();
DiagramInks DarkInks();

} // namespace pelmora
