// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/TextSearch.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

// "MVI A,1\r\nloop: DCR A\r\nJNZ LOOP": "loop" at 9, "LOOP" at 26.
const std::string Program = "MVI A,1\r\nloop: DCR A\r\nJNZ LOOP";

struct SearchCase {
    const char* Name;
    bool Forward;
    std::string Term;
    int From;
    bool MatchCase;
    SearchHit Expected;
};

class SearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SearchTest, FindsTheMatchAndSaysWhetherItWrapped) {
    const SearchCase& c = GetParam();
    const SearchHit hit = c.Forward ? FindNext(Program, c.Term, c.From, c.MatchCase)
                                    : FindPrevious(Program, c.Term, c.From, c.MatchCase);
    EXPECT_EQ(hit, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchTest,
    ::testing::Values(
        SearchCase{"NextIgnoresCaseByDefault", true, "LOOP", 0, false, {9, false}},
        SearchCase{"NextFromAMatchFindsIt", true, "loop", 9, false, {9, false}},
        SearchCase{"NextAfterAMatchFindsTheOneAfter", true, "loop", 13, false, {26, false}},
        SearchCase{"NextPastTheLastWrapsToTheTop", true, "loop", 27, false, {9, true}},
        SearchCase{"NextMatchingCaseSkipsTheOtherCase", true, "LOOP", 0, true, {26, false}},
        SearchCase{"MatchingCaseWrapsOntoTheOnlyMatch", true, "loop", 13, true, {9, true}},
        SearchCase{"NextFromBeyondTheEndWraps", true, "MVI", 500, false, {0, true}},
        SearchCase{"NotFound", true, "XRA", 0, false, {}},
        SearchCase{"EmptyTermFindsNothing", true, "", 0, false, {}},
        // A term never spans the two characters of a line break.
        SearchCase{"TermAcrossABreakIsNotFound", true, "1 loop", 0, false, {}},
        SearchCase{"PreviousBeforeTheSecondFindsTheFirst", false, "loop", 26, false, {9, false}},
        SearchCase{"PreviousStartsBeforeTheSelection", false, "loop", 27, false, {26, false}},
        SearchCase{"PreviousBeforeTheFirstWrapsToTheBottom", false, "loop", 9, false, {26, true}},
        SearchCase{"PreviousFromTheTopWraps", false, "MVI", 0, false, {0, true}},
        SearchCase{"PreviousNotFound", false, "XRA", 30, false, {}}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.Name); });

TEST(FindAllTest, EveryMatchLeftToRightWithoutOverlap) {
    EXPECT_EQ(FindAll(Program, "loop", false), (std::vector<int>{9, 26}));
    EXPECT_EQ(FindAll(Program, "loop", true), (std::vector<int>{9}));
    // "AAAA" holds "AA" twice side by side, not three times.
    EXPECT_EQ(FindAll("AAAA", "aa", false), (std::vector<int>{0, 2}));
    EXPECT_TRUE(FindAll(Program, "", false).empty());
    EXPECT_TRUE(FindAll("", "A", false).empty());
}

TEST(FoldingTest, LatinOneLettersFoldButNotTheSignsAmongThem) {
    // 0xC9 is E acute, 0xE9 its small letter; 0xD7 the multiplication sign,
    // 0xF7 the division sign, which sit 0x20 apart but are no case pair.
    EXPECT_TRUE(IsMatch("\xC9T", "\xE9t", false));
    EXPECT_FALSE(IsMatch("\xC9T", "\xE9t", true));
    EXPECT_FALSE(IsMatch("\xD7", "\xF7", false));
    EXPECT_FALSE(IsMatch("[", "{", false)); // 0x5B and 0x7B: no letters either
    EXPECT_TRUE(IsMatch("mvi", "MVI", false));
    EXPECT_FALSE(IsMatch("", "", false));
    EXPECT_FALSE(IsMatch("MVI A", "MVI", false));
}

} // namespace
} // namespace pelmora
