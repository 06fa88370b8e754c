// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/AttachedDevices.h"

#include "support/ToyDevices.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace pelmora {
namespace {

const OutCounter& CounterAt(const AttachedDevices& d, std::size_t i) {
    return dynamic_cast<const OutCounter&>(d.At(i));
}

TEST(AttachedDevices, RefusesAClaimedPortOrARangePastFFhNamingTheDevices) {
    AttachedDevices d;
    ASSERT_EQ(d.Attach(std::make_unique<OutCounter>(0x80, 4, "8255 PPI"), 0), "");
    EXPECT_EQ(d.Attach(std::make_unique<OutCounter>(0x82, 4, "8253 timer"), 0),
              "8253 timer (82h-85h) and 8255 PPI (80h-83h) both claim port 82h");
    EXPECT_EQ(d.Attach(std::make_unique<OutCounter>(0xFE, 4, "8279"), 0),
              "8279 at FEh needs ports up to 101h: the last port is FFh");
    EXPECT_EQ(d.Attach(std::make_unique<OutCounter>(0x10, 0, "nothing"), 0),
              "nothing claims no port");
    // Nothing of a refused device stays: its ports are plain.
    EXPECT_EQ(d.Count(), 1u);
    EXPECT_EQ(d.Claiming(0x84), nullptr);
    EXPECT_EQ(d.Claiming(0xFE), nullptr);
    ASSERT_NE(d.Claiming(0x83), nullptr);
    EXPECT_EQ(d.Claiming(0x83)->Name(), "8255 PPI");
    EXPECT_EQ(d.Attach(std::make_unique<OutCounter>(0x84, 0x7C, "the rest"), 0), "");
}

TEST(AttachedDevices, AClaimedPortGoesToItsDeviceAnyOtherToItsLatch) {
    AttachedDevices d;
    ASSERT_EQ(d.Attach(std::make_unique<OutCounter>(0x40, 2), 0), "");
    PortLatches latches{};
    latches[0x41] = 0x99;
    latches[0x42] = 0x77;
    d.Out(0x41, 0x12, 0, latches);
    d.Out(0x42, 0x34, 0, latches);
    EXPECT_EQ(CounterAt(d, 0).Now().Outs, 1u);
    EXPECT_EQ(CounterAt(d, 0).Now().Last, 0x12);
    // A chip's port keeps the last byte that passed, for the grid to show;
    // the chip does not read it.
    EXPECT_EQ(latches[0x41], 0x12);
    EXPECT_EQ(latches[0x42], 0x34);
    latches[0x40] = 0x99;
    EXPECT_EQ(d.In(0x40, 0, latches), 1);
    EXPECT_EQ(latches[0x40], 1);
    EXPECT_EQ(d.In(0x42, 0, latches), 0x34);
}

// A run is cut into steps and bursts in many ways: the ticks add up to the
// same whichever, and a count that went back (Reset) ticks nothing.
TEST(AttachedDevices, TicksAddUpToTheTimeOfEachAccessAndNeverGoBack) {
    AttachedDevices d;
    ASSERT_EQ(d.Attach(std::make_unique<OutCounter>(0x40), 10), ""); // counts from 10 on
    PortLatches latches{};
    d.CatchUp(12);
    d.Out(0x40, 1, 25, latches); // ticked to the access first
    EXPECT_EQ(CounterAt(d, 0).Now().Ticks, 15);
    d.CatchUp(25);
    d.CatchUp(40);
    EXPECT_EQ(CounterAt(d, 0).Now().Ticks, 30);
    // A second device starts where it is attached; the first is ticked up to then.
    ASSERT_EQ(d.Attach(std::make_unique<OutCounter>(0x41), 50), "");
    d.CatchUp(0); // Reset
    d.CatchUp(7);
    EXPECT_EQ(CounterAt(d, 0).Now().Ticks, 47);
    EXPECT_EQ(CounterAt(d, 1).Now().Ticks, 7);
    EXPECT_EQ(d.TickedTo(), 7);
}

TEST(AttachedDevices, CopiesAreWholeAndIndependentAndCompareByState) {
    AttachedDevices d;
    ASSERT_EQ(d.Attach(std::make_unique<OutCounter>(0x40), 0), "");
    ASSERT_EQ(d.Attach(std::make_unique<OutCounter>(0x50), 0), "");
    PortLatches latches{};
    d.Out(0x50, 5, 0, latches);
    AttachedDevices kept = d;
    EXPECT_TRUE(kept == d);
    d.Out(0x50, 6, 0, latches);
    EXPECT_FALSE(kept == d);
    EXPECT_EQ(CounterAt(kept, 1).Now().Outs, 1u);

    // Back to the copy, in place: the same device objects, their state restored.
    const Device* second = &d.At(1);
    d = kept;
    EXPECT_TRUE(kept == d);
    EXPECT_EQ(&d.At(1), second);
    EXPECT_EQ(CounterAt(d, 1).Now().Outs, 1u);

    // Another list altogether is taken whole.
    AttachedDevices other;
    ASSERT_EQ(other.Attach(std::make_unique<OutCounter>(0x60), 0), "");
    d = other;
    EXPECT_EQ(d.Count(), 1u);
    EXPECT_EQ(d.Claiming(0x40), nullptr);
    EXPECT_NE(d.Claiming(0x60), nullptr);
    EXPECT_TRUE(d == other);
    EXPECT_FALSE(d == AttachedDevices{});
}

} // namespace
} // namespace pelmora
