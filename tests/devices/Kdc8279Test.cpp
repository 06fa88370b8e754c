// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/Kdc8279.h"

#include "devices/KitKeypad.h"
#include "devices/SegmentMap.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pelmora {
namespace {

constexpr std::uint8_t Data = 0xC0, Command = 0xC1;

// A step of a case: a byte to the command port, to the data port, a key
// pressed (and released) or held down, or a read of either port with the byte it must give.
struct Op {
    enum Kind { Cmd, Out, Key, Down, ReadData, ReadStatus } What;
    std::uint8_t Byte;
};

struct KdcCase {
    std::string Name;
    std::vector<Op> Ops;
    // The display RAM after, from digit 0; and the status word.
    std::vector<std::uint8_t> Display;
    std::uint8_t Status;
};

void Play(Kdc8279& kdc, const std::vector<Op>& ops) {
    int i = 0;
    for (const Op& op : ops) {
        SCOPED_TRACE("op " + std::to_string(i++));
        switch (op.What) {
        case Op::Cmd:
            kdc.Write(Command, op.Byte);
            break;
        case Op::Out:
            kdc.Write(Data, op.Byte);
            break;
        case Op::Key:
            kdc.PressKey(op.Byte);
            break;
        case Op::Down:
            kdc.KeyDown(op.Byte);
            break;
        case Op::ReadData:
            EXPECT_EQ(kdc.Read(Data), op.Byte);
            break;
        case Op::ReadStatus:
            EXPECT_EQ(kdc.Read(Command), op.Byte);
            break;
        }
    }
}

TEST(Kdc8279, CommandsDisplayRamAndFifo) {
    using enum Op::Kind;
    const std::vector<KdcCase> cases = {
        // 90h: write from digit 0 with auto-increment.
        {"left entry, auto-increment",
         {{Cmd, 0x90}, {Out, 1}, {Out, 2}, {Out, 3}},
         {1, 2, 3, 0},
         0},
        // 83h without auto-increment: every byte lands on digit 3.
        {"no auto-increment", {{Cmd, 0x83}, {Out, 1}, {Out, 2}}, {0, 0, 0, 2, 0}, 0},
        // 8 digits (00h): the address wraps from 7 to 0.
        {"8 digits wrap",
         {{Cmd, 0x00}, {Cmd, 0x97}, {Out, 7}, {Out, 9}},
         {9, 0, 0, 0, 0, 0, 0, 7},
         0},
        // 10h: 8 digits right entry; the digits move left as bytes come in.
        {"right entry",
         {{Cmd, 0x10}, {Cmd, 0x90}, {Out, 1}, {Out, 2}, {Out, 3}},
         {0, 0, 0, 0, 0, 1, 2, 3},
         0},
        // A0h+08h inhibits the upper nibble: only the lower one is written.
        {"write inhibit A",
         {{Cmd, 0x90}, {Out, 0xFF}, {Cmd, 0xA8}, {Cmd, 0x80}, {Out, 0x12}},
         {0xF2},
         0},
        // DCh clears the display to all ones, D8h to 20h; the display is
        // then unavailable for a while.
        {"clear display to ones",
         {{Cmd, 0x90}, {Out, 0x12}, {Cmd, 0xDC}},
         {0xFF, 0xFF, 0xFF, 0xFF},
         0x80},
        {"clear to 20h", {{Cmd, 0xD8}}, {0x20, 0x20}, 0x80},
        // A clear without its enable bit changes nothing.
        {"clear code without enable", {{Cmd, 0x90}, {Out, 0x12}, {Cmd, 0xCC}}, {0x12}, 0},
        // Three keys: the FIFO counts them and gives them in order.
        {"FIFO in order",
         {{Key, 0x01},
          {Key, 0x12},
          {Key, 0x0F},
          {ReadStatus, 0x03},
          {Cmd, 0x40},
          {ReadData, 0x01},
          {ReadData, 0x12},
          {ReadStatus, 0x01},
          {ReadData, 0x0F}},
         {},
         0x00},
        // A read of the empty FIFO is an underrun; a ninth key an overrun.
        {"underrun", {{ReadData, 0x00}}, {}, 0x10},
        {"overrun and full",
         {{Key, 0}, {Key, 1}, {Key, 2}, {Key, 3}, {Key, 4}, {Key, 5}, {Key, 6}, {Key, 7}, {Key, 8}},
         {},
         0x20 | 0x08 | 0x07},
        // C2h clears the FIFO and its error flags.
        {"clear FIFO", {{Key, 1}, {ReadData, 1}, {ReadData, 0}, {Key, 2}, {Cmd, 0xC2}}, {}, 0x00},
        // 70h: read the display RAM from digit 0 with auto-increment; 40h
        // turns data reads back to the FIFO.
        {"read display RAM",
         {{Cmd, 0x90},
          {Out, 0xAA},
          {Out, 0xBB},
          {Key, 5},
          {Cmd, 0x70},
          {ReadData, 0xAA},
          {ReadData, 0xBB},
          {Cmd, 0x40},
          {ReadData, 5}},
         {0xAA, 0xBB},
         0},
        // Sensor mode (04h): rows of the sensor RAM; a change sets S/E
        // until the end-interrupt command (E0h).
        {"sensor matrix",
         {{Cmd, 0x04},
          {Down, 0x0B},
          {ReadStatus, 0x40},
          {Cmd, 0x51},
          {ReadData, 0x08},
          {ReadStatus, 0x40},
          {Cmd, 0xE0}},
         {},
         0x00},
    };
    for (const KdcCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Kdc8279 kdc;
        Play(kdc, c.Ops);
        for (std::size_t i = 0; i < c.Display.size(); ++i)
            EXPECT_EQ(kdc.Now().Display[i], c.Display[i]) << "digit " << i;
        EXPECT_EQ(kdc.Status(), c.Status);
    }
}

TEST(Kdc8279, ClearKeepsTheDisplayUnavailableForSixteenPrescaledCycles) {
    Kdc8279 kdc;
    kdc.Write(Command, 0x2A); // prescaler 10
    kdc.Write(Command, 0xD1); // clear all
    kdc.Tick(159);
    EXPECT_EQ(kdc.Read(Command) & 0x80, 0x80);
    kdc.Tick(1);
    EXPECT_EQ(kdc.Read(Command) & 0x80, 0x00);
}

TEST(Kdc8279, TwoKeyLockoutHoldsTheSecondKeyUntilTheFirstIsReleased) {
    Kdc8279 lockout;
    lockout.KeyDown(0x01);
    lockout.KeyDown(0x02); // locked out while 1 is held
    EXPECT_EQ(lockout.Status() & 7, 1);
    lockout.KeyUp(0x01);
    EXPECT_EQ(lockout.Status() & 7, 2);
    lockout.KeyUp(0x02);
    // Released before its turn: never entered.
    lockout.KeyDown(0x03);
    lockout.KeyDown(0x04);
    lockout.KeyUp(0x04);
    lockout.KeyUp(0x03);
    EXPECT_EQ(lockout.Status() & 7, 3);

    Kdc8279 rollover;
    rollover.Write(Command, 0x0A); // N-key rollover
    rollover.KeyDown(0x01);
    rollover.KeyDown(0x02);
    EXPECT_EQ(rollover.Status() & 7, 2);
}

// Typed-ahead keys enter one by one as the program finds the FIFO empty,
// at a status read or a FIFO read; a step back restores the queue.
TEST(Kdc8279, WaitingKeysEnterWhenTheProgramLooksForOne) {
    Kdc8279 kdc;
    kdc.Queue({0x01, 0x02});
    EXPECT_EQ(kdc.Status(), 0x00); // looking without reading takes nothing
    EXPECT_EQ(kdc.Read(Command), 0x01);
    EXPECT_EQ(kdc.Read(Command), 0x01); // not a second while one waits in the FIFO
    const auto saved = kdc.Clone();
    EXPECT_EQ(kdc.Read(Data), 0x01);
    EXPECT_EQ(kdc.Read(Data), 0x02); // the FIFO read takes the next itself
    EXPECT_EQ(kdc.KeysWaiting(), 0u);
    EXPECT_EQ(kdc.Read(Data), 0x00);
    ASSERT_TRUE(kdc.Restore(*saved));
    EXPECT_EQ(kdc.KeysWaiting(), 1u);
    EXPECT_EQ(kdc.Read(Data), 0x01);
}

TEST(Kdc8279, ResetSetsTheModeAndEmptiesTheFifoButKeepsTheDigits) {
    Kdc8279 kdc(0x40);
    EXPECT_EQ(kdc.Ports().First, 0x40u);
    EXPECT_EQ(kdc.Ports().Last(), 0x41u);
    kdc.Write(0x41, 0x10); // 8 digits right entry
    kdc.Write(0x40, 0x3F);
    kdc.PressKey(0x05);
    kdc.Reset();
    EXPECT_EQ(kdc.Digits(), 16u);
    EXPECT_FALSE(kdc.RightEntry());
    EXPECT_EQ(kdc.Status(), 0x00);
    EXPECT_EQ(kdc.Now().Display[7], 0x3F);
    EXPECT_EQ(kdc.Now().Prescaler, 31);
}

TEST(Kdc8279, BlankedDigitsShowTheClearCodeThroughTheSegmentMap) {
    Kdc8279 kdc;
    kdc.Write(Command, 0x00); // 8 digits
    kdc.Write(Command, 0x90);
    for (const std::uint8_t b : {0x76, 0x79, 0x38, 0x73}) // H E L P in pgfedcba
        kdc.Write(Data, b);
    EXPECT_EQ(kdc.DisplayText(8), "HELP    ");
    kdc.Write(Command, 0xA3); // blank both nibbles
    EXPECT_EQ(kdc.DisplayText(4), "    ");
    kdc.Write(Command, 0xA0);
    kdc.SetSegments(*ParseSegmentMap("common-anode"));
    kdc.Write(Command, 0x90);
    kdc.Write(Data, 0xC0); // 0 on a common-anode digit
    kdc.Write(Data, 0x40); // 0 with its point lit
    kdc.Write(Data, 0x00); // all eight lit
    EXPECT_EQ(kdc.DisplayText(3), "00.8.");
}

TEST(SegmentMap, NamedAndCustomWiringsLightTheSameDigit) {
    const struct {
        std::string Text;
        std::uint8_t Zero; // the byte that shows 0
    } rows[] = {
        {"pgfedcba", 0x3F},
        {"common-anode", 0xC0},
        {"abcdefgp", 0xFC},
        {"~abcdefgp", 0x03},
        // A kit that swaps a and b and leaves bit 7 unwired.
        {"-gfedcab", 0x3F},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.Text);
        const auto map = ParseSegmentMap(r.Text);
        ASSERT_TRUE(map);
        EXPECT_EQ(SegmentCharacter(map->Lit(r.Zero)), '0');
        EXPECT_EQ(map->ByteFor(map->Lit(r.Zero)), r.Zero);
        EXPECT_EQ(map->Text(), r.Text);
    }
    for (const char* bad : {"", "pgfedcb", "pgfedcbaa", "pgfedcbx", "agfedcba", "~~pgfedcba"})
        EXPECT_FALSE(ParseSegmentMap(bad)) << bad;
}

TEST(KitKeypad, NamesCodesAndModifiers) {
    EXPECT_EQ(KeyCode("7"), 0x07);
    EXPECT_EQ(KeyCode("f"), 0x0F);
    EXPECT_EQ(KeyCode("next"), 0x10);
    EXPECT_EQ(KeyCode("3Ah"), 0x3A);
    EXPECT_EQ(KeyCode("SHIFT+1"), 0x41);
    EXPECT_EQ(KeyCode("CNTL+SHIFT+0"), 0xC0);
    EXPECT_FALSE(KeyCode("G"));
    EXPECT_FALSE(KeyCode("SHIFT+"));
    EXPECT_FALSE(KeyCode("3A"));
    const KeyList keys = ParseKeys(" 1 2,NEXT  ");
    EXPECT_EQ(keys.Codes, (std::vector<std::uint8_t>{0x01, 0x02, 0x10}));
    EXPECT_EQ(ParseKeys("1 NEXXT 2").Bad, "NEXXT");
    EXPECT_EQ(KeyName(0x12), "EXEC");
    EXPECT_EQ(KeyName(0x41), "41h");
}

} // namespace
} // namespace pelmora
