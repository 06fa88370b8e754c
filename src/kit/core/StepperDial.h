// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The stepper motor on four port bits: where its rotor stands, from the
// sequence of coil patterns the program puts out. Wave drive (1 2 4 8),
// two-phase drive (3 6 C 9) and half steps (1 3 2 6 4 C 8 9) each move it
// by their step; a pattern that holds no position (0, two opposite coils)
// or a jump to the opposite position leaves it where it is. A full step
// is 1.8 degrees, as on the usual lab motor (200 steps a turn).

#include <cstdint>

namespace pelmora {

class StepperDial {
public:
    static constexpr double DegreesPerHalfStep = 0.9;

    // The coils (bits 0-3: A, B, C, D) now driven.
    void Seen(std::uint8_t coils);
    // Back to its start (a new program, a Reset of the kit).
    void Home() { *this = StepperDial{}; }

    // Half steps from the start, forward positive.
    long HalfSteps() const { return Position; }
    // The rotor's angle on the dial: 0 to under 360.
    double Degrees() const;
    std::uint8_t Coils() const { return Last; }

private:
    long Position = 0;
    int Phase = -1; // 0-7, the half-step position of the last pattern; -1 none yet
    std::uint8_t Last = 0;
};

} // namespace pelmora
