#include "ui/core/AccessText.h"

#include "panel/core/GridLayout.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

struct CaptionCase {
    const char* Caption;
    const char* Spoken;
    char Letter;
};

class CaptionTest : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionTest, SpokenTextAndAccessLetter) {
    const CaptionCase& c = GetParam();
    EXPECT_EQ(CaptionWithoutMarker(c.Caption), c.Spoken);
    EXPECT_EQ(AccessLetter(c.Caption), c.Letter);
}

INSTANTIATE_TEST_SUITE_P(
    Captions, CaptionTest,
    ::testing::Values(CaptionCase{"&Assemble", "Assemble", 'A'},
                      CaptionCase{"S&low Run", "Slow Run", 'L'},
                      CaptionCase{"Start &Code Assistant", "Start Code Assistant", 'C'},
                      CaptionCase{"R&eset", "Reset", 'E'}, CaptionCase{"Clear", "Clear", 0},
                      CaptionCase{"", "", 0},
                      // "&&" is a plain ampersand, not a marker.
                      CaptionCase{"Load && &Go", "Load & Go", 'G'}, CaptionCase{"R&&D", "R&D", 0},
                      // A marker at the very end marks nothing.
                      CaptionCase{"Stop&", "Stop", 0}));

TEST(GridAccessibleText, HeadersNameTheirColumnAndCellsTheirByte) {
    MachineState m;
    ColumnList columns; // 8000, 9000, 9100
    ASSERT_EQ(columns.Add("a000"), ColumnList::AddResult::Added);
    m.Memory[0xA001] = 0x3E;
    m.Ports[0x3F] = 0x07;

    const std::vector<std::string> expected = {
        "Address 8000", "Data 8000",    "Address 9000", "Data 9000", "Address 9100",
        "Data 9100",    "Address A000", "Data A000",    "IO Port",   "Port data"};
    ASSERT_EQ(GridColumnCount(columns), static_cast<int>(expected.size()));
    for (int col = 0; col < GridColumnCount(columns); ++col)
        EXPECT_EQ(GridHeaderAccessibleText(columns, col), expected[static_cast<size_t>(col)]);

    EXPECT_EQ(GridCellAccessibleText(m, columns, 1, 7), "A001: 3E");
    EXPECT_EQ(GridCellAccessibleText(m, columns, 1, 6), "A001");
    EXPECT_EQ(GridCellAccessibleText(m, columns, 0x3F, 9), "Port 3F: 07");
    EXPECT_EQ(GridCellAccessibleText(m, columns, 0x3F, 8), "Port 3F");
}

} // namespace
} // namespace pelmora
