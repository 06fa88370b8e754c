// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/core/GridLayout.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pelmora {
namespace {

// Checks the texts a screen reader gets for the grid. Several visible headers are the same, so
// here each one carries its column's start, and a data cell gives its address or port along with
// the byte.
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

    // Columns 6 and 7 are the fourth pair, so row 1 is A000 + 1. The data cell repeats the address
    // of its neighbour, which gives the address alone.
    EXPECT_EQ(GridCellAccessibleText(m, columns, 1, 7), "A001: 3E");
    EXPECT_EQ(GridCellAccessibleText(m, columns, 1, 6), "A001");
    EXPECT_EQ(GridCellAccessibleText(m, columns, 0x3F, 9), "Port 3F: 07");
    EXPECT_EQ(GridCellAccessibleText(m, columns, 0x3F, 8), "Port 3F");
}

} // namespace
} // namespace pelmora
