// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/ZoomSteps.h"

#include <algorithm>

namespace pelmora {

namespace {

constexpr int Notch = 120;

} // namespace

int ClampZoomStep(int step) {
    return std::clamp(step, MinZoomStep, MaxZoomStep);
}

double ZoomedPointSize(double normalPointSize, int step) {
    return normalPointSize + ClampZoomStep(step);
}

int WheelSteps::Add(int angleDelta) {
    // A turn the other way starts afresh, so a half notch back never
    // swallows the next whole one.
    if ((Rest > 0 && angleDelta < 0) || (Rest < 0 && angleDelta > 0))
        Rest = 0;
    Rest += angleDelta;
    const int steps = Rest / Notch;
    Rest -= steps * Notch;
    return steps;
}

} // namespace pelmora
