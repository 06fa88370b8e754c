// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/DeviceKinds.h"

#include "devices/Kdc8279.h"
#include "devices/Pit8253.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pelmora {
namespace {

// What a .kit file keeps of a chip's wiring, given back to a fresh chip of
// its kind, wires it the same; a fresh chip has nothing to keep.
TEST(DeviceKinds, TheWiringWrittenOutWiresAFreshChipTheSame) {
    const struct {
        const char* Kind;
        std::vector<std::string> Options;
    } rows[] = {
        {"8255", {}},
        {"8279", {"segments=common-anode", "digits=8"}},
        {"8279", {"segments=~-gfedcab"}},
        {"8253", {"out0=trap", "divider=4"}},
        {"8254", {"out0=rst7.5"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Kind);
        auto chip = MakeDevice(row.Kind, 0x40);
        ASSERT_NE(chip, nullptr);
        EXPECT_TRUE(WiringOf(*chip).empty());
        for (const std::string& option : row.Options)
            ASSERT_EQ(Configure(*chip, option), "") << option;
        EXPECT_EQ(WiringOf(*chip), row.Options);
        auto again = MakeDevice(row.Kind, 0x40);
        for (const std::string& option : WiringOf(*chip))
            ASSERT_EQ(Configure(*again, option), "");
        EXPECT_TRUE(again->Same(*chip));
    }
    EXPECT_EQ(MakeDevice("6502", 0), nullptr);
}

TEST(DeviceKinds, AnOptionAChipHasNotOrABadValueIsRefusedByName) {
    auto pit = MakeDevice("8253", 0x84);
    auto kdc = MakeDevice("8279", 0xC0);
    auto ppi = MakeDevice("8255", 0x80);
    EXPECT_EQ(Configure(*pit, "out0=rst6.5"), "out0 must be rst7.5, trap or none");
    EXPECT_EQ(Configure(*pit, "divider=65536"), "divider must be 1 to 65535 (T-states per count)");
    EXPECT_EQ(Configure(*kdc, "digits=0"), "digits must be 1 to 16");
    EXPECT_EQ(Configure(*kdc, "segments"), "expected NAME=VALUE, not segments");
    EXPECT_EQ(Configure(*ppi, "mode=2"), "the 8255 PPI has no option mode");
    EXPECT_TRUE(WiringOf(*pit).empty()); // a refusal changes nothing
}

} // namespace
} // namespace pelmora
