// SPDX-License-Identifier: GPL-3.0-or-later
#include "aids/core/DelayDesigner.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace pelmora {
namespace {

// Checks the text of the delay routines, the parsing of typed answers and the label counter that
// numbers the loops. Single and Nested build the expected text for one loop and for a loop within
// a loop, from the hexadecimal counts and a label number. The table compares DelayRoutineText with
// them, while the other tests go through DesignDelay, which decides between inserting, refusing as
// too long and doing nothing.
std::string Single(const std::string& count, int n) {
    const std::string label = "dd_" + std::to_string(n);
    return "\r\nlxi d," + count + "\r\n" + label + ":\r\ndcx d\r\nmov a,e\r\nora d\r\njnz " +
           label + "\r\n";
}

// Takes two labels: n is the outer loop and n - 1 the inner, so the counter rises by two.
std::string Nested(const std::string& outer, const std::string& inner, int n) {
    const std::string o = "dd_" + std::to_string(n);
    const std::string i = "dd_" + std::to_string(n - 1);
    return "\r\nmvi b," + outer + "\r\n" + o + ":\r\nlxi d," + inner + "\r\n" + i +
           ":\r\ndcx d\r\nmov a,e\r\nora d\r\njnz " + i + "\r\ndcr b\r\njnz " + o + "\r\n";
}

struct DelayCase {
    std::int32_t Ms;
    std::string Expected; // with the label counter at 0 before
};

// GoogleTest finds this by its name and uses it in failure messages in place of the raw bytes of
// the struct.
void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << c.Ms << " ms";
}

class DelayFigures : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DelayFigures, RoutineTextMatches) {
    std::int16_t labels = 0;
    EXPECT_EQ(DelayRoutineText(GetParam().Ms, labels), GetParam().Expected);
}

// At 24 T-states of 0.325 microseconds a pass takes 0.0078 ms. 511 ms needs FFE8, 65512 passes,
// which still fits a register pair; 512 ms would need more than 65535, so a second loop starts
// there. For 1000 ms it is 3 times A6EF: 3 * 42735 * 0.0078 = 1000.
INSTANTIATE_TEST_SUITE_P(Table, DelayFigures,
                         ::testing::Values(DelayCase{1, Single("80", 1)},
                                           DelayCase{10, Single("502", 1)},
                                           DelayCase{100, Single("3214", 1)},
                                           DelayCase{511, Single("FFE8", 1)},
                                           // inner 32820.5 rounds to the even 32820
                                           DelayCase{512, Nested("2", "8034", 2)},
                                           DelayCase{1000, Nested("3", "A6EF", 2)},
                                           DelayCase{5000, Nested("B", "E3A3", 2)},
                                           DelayCase{129000, Nested("FF", "FD59", 2)}),
                         [](const auto& info) { return std::to_string(info.param.Ms) + "ms"; });

TEST(DelayDesigner, LabelsNumberOnAcrossRoutines) {
    std::int16_t labels = 0;
    EXPECT_EQ(DelayRoutineText(1, labels), Single("80", 1));
    EXPECT_EQ(DelayRoutineText(1, labels), Single("80", 2));
    // Two labels are taken already, so the inner loop gets dd_3 and the outer dd_4.
    EXPECT_EQ(DelayRoutineText(512, labels), Nested("2", "8034", 4));
    EXPECT_EQ(labels, 4);
}

TEST(DelayDesigner, AnswersThatInsertNothing) {
    // Besides text that is no number, this holds values outside 32 bits and ones that round to
    // zero: 0.5 goes to the even 0.
    for (const char* answer : {"", "   ", "abc", "12abc", "0x10", "inf", "nan", "1e20",
                               "-99999999999", "0", "-5", "0.4", "0.5", "1,000"}) {
        std::int16_t labels = 0;
        const DelayDecision d = DesignDelay(answer, labels);
        EXPECT_EQ(d.What, DelayDecision::Action::Nothing) << answer;
        EXPECT_TRUE(d.Text.empty()) << answer;
        EXPECT_EQ(labels, 0) << answer;
    }
}

TEST(DelayDesigner, TooLongFromOneMillisecondPastTheLimit) {
    std::int16_t labels = 0;
    EXPECT_EQ(DesignDelay("129001", labels).What, DelayDecision::Action::TooLong);
    // The largest 32-bit value still counts as a number and is too long; one more is no longer a
    // number.
    EXPECT_EQ(DesignDelay("2147483647", labels).What, DelayDecision::Action::TooLong);
    EXPECT_EQ(labels, 0);
    const DelayDecision last = DesignDelay("129000", labels);
    EXPECT_EQ(last.What, DelayDecision::Action::Insert);
    // At the limit the outer count is FF, the most an 8-bit register holds.
    EXPECT_EQ(last.Text, Nested("FF", "FD59", 2));
}

TEST(DelayDesigner, FractionsRoundHalfToEven) {
    EXPECT_EQ(ParseDelayMilliseconds("2.5"), 2);
    EXPECT_EQ(ParseDelayMilliseconds("3.5"), 4);
    EXPECT_EQ(ParseDelayMilliseconds(" 10.51 "), 11);
    EXPECT_EQ(ParseDelayMilliseconds("+7"), 7);
    EXPECT_EQ(ParseDelayMilliseconds("1e3"), 1000);
    EXPECT_EQ(ParseDelayMilliseconds("-3"), -3);
    EXPECT_EQ(ParseDelayMilliseconds("2147483648"), std::nullopt);
    EXPECT_EQ(RoundHalfEven(-2.5), -2.0);
    EXPECT_EQ(RoundHalfEven(-3.5), -4.0);
    std::int16_t labels = 0;
    EXPECT_EQ(DesignDelay("1.4", labels).Text, Single("80", 1));
}

} // namespace
} // namespace pelmora
