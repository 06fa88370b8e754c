// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/Pit8253.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace pelmora {
namespace {

constexpr std::uint8_t Counter0 = 0x84, Control = 0x87;

// A step of a case: a byte to the control port or to counter 0, clocks
// passed, the gate set, or a check of OUT and the count.
struct Op {
    enum Kind { Ctl, Load, Clocks, Gate, Expect } What;
    unsigned Value = 0;
    bool Out = false;        // Expect
    std::int64_t Count = -1; // Expect: the count read (LSB then MSB), -1 none
};

struct PitCase {
    std::string Name;
    std::vector<Op> Ops;
    bool Rose; // OUT rose at some point
};

Op Ctl(unsigned v) {
    return {Op::Ctl, v};
}
Op Load(unsigned v) {
    return {Op::Load, v};
}
Op Clocks(unsigned n) {
    return {Op::Clocks, n};
}
Op Gate(bool high) {
    return {Op::Gate, high ? 1u : 0u};
}
Op Expect(bool out, std::int64_t count = -1) {
    return {Op::Expect, 0, out, count};
}

TEST(Pit8253, EachModeCountsAndDrivesOut) {
    // Control words for counter 0, LSB then MSB: 30h mode 0, 32h mode 1,
    // 34h mode 2, 36h mode 3, 38h mode 4, 3Ah mode 5; +1 counts BCD. A
    // count goes in at the clock after it is written.
    const std::vector<PitCase> cases = {
        {"mode 0: high at the terminal count, then counting on",
         {Ctl(0x30), Expect(false), Load(5), Load(0), Clocks(1), Expect(false, 5), Clocks(4),
          Expect(false, 1), Clocks(1), Expect(true, 0), Clocks(1), Expect(true, 0xFFFF)},
         true},
        {"mode 0: a low gate holds the count",
         {Ctl(0x30), Load(5), Load(0), Gate(false), Clocks(10), Expect(false), Gate(true),
          Clocks(6), Expect(true)},
         true},
        {"mode 0: the first byte of a new count stops it",
         {Ctl(0x30), Load(3), Load(0), Clocks(2), Load(9), Clocks(10), Expect(false)},
         false},
        {"mode 1: nothing until the gate rises, then low for the count",
         {Ctl(0x32), Load(3), Load(0), Clocks(10), Expect(true), Gate(false), Gate(true), Clocks(1),
          Expect(false, 3), Clocks(2), Expect(false, 1), Clocks(1), Expect(true)},
         true},
        {"mode 2: low for one clock in every N",
         {Ctl(0x34), Load(4), Load(0), Clocks(1), Expect(true, 4), Clocks(2), Expect(true, 2),
          Clocks(1), Expect(false, 1), Clocks(1), Expect(true, 4), Clocks(4 * 1000 + 3),
          Expect(false, 1)},
         true},
        {"mode 2: a low gate forces OUT high",
         {Ctl(0x34), Load(2), Load(0), Clocks(2), Expect(false), Gate(false), Expect(true),
          Clocks(5), Expect(true)},
         true},
        {"mode 3: an even count, half high and half low",
         {Ctl(0x36), Load(4), Load(0), Clocks(1), Expect(true, 4), Clocks(1), Expect(true, 2),
          Clocks(1), Expect(false, 4), Clocks(2), Expect(true), Clocks(4 * 77), Expect(true)},
         true},
        {"mode 3: an odd count is high one clock longer",
         {Ctl(0x36), Load(5), Load(0), Clocks(1), Clocks(2), Expect(true), Clocks(1), Expect(false),
          Clocks(1), Expect(false), Clocks(1), Expect(true)},
         true},
        {"mode 4: a one-clock strobe at the terminal count",
         {Ctl(0x38), Expect(true), Load(3), Load(0), Clocks(1), Clocks(2), Expect(true, 1),
          Clocks(1), Expect(false, 0), Clocks(1), Expect(true), Clocks(70000), Expect(true)},
         true},
        {"mode 5: the strobe once the gate rose",
         {Ctl(0x3A), Load(2), Load(0), Clocks(9), Expect(true), Gate(false), Gate(true), Clocks(3),
          Expect(false), Clocks(1), Expect(true)},
         true},
        {"BCD: 1000 counts down in decimal digits",
         {Ctl(0x31), Load(0x00), Load(0x10), Clocks(2), Expect(false, 0x0999), Clocks(999),
          Expect(true, 0x0000), Clocks(1), Expect(true, 0x9999)},
         true},
        {"a count of 0 is 65536",
         {Ctl(0x30), Load(0), Load(0), Clocks(65536), Expect(false, 1), Clocks(1), Expect(true, 0)},
         true},
        // 10h: LSB only (mode 0), 20h: MSB only.
        {"LSB only",
         {Ctl(0x10), Load(7), Clocks(1), Expect(false, -1), Clocks(7), Expect(true)},
         true},
        {"MSB only",
         {Ctl(0x20), Load(1), Clocks(256), Expect(false), Clocks(1), Expect(true)},
         true},
    };
    for (const PitCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Pit8253 pit;
        pit.SetDivider(1);
        bool rose = false;
        int i = 0;
        for (const Op& op : c.Ops) {
            SCOPED_TRACE("op " + std::to_string(i++));
            switch (op.What) {
            case Op::Ctl:
                pit.Write(Control, static_cast<std::uint8_t>(op.Value));
                break;
            case Op::Load:
                pit.Write(Counter0, static_cast<std::uint8_t>(op.Value));
                break;
            case Op::Clocks:
                pit.Tick(op.Value);
                break;
            case Op::Gate:
                pit.SetGate(0, op.Value != 0);
                break;
            case Op::Expect:
                EXPECT_EQ(pit.Out(0), op.Out);
                if (op.Count >= 0) {
                    EXPECT_EQ(pit.Count(0), op.Count);
                }
                break;
            }
            rose = pit.TakeRise() || rose;
        }
        EXPECT_EQ(rose, c.Rose);
    }
}

TEST(Pit8253, TheLatchAndTheReadBackHoldWhatWasThereUntilRead) {
    Pit8253 pit;
    pit.SetDivider(1);
    pit.Write(Control, 0x74); // counter 1, LSB then MSB, mode 2
    pit.Write(0x85, 0x34);
    pit.Write(0x85, 0x12);
    pit.Tick(0x11);           // loaded, then 10h down
    pit.Write(Control, 0x40); // latch counter 1
    pit.Tick(5);
    EXPECT_EQ(pit.Read(0x85), 0x24);
    pit.Tick(5);
    EXPECT_EQ(pit.Read(0x85), 0x12);
    // Unlatched, a read follows the count.
    EXPECT_EQ(pit.Read(0x85), 0x1A);
    EXPECT_EQ(pit.Read(0x85), 0x12);

    // Read-back: E4h latches the status of counter 1 (OUT, null count, RW,
    // mode, BCD); D4h its count.
    pit.Write(Control, 0xE4);
    EXPECT_EQ(pit.Read(0x85), 0x80 | 0x30 | 0x04);
    pit.Write(0x85, 0x00);
    pit.Write(0x85, 0x01); // a new count, not yet loaded
    pit.Write(Control, 0xE4);
    EXPECT_EQ(pit.Read(0x85) & 0x40, 0x40);
    pit.Write(Control, 0xD4);
    pit.Tick(3);
    EXPECT_EQ(pit.Read(0x85), 0x1A);
    EXPECT_EQ(pit.Read(0x85), 0x12);
    EXPECT_EQ(pit.Read(Control), 0xFF); // the control word is write-only
}

// The clock is the T-states divided: ticks in any pieces add up, and the
// time to the next rise of OUT0 is exact in T-states.
TEST(Pit8253, TicksThroughTheDividerAddUpAndTheNextRiseIsKnown) {
    Pit8253 whole, pieces;
    for (Pit8253* p : {&whole, &pieces}) {
        p->WireOut0(InterruptLine::Rst75);
        p->Write(Control, 0x36); // mode 3
        p->Write(Counter0, 10);
        p->Write(Counter0, 0);
    }
    EXPECT_EQ(whole.Divider(), 2u);
    whole.Tick(1001);
    for (int i = 0; i < 1001; i += 7)
        pieces.Tick(std::min(7, 1001 - i));
    EXPECT_TRUE(whole.Same(pieces));
    // 1001 T-states: 500 clocks and one T-state over; the load took a
    // clock, so 499 clocks of counting: 9 into the 50th period.
    EXPECT_EQ(whole.UntilRise(), 2 * 1 - 1);
    whole.Tick(whole.UntilRise() - 1);
    EXPECT_TRUE(whole.TakeRise()); // the rises of the periods before
    EXPECT_FALSE(whole.TakeRise());
    whole.Tick(1);
    EXPECT_TRUE(whole.TakeRise());
    EXPECT_EQ(whole.UntilRise(), 20);

    Pit8253 unwired;
    unwired.Write(Control, 0x36);
    EXPECT_EQ(unwired.UntilRise(), std::numeric_limits<std::int64_t>::max());
}

TEST(Pit8253, ResetLeavesTheCountersUnprogrammedAndKeepsTheWiring) {
    Pit8253 pit(0x10);
    EXPECT_EQ(pit.Ports().First, 0x10u);
    EXPECT_EQ(pit.Ports().Last(), 0x13u);
    pit.SetDivider(4);
    pit.WireOut0(InterruptLine::Trap);
    pit.Write(0x13, 0x36);
    pit.Write(0x10, 4);
    pit.Write(0x10, 0);
    pit.Tick(100);
    pit.Reset();
    pit.Write(0x10, 9); // no control word yet: ignored
    pit.Tick(100);
    EXPECT_EQ(pit.Count(0), 0);
    EXPECT_EQ(pit.Divider(), 4u);
    EXPECT_EQ(pit.Line(), InterruptLine::Trap);
}

} // namespace
} // namespace pelmora
