// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/MachineState.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

TEST(MachineState, FlagByteAndPsw) {
    MachineState m;
    m.S = m.Z = m.AC = m.P = m.CY = true;
    // D5h is S 80h, Z 40h, AC 10h, P 04h and CY 01h together; bits 5, 3 and 1 read as zero.
    EXPECT_EQ(m.GetFlags(), 0xD5);
    m.A = 0xFF;
    EXPECT_EQ(m.GetPSW(), 0xFFD5);

    MachineState only;
    only.CY = true;
    EXPECT_EQ(only.GetFlags(), 0x01);
    only.CY = false;
    only.A = 0x80;
    EXPECT_EQ(only.GetPSW(), 0x8000);
}

TEST(MachineState, SetPswIgnoresBits135) {
    MachineState m;
    m.SetPSW(0xFFFF);
    EXPECT_EQ(m.A, 0xFF);
    EXPECT_TRUE(m.S && m.Z && m.AC && m.P && m.CY);
    // 2Ah has only bits 5, 3 and 1 set, so every flag left from FFFFh must clear.
    m.SetPSW(0x002A);
    EXPECT_EQ(m.A, 0);
    EXPECT_FALSE(m.S || m.Z || m.AC || m.P || m.CY);
}

TEST(MachineState, SetFlagsSzp) {
    struct Case {
        std::uint8_t A;
        bool S, Z, P;
    };
    // P means even parity: 80h has one bit set, FFh has eight.
    for (const Case c : {Case{0x00, false, true, true}, Case{0x80, true, false, false},
                         Case{0xFF, true, false, true}}) {
        MachineState m;
        m.A = c.A;
        m.SetFlagsSZP();
        EXPECT_EQ(m.S, c.S) << int(c.A);
        EXPECT_EQ(m.Z, c.Z) << int(c.A);
        EXPECT_EQ(m.P, c.P) << int(c.A);
    }
}

TEST(MachineState, SetAccWithCarry) {
    MachineState m;
    m.SetAccWithCarry(256);
    EXPECT_EQ(m.A, 0);
    EXPECT_TRUE(m.CY && m.Z && m.P);
    // 607 is 25Fh, whose bit 8 is clear: carry must come from exceeding 255, not from testing that
    // bit.
    m.SetAccWithCarry(607);
    EXPECT_EQ(m.A, 0x5F);
    EXPECT_TRUE(m.CY);
}

TEST(MachineState, MemoryThroughHlChargesThreeTStates) {
    MachineState m;
    m.H = 0xFF;
    m.L = 0xFF;
    m.Memory[0xFFFF] = 0x42;
    for (int code = 0; code < 8; ++code) {
        const auto before = m.TStates;
        // Writing back the value just read keeps HL at FFFFh throughout; for M, the read and the
        // write cost 3 T-states each.
        m.SetReg(code, m.GetReg(code));
        EXPECT_EQ(m.TStates - before, code == RegM ? 6 : 0) << code;
    }
    EXPECT_EQ(m.Memory[0xFFFF], 0x42);
}

} // namespace
} // namespace pelmora
