// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/core/PanelFormat.h"

#include "panel/core/GridLayout.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

// Checks the rules behind the panels without any widgets: which keys a field accepts, how its text
// becomes a byte, and how a grid cell maps to an address or a port. Register boxes and the byte
// editor read text differently, so each has its own tests. The grid tests work on a plain
// MachineState and a ColumnList.
TEST(PanelFormat, Bool) {
    EXPECT_EQ(FormatBool(true), "1");
    EXPECT_EQ(FormatBool(false), "0");
}

TEST(PanelFormat, RegisterKeyFilter) {
    for (const char c : std::string("0123456789abcdefABCDEF\b"))
        EXPECT_TRUE(ValidateInput(c)) << int(c);
    // 0x100 + '1' would pass as the digit 1 if the code were cut to eight bits, so the whole value
    // has to be compared.
    for (const int c : {int('g'), int('G'), int(' '), int('x'), int('-'), 13, 0x100 + '1', -1})
        EXPECT_FALSE(ValidateInput(c)) << c;
}

TEST(PanelFormat, RegisterTextTakesFirstTwoCharacters) {
    struct Case {
        const char* Text;
        std::optional<std::uint8_t> Value;
    };
    // Reading stops at the first character that is not hex: 5z gives 05, but z5 has no digit to
    // start with and gives no value.
    for (const Case c :
         {Case{"5", 0x05}, Case{"abc", 0xAB}, Case{"f", 0x0F}, Case{"", 0}, Case{"FF", 0xFF},
          Case{"5z", 0x05}, Case{"z5", std::nullopt}, Case{" 1", std::nullopt}})
        EXPECT_EQ(ReadRegisterText(c.Text), c.Value) << c.Text;
}

TEST(ByteEditorRules, KeyFilterAndValue) {
    EXPECT_TRUE(ByteEditorAccepts(0, '3'));
    EXPECT_TRUE(ByteEditorAccepts(1, 'c'));
    // The first argument is the length of the text already there, and two digits are the limit.
    EXPECT_FALSE(ByteEditorAccepts(2, '1')); // a third digit
    EXPECT_TRUE(ByteEditorAccepts(2, 8));    // Backspace always
    EXPECT_FALSE(ByteEditorAccepts(0, 'g'));

    EXPECT_EQ(ReadByteText(""), 0);
    EXPECT_EQ(ReadByteText("3"), 0x03);
    EXPECT_EQ(ReadByteText("3c"), 0x3C);
    // Unlike a register box, which would cut this to 12, the byte editor refuses text that is too
    // long.
    EXPECT_EQ(ReadByteText("123"), std::nullopt);
    EXPECT_EQ(ReadByteText("zz"), std::nullopt);
}

TEST(GridLayout, CellsOfMemoryAndPortPairs) {
    MachineState m;
    ColumnList columns; // 8000, 9000, 9100
    m.Memory[0x9005] = 0x3E;
    m.Ports[0x3F] = 0x77;
    m.Memory[0x003F] = 0x11;

    // Two grid columns for each of the three starts and two for the ports.
    ASSERT_EQ(GridColumnCount(columns), 8);
    EXPECT_EQ(GridHeader(columns, 0), "Address");
    EXPECT_EQ(GridHeader(columns, 3), "Data");
    EXPECT_EQ(GridHeader(columns, 6), "IO Port");
    EXPECT_EQ(GridHeader(columns, 7), "Data");

    EXPECT_EQ(GridCellText(m, columns, 5, 2), "9005");
    EXPECT_EQ(GridCellText(m, columns, 5, 3), "3E");
    EXPECT_EQ(GridCellText(m, columns, 0x3F, 6), "3F");
    EXPECT_EQ(GridCellText(m, columns, 0x3F, 7), "77");
    EXPECT_EQ(GridCellAccessibleText(m, columns, 5, 3), "9005: 3E");

    // CellTarget picks port or memory from the column, so the byte at address 003F stays
    // untouched.
    WriteCellByte(m, CellTarget(columns, 0x3F, 7), 0x42);
    EXPECT_EQ(m.Ports[0x3F], 0x42);
    EXPECT_EQ(m.Memory[0x003F], 0x11);

    EXPECT_TRUE(IsEditableCell(columns, 254, 1));
    EXPECT_FALSE(IsEditableCell(columns, 255, 1)); // the last row
    EXPECT_FALSE(IsEditableCell(columns, 0, 0));   // an address cell
}

TEST(GridLayout, HighestColumnEndsBelowFFFF) {
    MachineState m;
    ColumnList columns;
    ASSERT_EQ(columns.Add("FEFF"), ColumnList::AddResult::Added);
    // FEFF + FF = FFFE, so even the last row needs no wrap past FFFF.
    EXPECT_EQ(GridCellText(m, columns, 255, 6), "FFFE");
}

} // namespace
} // namespace pelmora
