// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/StopChanges.h"

#include <utility>

namespace pelmora {

StopChanges::StopChanges()
    : Before(std::make_unique<MachineState>()), At(std::make_unique<MachineState>()) {}

void StopChanges::Start(const MachineState& machine) {
    *Before = machine;
    *At = machine;
}

void StopChanges::Stop(const MachineState& machine) {
    // The state at this stop is the next stop's "before".
    std::swap(Before, At);
    *At = machine;
}

bool StopChanges::DeviceChanged(std::size_t index) const {
    const AttachedDevices& before = Before->Devices;
    const AttachedDevices& at = At->Devices;
    return index >= before.Count() || index >= at.Count() || !before.At(index).Same(at.At(index));
}

} // namespace pelmora
