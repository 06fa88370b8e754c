// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the Kit window must see of every OUT, not just of the state at its
// refreshes: the DAC's writes for the scope, the coil patterns for the
// stepper motor. Set as the machine's port watch while the window is
// shown; the watch is no part of the machine's state, so Step Back leaves
// the trace and the dial as they were seen.

#include "devices/AttachedDevices.h"
#include "kit/core/ScopeTrace.h"
#include "kit/core/StepperDial.h"

#include <cstdint>

namespace pelmora {

class KitWatch final : public PortWatch {
public:
    // The ports to watch, and the lowest of the stepper's four bits.
    void Follow(unsigned dacPort, unsigned stepperPort, unsigned stepperBit);

    void Accessed(bool isOut, std::uint8_t port, std::uint8_t value, std::int64_t now,
                  const Device* device) override;

    ScopeTrace Scope;
    StepperDial Stepper;

private:
    unsigned DacPort = 0x81;
    unsigned StepperPort = 0x82;
    unsigned StepperBit = 0;
};

} // namespace pelmora
