// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/core/SplashRamp.h"

#include <cmath>

namespace pelmora {

RampColour SplashRampColour(int y, int innerHeight) {
    if (innerHeight <= 0)
        return {250, 250, 100};
    // Blue rises linearly from 100 to 200: y = 130 in a height of 260 gives 150.
    const double blue = 100.0 + 100.0 * static_cast<double>(y) / innerHeight;
    const long rounded = std::lround(blue);
    // Matters only for y outside the area: y = 300 in a height of 100 gives 400, which becomes
    // 255.
    const long clamped = rounded < 0 ? 0 : (rounded > 255 ? 255 : rounded);
    return {250, 250, static_cast<std::uint8_t>(clamped)};
}

std::vector<RampBand> SplashRampBands(int innerHeight) {
    std::vector<RampBand> bands;
    if (innerHeight <= 0)
        return bands;
    // A height of 25 needs 25 / 10 + 1 = 3 bands, at 0, 10 and 20.
    bands.reserve(static_cast<std::size_t>(innerHeight / RampBandHeight + 1));
    for (int y = 0; y <= innerHeight; y += RampBandHeight)
        bands.push_back({y, RampBandHeight, SplashRampColour(y, innerHeight)});
    return bands;
}

} // namespace pelmora
