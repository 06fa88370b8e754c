// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/StopChanges.h"

#include <gtest/gtest.h>
#include <memory>

namespace pelmora {
namespace {

// Start sets the baseline, and each Stop compares the machine with the state kept at the previous
// one, so the order of edits and calls decides every expectation.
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
    // CY went from its starting value to true, and a single changed flag is enough for
    // FlagsChanged.
    EXPECT_TRUE(changes.FlagsChanged());
    EXPECT_TRUE(changes.Changed(&MachineState::SP));
    EXPECT_TRUE(changes.MemoryChanged(0x9000));
    EXPECT_FALSE(changes.MemoryChanged(0x9001));
    EXPECT_TRUE(changes.PortChanged(0x10));

    // Edits after a stop show nothing until the next stop, which compares
    // with the state at this one.
    m->B = 9;
    EXPECT_FALSE(changes.Changed(&MachineState::B));
    // A, the byte at 9000 and CY have kept their values since the first Stop, so they stop
    // counting as changed.
    changes.Stop(*m);
    EXPECT_TRUE(changes.Changed(&MachineState::B));
    EXPECT_FALSE(changes.Changed(&MachineState::A));
    EXPECT_FALSE(changes.MemoryChanged(0x9000));
    EXPECT_FALSE(changes.FlagsChanged());
}

} // namespace
} // namespace pelmora
