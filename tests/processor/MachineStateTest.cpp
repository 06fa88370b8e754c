// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/MachineState.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

// S, Z, AC, P and CY sit in bits 7, 6, 4, 2 and 0: 80h + 40h + 10h + 04h + 01h = D5h. Pair 3 read
// as PSW has A as its high byte.
TEST(MachineState, FlagByteAndPsw) {
    MachineState m;
    m.S = m.Z = m.AC = m.P = m.CY = true;
    EXPECT_EQ(m.GetFlags(), 0xD5);
    m.A = 0xFF;
    EXPECT_EQ(m.GetRegPair(3, true), 0xFFD5);

    MachineState only;
    only.CY = true;
    EXPECT_EQ(only.GetFlags(), 0x01);
    only.CY = false;
    only.A = 0x80;
    EXPECT_EQ(only.GetRegPair(3, true), 0x8000);
}

TEST(MachineState, SetFlagsIgnoresBits135) {
    MachineState m;
    m.SetFlags(0xFF);
    EXPECT_TRUE(m.S && m.Z && m.AC && m.P && m.CY);
    // 2Ah is bits 5, 3 and 1 alone.
    m.SetFlags(0x2A);
    EXPECT_FALSE(m.S || m.Z || m.AC || m.P || m.CY);
}

} // namespace
} // namespace pelmora
