// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A change of the machine from outside the executor (the user's edits, a
// load, Clear, Reset), as history keeps it: the processor whole before and
// after, each memory and port byte that changed, and the attached devices
// whole when they changed (a switch set on a device, a device attached).

#include "processor/MachineState.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace pelmora {

// Memory byte Offset, or port Offset - PortOffset.
struct ByteChange {
    std::uint32_t Offset = 0;
    std::uint8_t Before = 0;
    std::uint8_t After = 0;
};

inline constexpr std::uint32_t PortOffset = 0x10000;

struct MachineEdit {
    // The processor whole (registers, flags, interrupt state: an input
    // raised from outside is an edit too).
    ProcessorState Before;
    ProcessorState After;
    std::vector<ByteChange> Bytes;
    // Both set, or neither: the devices did not change.
    std::optional<AttachedDevices> DevicesBefore;
    std::optional<AttachedDevices> DevicesAfter;

    // Only Halted changed, which nothing on screen shows.
    bool OnlyHalted() const;
};

bool SameMachine(const MachineState& a, const MachineState& b);

// What turns before into after; nothing when they are the same.
std::optional<MachineEdit> DiffMachines(const MachineState& before, const MachineState& after);

void ApplyEdit(const MachineEdit& edit, MachineState& m);
void RevertEdit(const MachineEdit& edit, MachineState& m);

} // namespace pelmora
