// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/core/WatchList.h"

#include "control/StopChanges.h"
#include "processor/MachineState.h"

#include <gtest/gtest.h>
#include <memory>

namespace pelmora {
namespace {

// Follows watches from typed text to the strings shown for them. Add takes a text and a label
// lookup and returns an empty string or the reason for refusing; a label the lookup does not know
// is accepted and filled in by a later Resolve. Show then reads one entry from the machine, and
// Changed asks StopChanges whether anything the entry covers differs.
std::optional<std::uint16_t> NoLabels(std::string_view) {
    return std::nullopt;
}

std::optional<std::uint16_t> Count(std::string_view name) {
    return name == "COUNT" ? std::optional<std::uint16_t>{0x9000} : std::nullopt;
}

TEST(WatchListTest, ABadWatchIsRefusedAndAnUnknownLabelWaitsForTheAssembly) {
    WatchList list;
    EXPECT_EQ(list.Add("9000..", NoLabels), "An address is missing");
    EXPECT_EQ(list.Add(" COUNT+1 ", NoLabels), "");
    EXPECT_EQ(list.Add("[COUNT] = 05", NoLabels), "");
    // The refused range left no entry behind.
    ASSERT_EQ(list.Entries().size(), 2U);
    EXPECT_EQ(list.Texts(), (std::vector<std::string>{"COUNT+1", "[COUNT] = 05"}));
    auto m = std::make_unique<MachineState>();
    EXPECT_EQ(WatchList::Show(*m, list.Entries()[0]).Hex, "Unknown label COUNT");
    // A condition whose label is still unknown is not handed out.
    EXPECT_TRUE(list.Conditions().empty());
    list.Resolve(Count);
    m->Memory[0x9001] = 0x41;
    const WatchList::Shown shown = WatchList::Show(*m, list.Entries()[0]);
    EXPECT_EQ(shown.Hex, "41");
    EXPECT_EQ(shown.Decimal, "65");
    EXPECT_EQ(shown.Ascii, "'A'");
    ASSERT_EQ(list.Conditions().size(), 1U);
    // COUNT is 9000h and that byte is still 0, not 05.
    EXPECT_EQ(WatchList::Show(*m, list.Entries()[1]).Condition, "false");
    list.Remove(0);
    EXPECT_EQ(list.Texts(), (std::vector<std::string>{"[COUNT] = 05"}));
}

TEST(WatchListTest, ARangeShowsEveryByteAndIsChangedByAnyOfThem) {
    WatchList list;
    ASSERT_EQ(list.Add("9000h..9003h", NoLabels), "");
    ASSERT_EQ(list.Add("HL", NoLabels), "");
    auto m = std::make_unique<MachineState>();
    m->Memory[0x9000] = 'H';
    m->Memory[0x9001] = 'i';
    m->Memory[0x9003] = 0xFF;
    const WatchList::Shown shown = WatchList::Show(*m, list.Entries()[0]);
    EXPECT_EQ(shown.Hex, "48 69 00 FF");
    EXPECT_EQ(shown.Decimal, "72 105 0 255");
    // 00h and FFh have no printable character, so a dot holds their place.
    EXPECT_EQ(shown.Ascii, "'Hi..'");
    m->H = 0x90;
    EXPECT_EQ(WatchList::Show(*m, list.Entries()[1]).Hex, "9000");

    StopChanges changes;
    changes.Start(*m);
    m->Memory[0x9003] = 0;
    changes.Stop(*m);
    EXPECT_TRUE(WatchList::Changed(changes, list.Entries()[0]));
    EXPECT_FALSE(WatchList::Changed(changes, list.Entries()[1]));
    m->L = 1;
    changes.Stop(*m);
    // The second Stop compares with the first one, not with Start: 9003h has not moved since then,
    // but L has.
    EXPECT_FALSE(WatchList::Changed(changes, list.Entries()[0]));
    EXPECT_TRUE(WatchList::Changed(changes, list.Entries()[1]));
}

} // namespace
} // namespace pelmora
