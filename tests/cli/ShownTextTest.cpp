// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ShownText.h"

#include <gtest/gtest.h>
#include <ostream>

namespace pelmora::cli {
namespace {

struct Shown {
    const char* Name;
    std::string Text;
    std::string Terminal;
    std::string Json; // without the quotes
};

void PrintTo(const Shown& shown, std::ostream* os) {
    *os << shown.Name;
}

class ShownTextTest : public ::testing::TestWithParam<Shown> {};

TEST_P(ShownTextTest, EscapesWhatATerminalOrAJsonReaderWouldMisread) {
    const Shown& c = GetParam();
    EXPECT_EQ(TerminalText(c.Text), c.Terminal);
    EXPECT_EQ(JsonString(c.Text), "\"" + c.Json + "\"");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShownTextTest,
    ::testing::Values(Shown{"plain", "MVI A,05 ; load", "MVI A,05 ; load", "MVI A,05 ; load"},
                      Shown{"empty", "", "", ""},
                      Shown{"quote_and_backslash", "\"a\\b\"", "\"a\\b\"", "\\\"a\\\\b\\\""},
                      // ESC ] 0 ; t BEL retitles the terminal; ESC [ 2 J clears it.
                      Shown{"retitle", "\x1B]0;t\x07", "\\x1B]0;t\\x07", "\\u001B]0;t\\u0007"},
                      Shown{"nul_keeps_the_rest", std::string("a\0b", 3), "a\\x00b", "a\\u0000b"},
                      Shown{"tab_line_feed_cr", "\t\n\r", "\t\\x0A\\x0D", "\\u0009\\u000A\\u000D"},
                      Shown{"del", "\x7F", "\\x7F", "\\u007F"},
                      Shown{"utf8_passes", "caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC",
                            "caf\xC3\xA9 \xE2\x82\xAC"},
                      // CSI as one raw byte, and as U+009B in UTF-8.
                      Shown{"c1_controls",
                            "\x9B"
                            "2J \xC2\x9B"
                            "2J",
                            "\\x9B2J \\xC2\\x9B2J", "\\u009B2J \\u009B2J"},
                      // Raw, a byte of no valid UTF-8 sequence would leave the output
                      // invalid: the terminal gets it escaped, JSON its code point.
                      Shown{"latin1_letter", "caf\xE9", "caf\\xE9", "caf\\u00E9"},
                      Shown{"cut_sequence_at_end", "x\xE2\x82", "x\\xE2\\x82", "x\\u00E2\\u0082"},
                      Shown{"overlong_is_not_utf8", "\xC0\xAF", "\\xC0\\xAF", "\\u00C0\\u00AF"},
                      Shown{"surrogate_is_not_utf8", "\xED\xA0\x80", "\\xED\\xA0\\x80",
                            "\\u00ED\\u00A0\\u0080"}),
    [](const ::testing::TestParamInfo<Shown>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace pelmora::cli
