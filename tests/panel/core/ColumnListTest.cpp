// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/core/ColumnList.h"

#include <gtest/gtest.h>
#include <map>

namespace pelmora {
namespace {

using Store = std::map<std::string, std::string>;

// Tests the list of column start addresses and the way it is saved and loaded. ReadColumns and
// WriteColumns reach their storage only through callbacks, so a std::map stands in for the
// settings: Read returns nullopt for a missing key, and Write stores each pair it is given. Starts
// cuts a list down to its used entries so that whole lists can be compared.
ColumnList Read(const Store& store) {
    return ReadColumns([&store](const std::string& key) -> std::optional<std::string> {
        const auto found = store.find(key);
        if (found == store.end())
            return std::nullopt;
        return found->second;
    });
}

// The map is not cleared first, so keys that WriteColumns does not set keep their old values.
void Write(const ColumnList& columns, Store& store) {
    WriteColumns(columns, [&store](const std::string& key, const std::string& value) {
        store[key] = value;
    });
}

// ColStart has more slots than are in use; only the first ColCount belong to the list.
std::vector<std::string> Starts(const ColumnList& columns) {
    return {columns.ColStart.begin(), columns.ColStart.begin() + columns.ColCount};
}

using StartList = std::vector<std::string>;

TEST(ColumnList, AddAcceptsStartsUpToFEFF) {
    struct Case {
        const char* Answer;
        ColumnList::AddResult Result;
    };
    using R = ColumnList::AddResult;
    // The length of the text matters as well as its value: 00008000 with eight characters is
    // accepted, but 000000001 with nine is ignored although it is only 1.
    for (const Case c :
         {Case{"a000", R::Added}, Case{"FEFF", R::Added}, Case{"0", R::Added},
          Case{"00008000", R::Added}, Case{"8000", R::Added}, Case{"FF00", R::OutOfRange},
          Case{"10000", R::OutOfRange}, Case{"xyz", R::Ignored}, Case{"", R::Ignored},
          Case{" 8000", R::Ignored}, Case{"000000001", R::Ignored}}) {
        // A new list for each case, so the count is 3 before the call and a start that is added
        // lands in slot 3.
        ColumnList columns;
        EXPECT_EQ(columns.Add(c.Answer), c.Result) << c.Answer;
        if (c.Result == R::Added) {
            EXPECT_EQ(columns.ColCount, 4);
            EXPECT_EQ(columns.ColStart[3], c.Answer); // kept as typed
        } else {
            EXPECT_EQ(columns.ColCount, 3);
        }
    }
    ColumnList columns;
    columns.Add("a000");
    EXPECT_EQ(columns.Start(3), 0xA000);
}

TEST(ColumnList, FullListTakesNoMore) {
    ColumnList columns;
    while (!columns.IsFull())
        ASSERT_EQ(columns.Add("100"), ColumnList::AddResult::Added);
    EXPECT_EQ(columns.ColCount, MaxColumns);
    EXPECT_EQ(columns.Add("200"), ColumnList::AddResult::Full);
}

TEST(ColumnList, RemoveMatchesTextExactly) {
    ColumnList columns;
    columns.ColStart[2] = "8000"; // 8000, 9000, 8000
    EXPECT_EQ(columns.Find("8000 "), -1);
    EXPECT_EQ(columns.Find("08000"), -1);
    EXPECT_EQ(columns.Find(""), -1);
    ASSERT_EQ(columns.Find("8000"), 0); // the first from the left
    columns.RemoveAt(0);
    EXPECT_EQ(Starts(columns), (StartList{"9000", "8000"}));
    EXPECT_EQ(columns.Joined(), "9000, 8000");
    // The slot freed at the end is emptied, so no stale start remains behind the count.
    EXPECT_EQ(columns.ColStart[2], "");
}

TEST(ColumnSettingsRules, RoundTrip) {
    Store store;
    EXPECT_EQ(Starts(Read(store)), (StartList{"8000", "9000", "9100"})); // empty store

    ColumnList columns;
    columns.RemoveAt(1);
    Write(columns, store);
    // Key 2 lies beyond the saved count of 2. Writing does not delete it and reading does not look
    // at it.
    store["2"] = "9100"; // left by an earlier run
    Write(columns, store);
    EXPECT_EQ(store, (Store{{"colcount", "2"}, {"0", "8000"}, {"1", "9100"}, {"2", "9100"}}));
    EXPECT_EQ(Starts(Read(store)), (StartList{"8000", "9100"}));

    columns.Add("a000");
    Write(columns, store);
    // Once the list has three starts again, the leftover entry is overwritten.
    EXPECT_EQ(store["2"], "a000");
    EXPECT_EQ(Starts(Read(store)), (StartList{"8000", "9100", "a000"}));

    ColumnList none;
    none.ColCount = 0;
    Store empty;
    Write(none, empty);
    // A saved count of 0 is a valid empty list and must not be mistaken for an empty store, which
    // gives the defaults.
    EXPECT_EQ(empty, (Store{{"colcount", "0"}}));
    EXPECT_EQ(Read(empty).ColCount, 0);
}

TEST(ColumnSettingsRules, DamagedStoreFallsBackForWhatIsDamaged) {
    struct Case {
        Store Stored;
        StartList Starts;
    };
    // A bad count, such as 52 with room for 51, becomes 3. A bad or missing start takes the
    // default of its own position: with zz under key 0 the list begins with 8000. In the row with
    // count 5, the bad start under key 3 is dropped and abcd moves up to fourth place.
    const Case cases[] = {
        {{{"colcount", "x"}, {"0", "1000"}}, {"1000", "9000", "9100"}},
        {{{"colcount", "52"}}, {"8000", "9000", "9100"}},
        {{{"colcount", "-1"}}, {"8000", "9000", "9100"}},
        {{{"colcount", "2.5"}}, {"8000", "9000", "9100"}},
        {{{"colcount", "2"}, {"0", "zz"}, {"1", "1234"}}, {"8000", "1234"}},
        {{{"colcount", "3"}, {"1", "FF00"}}, {"8000", "9000", "9100"}},
        // Past the three defaults there is nothing to fall back to: dropped.
        {{{"colcount", "5"}, {"3", "bxd"}, {"4", "abcd"}}, {"8000", "9000", "9100", "abcd"}},
        {{{"colcount", "4"}}, {"8000", "9000", "9100"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Starts(Read(c.Stored)), c.Starts);
}

} // namespace
} // namespace pelmora
