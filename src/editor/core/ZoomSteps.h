// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace pelmora {

// The editor's zoom: a whole number of steps of one point each from the
// text's normal size (0). The range keeps the smallest size readable and
// the largest one line of a source still wide enough to read.
inline constexpr int MinZoomStep = -6;
inline constexpr int MaxZoomStep = 24;

int ClampZoomStep(int step);
double ZoomedPointSize(double normalPointSize, int step);

// Ctrl+wheel: a mouse notch is 120 eighths of a degree; a touchpad sends
// parts of one, which add up until they make whole steps.
class WheelSteps {
public:
    // The whole steps that the delta completes (negative: away from the user).
    int Add(int angleDelta);

private:
    int Rest = 0;
};

} // namespace pelmora
