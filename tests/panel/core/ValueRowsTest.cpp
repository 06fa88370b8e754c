// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/core/ValueRows.h"

#include "processor/MachineState.h"

#include <gtest/gtest.h>
#include <memory>

namespace pelmora {
namespace {

// Checks the text cells of a machine's registers and flags in both directions. WriteValue puts a
// number into the state, and ReadValue and ValueCell bring it back as a number or as formatted
// text. ParseValueCell goes the other way, from typed text to a number that fits the cell, or to
// nullopt. ValueCellEditable says which cells take typing at all.
TEST(ValueRowsTest, EveryRowReadsAndWritesItsOwnPart) {
    auto m = std::make_unique<MachineState>();
    WriteValue(*m, ValueRow::BC, 0x1234);
    WriteValue(*m, ValueRow::E, 0x56);
    WriteValue(*m, ValueRow::HL, 0x9000);
    WriteValue(*m, ValueRow::SP, 0xFFF0);
    EXPECT_EQ(m->B, 0x12);
    EXPECT_EQ(m->C, 0x34);
    // Writing E alone leaves D at the zero of a fresh state, so the pair reads 0056h.
    EXPECT_EQ(ReadValue(*m, ValueRow::DE), 0x0056);
    EXPECT_EQ(m->H, 0x90);
    EXPECT_EQ(ReadValue(*m, ValueRow::SP), 0xFFF0);
    EXPECT_EQ(ValueCell(*m, ValueRow::BC, ValueColumn::Binary), "0001 0010 0011 0100");
    // 34h is 52 in decimal and the character '4'; a signed cell shows the plus as well.
    EXPECT_EQ(ValueCell(*m, ValueRow::C, ValueColumn::Signed), "+52");
    EXPECT_EQ(ValueCell(*m, ValueRow::C, ValueColumn::Ascii), "'4'");
    EXPECT_EQ(ValueCell(*m, ValueRow::BC, ValueColumn::Ascii), "");
    WriteValue(*m, ValueRow::DE, 0x4869);
    EXPECT_EQ(ValueCell(*m, ValueRow::DE, ValueColumn::Ascii), "'Hi'");
    EXPECT_EQ(ValueCell(*m, ValueRow::HL, ValueColumn::Name), "HL");
}

// The classic models keep bits 5 and 1 of the flag byte clear; the chip has K and V there.
TEST(ValueRowsTest, TheFlagByteKeepsTheModelsBits) {
    auto m = std::make_unique<MachineState>();
    WriteValue(*m, ValueRow::Flags, 0xFF);
    // D5h is 1101 0101: bits 5, 3 and 1 are dropped from the FFh written.
    EXPECT_EQ(ReadValue(*m, ValueRow::Flags), 0xD5);
    EXPECT_TRUE(m->S && m->Z && m->AC && m->P && m->CY);
    m->Int.Full = m->Int.Chip = true;
    WriteValue(*m, ValueRow::Flags, 0xFF);
    // With both switches on, bits 5 and 1 are held too and only bit 3 stays clear: F7h.
    EXPECT_EQ(ReadValue(*m, ValueRow::Flags), 0xF7);
}

struct Typed {
    const char* Text;
    ValueColumn Column;
    // The width decides what fits and how a negative number wraps: -4 in 8 bits is FCh, -1 in 16
    // bits is FFFFh.
    int Bits;
    std::optional<std::uint16_t> Value;
};

TEST(ValueRowsTest, PlainDigitsAreReadInTheColumnsBaseAndEveryFormAnywhere) {
    // A trailing letter is a digit first where the column's base has it: "60d" in a hex cell is
    // 60Dh, while "10b" in a decimal cell is binary 2.
    const Typed cases[] = {
        {"3D", ValueColumn::Hex, 8, 0x3D},
        {"10B", ValueColumn::Hex, 16, 0x10B},
        {"9000", ValueColumn::Hex, 16, 0x9000},
        {"60", ValueColumn::Unsigned, 8, 60},
        {"-4", ValueColumn::Signed, 8, 0xFC},
        {"-1", ValueColumn::Signed, 16, 0xFFFF},
        {"128", ValueColumn::Signed, 8, 128},
        {"0011 1100", ValueColumn::Binary, 8, 0x3C},
        {"<", ValueColumn::Ascii, 8, '<'},
        {"'<'", ValueColumn::Ascii, 8, '<'},
        {"3Ch", ValueColumn::Unsigned, 8, 0x3C},
        {"60d", ValueColumn::Hex, 16, 0x60D},
        {" 7F ", ValueColumn::Hex, 8, 0x7F},
        // Nothing that does not fit or is no number: the machine keeps its value.
        {"100", ValueColumn::Hex, 8, std::nullopt},
        {"256", ValueColumn::Unsigned, 8, std::nullopt},
        {"-129", ValueColumn::Signed, 8, std::nullopt},
        {"012", ValueColumn::Binary, 8, std::nullopt},
        {"", ValueColumn::Hex, 8, std::nullopt},
        {"xyz", ValueColumn::Unsigned, 8, std::nullopt},
        {"3C", ValueColumn::Unsigned, 8, std::nullopt},
        {"10b", ValueColumn::Unsigned, 8, 2},
    };
    for (const Typed& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ParseValueCell(c.Text, c.Column, c.Bits), c.Value);
    }
}

TEST(ValueRowsTest, OnlyTheBytesTakeACharacter) {
    EXPECT_TRUE(ValueCellEditable(ValueRow::A, ValueColumn::Ascii));
    EXPECT_TRUE(ValueCellEditable(ValueRow::Flags, ValueColumn::Binary));
    // A pair shows its two characters but does not take them as input.
    EXPECT_FALSE(ValueCellEditable(ValueRow::HL, ValueColumn::Ascii));
    EXPECT_TRUE(ValueCellEditable(ValueRow::HL, ValueColumn::Signed));
    EXPECT_FALSE(ValueCellEditable(ValueRow::A, ValueColumn::Name));
}

} // namespace
} // namespace pelmora
