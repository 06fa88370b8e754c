// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/Ppi8255.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace pelmora {
namespace {

using Port = Ppi8255::Port;

// A sequence of OUTs (offset from the base, byte), then what IN reads on
// A, B and C with the pins held at PinsA, PinsB, PinsC.
struct PpiCase {
    std::string Name;
    std::vector<std::pair<unsigned, std::uint8_t>> Outs;
    std::uint8_t ReadA, ReadB, ReadC;
};

constexpr std::uint8_t PinsA = 0x5A, PinsB = 0xC3, PinsC = 0x96;

TEST(Ppi8255, ModeZeroDirectionsLatchesAndBitSetReset) {
    const std::vector<PpiCase> cases = {
        // After reset every port is an input: the pins are read.
        {"reset: all inputs", {}, PinsA, PinsB, PinsC},
        // 80h: all outputs; an output reads back its latch.
        {"all outputs", {{3, 0x80}, {0, 0x11}, {1, 0x22}, {2, 0x33}}, 0x11, 0x22, 0x33},
        // A mode word clears the latches written before it.
        {"mode word clears outputs", {{3, 0x80}, {0, 0x11}, {2, 0xFF}, {3, 0x80}}, 0, 0, 0},
        // 90h: A in, B and C out.
        {"A in", {{3, 0x90}, {0, 0x11}, {1, 0x22}}, PinsA, 0x22, 0x00},
        // 82h: B in.
        {"B in", {{3, 0x82}, {1, 0x22}, {0, 0x44}}, 0x44, PinsB, 0x00},
        // 88h: upper C in, lower C out; 81h: the other way round.
        {"C upper in", {{3, 0x88}, {2, 0xFF}}, 0, 0, (PinsC & 0xF0) | 0x0F},
        {"C lower in", {{3, 0x81}, {2, 0xFF}}, 0, 0, 0xF0 | (PinsC & 0x0F)},
        // A latch written while the port is an input shows once it is an
        // output only if written after the mode word.
        {"latch of an input port", {{3, 0x9B}, {0, 0x77}}, PinsA, PinsB, PinsC},
        // Bit set/reset: 0Fh sets PC7, 01h sets PC0, 06h resets PC3.
        {"BSR set and reset", {{3, 0x80}, {2, 0x08}, {3, 0x0F}, {3, 0x01}, {3, 0x06}}, 0, 0, 0x81},
        // BSR leaves the mode and the other latches alone.
        {"BSR keeps the mode", {{3, 0x90}, {1, 0x22}, {3, 0x0B}}, PinsA, 0x22, 0x20},
    };
    for (const PpiCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Ppi8255 ppi(0x80);
        ppi.SetInputs(Port::A, PinsA);
        ppi.SetInputs(Port::B, PinsB);
        ppi.SetInputs(Port::C, PinsC);
        for (const auto& [offset, value] : c.Outs)
            ppi.Write(static_cast<std::uint8_t>(0x80 + offset), value);
        EXPECT_EQ(ppi.Read(0x80), c.ReadA);
        EXPECT_EQ(ppi.Read(0x81), c.ReadB);
        EXPECT_EQ(ppi.Read(0x82), c.ReadC);
        EXPECT_EQ(ppi.Read(0x83), 0xFF); // the control register is write-only
    }
}

// Mode 1: a byte strobed in waits with IBF until the program reads it; a
// byte written waits with OBF low until the outside acknowledges it; INTR
// follows INTE and the buffer; port C reads the handshake.
TEST(Ppi8255, ModeOneHandshakesOnPortC) {
    Ppi8255 in(0x80);
    in.Write(0x83, 0xB0); // A mode 1 input, upper C out, B mode 0 out, lower C out
    EXPECT_TRUE(in.Strobed(Port::A));
    EXPECT_FALSE(in.Acknowledge(Port::A)); // an input has no ACK
    EXPECT_EQ(in.Read(0x82) & 0x38, 0x00);
    in.Write(0x83, 0x09); // BSR PC4: INTE A
    EXPECT_EQ(in.Read(0x82) & 0x38, 0x10);
    EXPECT_EQ(in.Now().LatchC, 0x00); // INTE is no latch bit
    ASSERT_TRUE(in.Strobe(Port::A, 0x5A));
    EXPECT_EQ(in.Read(0x82) & 0x38, 0x38); // IBF, INTE, INTR
    EXPECT_TRUE(in.Intr(Port::A));
    in.SetInputs(Port::A, 0xFF); // the pins moved on; the strobed byte stays
    EXPECT_EQ(in.Read(0x80), 0x5A);
    EXPECT_EQ(in.Read(0x82) & 0x38, 0x10);
    EXPECT_FALSE(in.Intr(Port::A));
    in.Write(0x82, 0xC7);           // the other bits of C stay plain outputs
    EXPECT_EQ(in.Read(0x82), 0xD7); // C7 with INTE at PC4

    Ppi8255 out(0x80);
    out.Write(0x83, 0x84);                  // A mode 0 out, B mode 1 output
    EXPECT_FALSE(out.Strobe(Port::B, 1));   // an output has no STB
    EXPECT_EQ(out.Read(0x82) & 0x07, 0x02); // OBF high: empty
    out.Write(0x83, 0x05);                  // BSR PC2: INTE B
    EXPECT_EQ(out.Read(0x82) & 0x07, 0x07); // room for a byte: INTR
    out.Write(0x81, 0x33);
    EXPECT_TRUE(out.BufferFull(Port::B));
    EXPECT_EQ(out.Read(0x82) & 0x07, 0x04); // OBF low, no INTR
    EXPECT_EQ(out.Pins(Port::B), 0x33);
    ASSERT_TRUE(out.Acknowledge(Port::B));
    EXPECT_EQ(out.Read(0x82) & 0x07, 0x07);
    // A mode word ends it all; a mode 2 word is mode 0.
    out.Write(0x83, 0xC0);
    EXPECT_FALSE(out.Strobed(Port::A));
    EXPECT_FALSE(out.Strobed(Port::B));
    EXPECT_FALSE(out.Intr(Port::B));
}

TEST(Ppi8255, ClaimsFourPortsFromItsBaseAndSavesItsWholeState) {
    Ppi8255 ppi(0xF0);
    EXPECT_EQ(ppi.Ports().First, 0xF0u);
    EXPECT_EQ(ppi.Ports().Last(), 0xF3u);
    ppi.Write(0xF3, 0x80);
    ppi.Write(0xF0, 0x42);
    const auto saved = ppi.Clone();
    ppi.Write(0xF0, 0x43);
    ppi.SetInputs(Port::B, 0x01);
    EXPECT_FALSE(ppi.Same(*saved));
    ASSERT_TRUE(ppi.Restore(*saved));
    EXPECT_TRUE(ppi.Same(*saved));
    EXPECT_EQ(ppi.Pins(Port::A), 0x42);
}

} // namespace
} // namespace pelmora
