// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/Watches.h"

#include "processor/MachineState.h"

#include <gtest/gtest.h>
#include <memory>

namespace pelmora {
namespace {

// Checks how the text of a watch is parsed and when a watch condition stops a run. ParseWatch
// yields a condition or a place, which is a register or an address range, and asks a lookup such
// as this one for label addresses; on a fault Parsed is empty and Error holds the reason.
// ConditionText writes a condition back, ConditionHolds tests it on a machine, and WatchConditions
// follows several over a run: Set, then Start, then Became. The lookup compares upper-case names,
// so the lower-case count in a case resolves because the parser changes its case first.
std::optional<std::uint16_t> Labels(std::string_view name) {
    if (name == "COUNT")
        return 0x9000;
    // BEEF is also a hex number, so the case that expects 8100 shows that a label wins; BEEE is no
    // label and reads as hex.
    if (name == "BEEF")
        return 0x8100;
    return std::nullopt;
}

// Both ends belong to the place, so a single address has First equal to Last, and COUNT..COUNT+F
// covers 16 bytes.
struct Place {
    const char* Text;
    std::uint16_t First, Last;
};

TEST(WatchesTest, AddressesLabelsOffsetsAndRanges) {
    // Offsets are hex like addresses: COUNT + 10 gives 9010, not 900A.
    const Place cases[] = {
        {"9000", 0x9000, 0x9000},           {"9000h", 0x9000, 0x9000},
        {"0x9000", 0x9000, 0x9000},         {"count", 0x9000, 0x9000},
        {"COUNT+3", 0x9003, 0x9003},        {"COUNT + 10", 0x9010, 0x9010},
        {"COUNT-1", 0x8FFF, 0x8FFF},        {"BEEF", 0x8100, 0x8100},
        {"BEEE", 0xBEEE, 0xBEEE},           {"9000h..900Fh", 0x9000, 0x900F},
        {"COUNT..COUNT+F", 0x9000, 0x900F}, {"0A", 0x000A, 0x000A},
    };
    for (const Place& c : cases) {
        SCOPED_TRACE(c.Text);
        const WatchParse p = ParseWatch(c.Text, Labels);
        ASSERT_TRUE(p.Parsed) << p.Error;
        EXPECT_FALSE(p.Parsed->IsCondition);
        EXPECT_FALSE(p.Parsed->Place.IsRegister);
        EXPECT_EQ(p.Parsed->Place.First, c.First);
        EXPECT_EQ(p.Parsed->Place.Last, c.Last);
    }
    const WatchParse hl = ParseWatch("hl", Labels);
    ASSERT_TRUE(hl.Parsed);
    EXPECT_TRUE(hl.Parsed->Place.IsRegister);
    EXPECT_EQ(hl.Parsed->Place.Register, WatchRegister::HL);
}

TEST(WatchesTest, ABadWatchSaysWhy) {
    // Both ends count, so 9000..9100 is 257 bytes, one over the limit. A label is looked up when
    // PC is compared, but it is a bad value for A, which holds one byte; 100 is hex too, and so
    // one more than a byte can hold.
    const std::pair<const char*, const char*> cases[] = {
        {"TOTAL", "Unknown label TOTAL"},
        {"TOTAL+1", "Unknown label TOTAL"},
        {"9000..8FFF", "A range ends after it begins"},
        {"9000..9100", "A range is at most 256 bytes"},
        {"COUNT+", "Bad offset +"},
        {"FFFF+1", "Address out of range FFFF+1"},
        {"12345", "Bad address 12345"},
        {"", "Nothing to watch"},
        {"[9000] = 100", "Bad value 100"},
        {"[9000] =", "A value is missing"},
        {"9000 = 05", "A condition compares a register or [address]"},
        {"[TOTAL] = 1", "Unknown label TOTAL"},
        {"PC = TOTAL", "Unknown label TOTAL"},
        {"A = COUNT", "Bad value COUNT"},
    };
    for (const auto& [text, error] : cases) {
        SCOPED_TRACE(text);
        const WatchParse p = ParseWatch(text, Labels);
        EXPECT_FALSE(p.Parsed);
        EXPECT_EQ(p.Error, error);
    }
}

struct Condition {
    const char* Text;
    const char* Shown;
    bool Holds; // with A = 00, HL = 9005, [9000] = 05
};

TEST(WatchesTest, ConditionsCompareARegisterOrAByte) {
    auto m = std::make_unique<MachineState>();
    m->H = 0x90;
    m->L = 0x05;
    m->Memory[0x9000] = 0x05;
    // The shown text is a normal form: labels become addresses, == becomes =, != becomes <>, and
    // values become hex of the operand's width. So 5d is decimal 5 and shows as 05, 'A' shows as
    // 41, and -1 wraps to FF.
    const Condition cases[] = {
        {"[9000h] = 05", "[9000h] = 05", true},
        {"stop when [COUNT] = 5d", "[9000h] = 05", true},
        {"when A = 00", "A = 00", true},
        {"A <> 0", "A <> 00", false},
        {"A != 0", "A <> 00", false},
        {"HL >= 9005", "HL >= 9005", true},
        {"HL > 9005", "HL > 9005", false},
        {"HL < 9006", "HL < 9006", true},
        {"[COUNT+1] <= 0", "[9001h] <= 00", true},
        {"A == 'A'", "A = 41", false},
        {"A = -1", "A = FF", false},
        {"HL = COUNT+5", "HL = 9005", true},
    };
    for (const Condition& c : cases) {
        SCOPED_TRACE(c.Text);
        const WatchParse p = ParseWatch(c.Text, Labels);
        ASSERT_TRUE(p.Parsed) << p.Error;
        EXPECT_TRUE(p.Parsed->IsCondition);
        EXPECT_EQ(ConditionText(*p.Parsed), c.Shown);
        EXPECT_EQ(ConditionHolds(*m, *p.Parsed), c.Holds);
    }
}

// A run stops when a condition becomes true, not while it stays true.
TEST(WatchesTest, ConditionsStopWhenTheyBecomeTrue) {
    auto m = std::make_unique<MachineState>();
    WatchConditions conditions;
    EXPECT_TRUE(conditions.Empty());
    conditions.Set({*ParseWatch("A = 00", Labels).Parsed, *ParseWatch("B = 02", Labels).Parsed});
    conditions.Start(*m); // A = 00 holds already
    EXPECT_FALSE(conditions.Became(*m));
    m->B = 2;
    EXPECT_TRUE(conditions.Became(*m));
    EXPECT_EQ(ConditionText(*conditions.Met()), "B = 02");
    // Became also remembers what holds now, so a second call on the same state returns false.
    EXPECT_FALSE(conditions.Became(*m));
    m->A = 1;
    // This call is needed: it lets the conditions see A = 00 fail, so that the return to 0 counts
    // as becoming true again.
    EXPECT_FALSE(conditions.Became(*m));
    m->A = 0;
    EXPECT_TRUE(conditions.Became(*m));
    EXPECT_EQ(ConditionText(*conditions.Met()), "A = 00");
}

} // namespace
} // namespace pelmora
