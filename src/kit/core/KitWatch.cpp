// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/core/KitWatch.h"

namespace pelmora {

// Sorts each OUT to the scope or the stepper dial by its port; a changed port or bit clears only
// the history that belonged to it.
void KitWatch::Follow(unsigned dacPort, unsigned stepperPort, unsigned stepperBit) {
    if (dacPort != DacPort)
        Scope.Clear();
    if (stepperPort != StepperPort || stepperBit != StepperBit)
        Stepper.Home();
    DacPort = dacPort;
    StepperPort = stepperPort;
    StepperBit = stepperBit;
}

void KitWatch::Accessed(bool isOut, std::uint8_t port, std::uint8_t value, std::int64_t now,
                        const Device*) {
    if (!isOut)
        return;
    if (port == DacPort)
        Scope.Add(now, value);
    // With StepperBit 4 a write of 35h arrives as 3.
    if (port == StepperPort)
        Stepper.Seen(static_cast<std::uint8_t>(value >> StepperBit));
}

} // namespace pelmora
