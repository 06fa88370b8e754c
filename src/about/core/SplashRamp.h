// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace pelmora {

struct RampColour {
    std::uint8_t Red;
    std::uint8_t Green;
    std::uint8_t Blue;
    friend bool operator==(const RampColour&, const RampColour&) = default;
};

// One horizontal stripe of the splash background, from Top down Height units.
struct RampBand {
    int Top;
    int Height;
    RampColour Colour;
};

// Width of a stripe in the window's units.
inline constexpr int RampBandHeight = 10;

// The colour of the stripe that starts at y: yellow RGB(250, 250, 100) at the
// top, pale cream RGB(250, 250, 200) at the bottom of an innerHeight-tall area.
RampColour SplashRampColour(int y, int innerHeight);

// Stripes for y = 0, 10, 20, ... up to and including innerHeight; the last one
// may reach past the bottom, where painting clips it. Empty for a zero height.
std::vector<RampBand> SplashRampBands(int innerHeight);

} // namespace pelmora
