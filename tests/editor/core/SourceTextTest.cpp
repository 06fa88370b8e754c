// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/SourceText.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

// Checks the text helpers that need no widget: finding a line by its number, unifying line breaks,
// splitting words and measuring an instruction without its comment. The line and break checks are
// tables, each row a named case handed to one parameterized test, so a new case needs only a new
// row with a unique name. Offsets count CR and LF as two characters, and line numbers start at 1.
struct LineCase {
    const char* Name;
    std::string Text;
    int Line;
    TextSelection Expected;
};

class LineSelectionTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineSelectionTest, SelectsTheLineWithoutItsBreak) {
    const LineCase& c = GetParam();
    EXPECT_EQ(LineSelection(c.Text, c.Line), c.Expected);
}

// "MVI A,1\r\n\r\nHLT" : line 1 at 0..7, line 2 empty at 9, line 3 at 11..14.
const std::string Program = "MVI A,1\r\n\r\nHLT";

INSTANTIATE_TEST_SUITE_P(
    Cases, LineSelectionTest,
    ::testing::Values(LineCase{"FirstLine", Program, 1, {0, 7}},
                      LineCase{"EmptyLineGivesCaretAtItsStart", Program, 2, {9, 0}},
                      LineCase{"LastLineRunsToTheEnd", Program, 3, {11, 3}},
                      LineCase{"OneLineWithoutBreakIsWholeText", "NOP", 1, {0, 3}},
                      LineCase{"LineAfterFinalBreakIsEmpty", "NOP\r\n", 2, {5, 0}},
                      LineCase{"EmptyText", "", 1, {0, 0}},
                      // Beyond the end the searches wrap: the first line from its second
                      // character, or an earlier line when one more search finds a break.
                      LineCase{"OneBeyondWrapsToFirstLineSecondChar", "ABC\r\nD", 3, {1, 2}},
                      LineCase{"TwoBeyondLandsOnAnEarlierLine", "A\r\nB\r\nC", 5, {3, 1}},
                      LineCase{"BeyondEndOfTextWithoutBreak", "NOP", 2, {1, 2}},
                      LineCase{"BeyondEndOfEmptyTextStaysInside", "", 2, {0, 0}},
                      LineCase{"WrapOntoLeadingBreakStaysValid", "\r\nA", 3, {1, 0}},
                      LineCase{"NegativeLineActsAsFirst", Program, -4, {0, 7}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(LineSelection, EveryLineOfAProgramMatchesItsText) {
    const std::string text = "START:\r\n MVI A,05\r\n\tDCR A ; count\r\nJNZ START\r\nHLT";
    const char* lines[] = {"START:", " MVI A,05", "\tDCR A ; count", "JNZ START", "HLT"};
    for (int line = 1; line <= 5; ++line) {
        const TextSelection s = LineSelection(text, line);
        EXPECT_EQ(text.substr(s.Start, s.Length), lines[line - 1]) << "line " << line;
    }
}

struct BreakCase {
    const char* Name;
    std::string Bytes;
    std::string CrLf;
};

class LineBreakTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreakTest, EveryBreakFormBecomesOneCrLf) {
    const BreakCase& c = GetParam();
    EXPECT_EQ(ToCrLfText(c.Bytes), c.CrLf);
    // Copied rather than replaced in place: GCC 12 warns of a false overlap
    // in std::string::replace.
    const std::string crlf = c.CrLf;
    std::string lf;
    // Builds the expected LF text from the CR LF one. For "A\r\nB" the pair at 1 adds one LF and
    // the extra step skips offset 2. At the last character compare sees a single character, so it
    // cannot match or read past the end.
    for (std::size_t i = 0; i < crlf.size(); ++i) {
        const bool pair = crlf.compare(i, 2, "\r\n") == 0;
        lf += pair ? '\n' : crlf[i];
        i += pair ? 1 : 0;
    }
    EXPECT_EQ(ToLfText(c.Bytes), lf);
}

// The case with a NUL byte passes its length, 6, because a std::string made from the bare literal
// would stop at that byte. In "A\r\r\nB" the first CR is a break by itself and only the second
// pairs with the LF.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreakTest,
    ::testing::Values(BreakCase{"CrLfUnchanged", "A\r\nB\r\n", "A\r\nB\r\n"},
                      BreakCase{"LfOnly", "A\nB\n\nC", "A\r\nB\r\n\r\nC"},
                      BreakCase{"LoneCr", "A\rB", "A\r\nB"},
                      BreakCase{"Mixed", "A\r\nB\nC\rD", "A\r\nB\r\nC\r\nD"},
                      BreakCase{"CrThenCrLfIsTwoBreaks", "A\r\r\nB", "A\r\n\r\nB"},
                      BreakCase{"EightBitAndNulBytesKept", std::string("\xE9\t;\xFF\0x", 6),
                                std::string("\xE9\t;\xFF\0x", 6)},
                      BreakCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SplitWords, SplitsAtSpacesAndLineFeeds) {
    // A space next to a line feed, or one at the start, must not produce an empty word.
    EXPECT_EQ(SplitWords(" LDA MOV \nADD \nHLT IN"),
              (std::vector<std::string>{"LDA", "MOV", "ADD", "HLT", "IN"}));
    EXPECT_TRUE(SplitWords(" \n ").empty());
}

TEST(InstructionLength, StopsBeforeTheComment) {
    // Blanks before the comment are not counted, so "loop: dcr b" gives 11. A semicolon inside
    // single or double quotes starts no comment, which is why the db line runs to 13.
    for (const auto& [line, length] : {std::pair<std::string_view, int>{"mvi a,3f", 8},
                                       {"loop: dcr b   ; a long comment ; more", 11},
                                       {"\t; only a comment", 0},
                                       {"db ';', \"a;b\" ; two quoted", 13},
                                       {"", 0}})
        EXPECT_EQ(InstructionLength(line), length) << line;
}

} // namespace
} // namespace pelmora
