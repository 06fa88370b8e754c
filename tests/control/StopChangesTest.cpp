// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/StopChanges.h"

#include "support/ToyDevices.h"

#include <gtest/gtest.h>
#include <memory>

namespace pelmora {
namespace {

// Checks how StopChanges tells what differs between two successive stops in registers, flags,
// memory bytes, ports and attached devices. Start takes the first state as the baseline, so
// register A shows no change right after it. Each Stop compares the state it is given with the
// previous one, which it then replaces for the next comparison. The queries take no machine, so
// they answer for the last Stop and not for the live state.
TEST(StopChanges, ShowsWhatDiffersFromThePreviousStopOnly) {
    auto m = std::make_unique<MachineState>();
    m->A = 1;
    m->Memory[0x9000] = 5;
    StopChanges changes;
    changes.Start(*m);
    EXPECT_FALSE(changes.Changed(&MachineState::A));

    m->A = 2;
    m->Memory[0x9000] = 6;
    m->Ports[0x10] = 1;
    m->CY = true;
    m->SP = 0xFFEE;
    changes.Stop(*m);
    EXPECT_TRUE(changes.Changed(&MachineState::A));
    EXPECT_FALSE(changes.Changed(&MachineState::B));
    EXPECT_TRUE(changes.Changed(&MachineState::CY));
    EXPECT_TRUE(changes.FlagsChanged());
    EXPECT_TRUE(changes.Changed(&MachineState::SP));
    EXPECT_TRUE(changes.MemoryChanged(0x9000));
    EXPECT_FALSE(changes.MemoryChanged(0x9001));
    EXPECT_TRUE(changes.PortChanged(0x10));

    // Edits after a stop show nothing until the next stop, which compares
    // with the state at this one.
    m->B = 9;
    EXPECT_FALSE(changes.Changed(&MachineState::B));
    changes.Stop(*m);
    EXPECT_TRUE(changes.Changed(&MachineState::B));
    // A was 2 at both stops, so its earlier change from 1 no longer shows; the same goes for byte
    // 9000 and CY.
    EXPECT_FALSE(changes.Changed(&MachineState::A));
    EXPECT_FALSE(changes.MemoryChanged(0x9000));
    EXPECT_FALSE(changes.FlagsChanged());
}

TEST(StopChanges, ShowsWhichDeviceChanged) {
    auto m = std::make_unique<MachineState>();
    ASSERT_EQ(m->Devices.Attach(std::make_unique<OutCounter>(0x40), 0), "");
    ASSERT_EQ(m->Devices.Attach(std::make_unique<OutCounter>(0x50), 0), "");
    StopChanges changes;
    changes.Start(*m);
    EXPECT_FALSE(changes.DeviceChanged(0));
    // Port 50h belongs to the second device, so only index 1 may show a change.
    m->Devices.Out(0x50, 1, 0, m->Ports);
    changes.Stop(*m);
    EXPECT_FALSE(changes.DeviceChanged(0));
    EXPECT_TRUE(changes.DeviceChanged(1));
    // The device at index 0 never received a byte, but its removal counts as a change, so the
    // query must accept an index past the current list.
    m->Devices.DetachAll();
    changes.Stop(*m);
    EXPECT_TRUE(changes.DeviceChanged(0));
}

} // namespace
} // namespace pelmora
