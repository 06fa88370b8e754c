// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "processor/MachineState.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace pelmora {

// What the machine changed between the last two stops (a Single Step, each
// step of Slow Run, the end of a run), for the panel and the grid to show.
// Both states are kept whole, so a question is two loads and a compare and a
// stop costs one copy of the machine, whatever the grid shows. What the user
// edits between two stops counts at the next one, as any other change.
class StopChanges {
public:
    StopChanges();

    // Nothing is shown changed; the next stop compares with machine.
    void Start(const MachineState& machine);
    // A stop: what differs from the state at the previous stop is changed
    // until the next one.
    void Stop(const MachineState& machine);

    bool Changed(std::uint8_t MachineState::*reg) const { return (*Before).*reg != (*At).*reg; }
    bool Changed(std::uint16_t MachineState::*reg) const { return (*Before).*reg != (*At).*reg; }
    bool Changed(bool MachineState::*flag) const { return (*Before).*flag != (*At).*flag; }
    bool FlagsChanged() const { return Before->GetFlags() != At->GetFlags(); }
    bool MemoryChanged(std::uint16_t address) const {
        return Before->Memory[address] != At->Memory[address];
    }
    bool PortChanged(std::uint8_t port) const { return Before->Ports[port] != At->Ports[port]; }
    // The attached device at index, as a whole (a device attached or
    // detached since counts as changed).
    bool DeviceChanged(std::size_t index) const;

private:
    // On the heap: each holds the 64 KiB of memory.
    std::unique_ptr<MachineState> Before;
    std::unique_ptr<MachineState> At;
};

} // namespace pelmora
