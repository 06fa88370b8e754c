// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/core/StepperDial.h"

#include <cmath>

namespace pelmora {

namespace {

// The half-step position of each coil pattern (A=1, B=2, C=4, D=8): one coil
// is a full-step position, two neighbours the half step between them.
constexpr int PhaseOf(std::uint8_t coils) {
    switch (coils & 0x0F) {
    case 0x1:
        return 0;
    case 0x3:
        return 1;
    case 0x2:
        return 2;
    case 0x6:
        return 3;
    case 0x4:
        return 4;
    case 0xC:
        return 5;
    case 0x8:
        return 6;
    case 0x9:
        return 7;
    default:
        return -1;
    }
}

} // namespace

void StepperDial::Seen(std::uint8_t coils) {
    Last = coils & 0x0F;
    const int phase = PhaseOf(Last);
    if (phase < 0)
        return;
    if (Phase >= 0) {
        const int move = (phase - Phase + 8) % 8;
        // 1 or 2 half steps either way; 4 is the opposite position, no way to
        // tell which way it went.
        if (move == 1 || move == 2)
            Position += move;
        else if (move == 6 || move == 7)
            Position -= 8 - move;
        else if (move == 4)
            return;
    }
    Phase = phase;
}

double StepperDial::Degrees() const {
    const double turns = std::fmod(static_cast<double>(Position) * DegreesPerHalfStep, 360.0);
    return turns < 0 ? turns + 360.0 : turns;
}

} // namespace pelmora
