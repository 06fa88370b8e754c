#include "processor/Alu.h"

#include "processor/MachineState.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

// The executor uses the pure functions, the register panel and others the
// machine's own operations: the two must agree on every value.
TEST(Alu, AgreesWithTheMachineStateOperations) {
    for (int value = 0; value <= 607; ++value) {
        for (const bool ac : {false, true}) {
            MachineState m;
            m.AC = ac;
            m.SetAccWithCarry(value);
            const alu::Result r = alu::WithCarry(value, alu::Flags{.AC = ac});
            EXPECT_EQ(r.Value, m.A) << value;
            EXPECT_EQ(r.F, (alu::Flags{m.S, m.Z, m.AC, m.P, m.CY})) << value;
        }
    }
}

// Every addition that the AC threshold of 10 can see, with and without carry.
TEST(Alu, AuxiliaryCarryThresholdIsTen) {
    for (int a = 0; a < 16; ++a)
        for (int v = 0; v < 16; ++v)
            for (const bool c : {false, true}) {
                const auto r = alu::Add(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(v),
                                        c, alu::Flags{});
                EXPECT_EQ(r.F.AC, a + v + (c ? 1 : 0) >= 10) << a << "+" << v << "+" << c;
                EXPECT_FALSE(r.F.CY);
            }
}

} // namespace
} // namespace pelmora
