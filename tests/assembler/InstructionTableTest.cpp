// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/InstructionTable.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>

namespace pelmora {
namespace {

// Pins down the instruction table, one string of fixed-width rows, and the search that finds a row
// by key. Positions from FindTableRow count from 1 and point at the blank before the mnemonic, so
// the first row's is 3 and RowAt subtracts 3 to reach the row's start; 0 means no match and must
// not reach RowAt, where substr would throw. The search tests pass such positions to RowAt or to
// the field accessors. Other tests cover the key builder, the mnemonic list and the full table,
// which extends the default one.
std::string RowAt(int p) {
    return InstructionTable().substr(static_cast<std::size_t>(p - 3), TableRowWidth);
}

TEST(InstructionTable, ShapeAndEnds) {
    const std::string& t = InstructionTable();
    // 234 rows of 21 characters, 19 of text and a CR LF. The check is fatal because the row
    // arithmetic below would cut at wrong places, or throw, in a text of another size.
    ASSERT_EQ(t.size(), 4914u);
    EXPECT_EQ(t.substr(0, 21), "7C MOV  A   H   1  \r\n");
    EXPECT_EQ(t.substr(t.size() - 21), "7B MOV  A   E   1  \r\n");
    EXPECT_EQ(t, BuildInstructionTable());
    // Columns count from 0: opcode at 0, mnemonic at 3, operands at 8 and 12, group digit at 16.
    // The blanks checked at 2, 7, 11 and 15 keep these fields apart.
    for (int r = 0; r < TableRowCount; ++r) {
        const std::string row = t.substr(static_cast<std::size_t>(r * TableRowStride), 21);
        SCOPED_TRACE(row);
        EXPECT_EQ(row[2], ' ');
        EXPECT_EQ(row[7], ' ');
        EXPECT_EQ(row[11], ' ');
        EXPECT_EQ(row[15], ' ');
        EXPECT_TRUE(row[16] >= '1' && row[16] <= '5');
        EXPECT_EQ(row.substr(17), "  \r\n");
    }
}

TEST(InstructionTable, RowsInBindingOrderWithTheRightHoles) {
    const std::string& t = InstructionTable();
    std::vector<int> opcodes;
    opcodes.reserve(TableRowCount);
    for (int r = 0; r < TableRowCount; ++r) {
        opcodes.push_back(
            std::stoi(t.substr(static_cast<std::size_t>(r * TableRowStride), 2), nullptr, 16));
    }
    std::vector<int> expected;
    const std::set<int> absent = {0x20, 0x30, 0xF3, 0xFB, 0xC7, 0xCF, 0xD7, 0xDF, 0xE7, 0xEF, 0xF7,
                                  0xFF, 0x08, 0x10, 0x18, 0x28, 0x38, 0xCB, 0xD9, 0xDD, 0xED, 0xFD};
    // Rows run upward from 7C and wrap: i = 131 gives FF, i = 132 gives 00 and i = 255 ends at 7B.
    // Dropping the 22 absent opcodes leaves 234, so comparing the vectors also rules out duplicate
    // or missing rows.
    for (int i = 0; i < 256; ++i) {
        const int op = (0x7C + i) & 0xFF;
        if (!absent.contains(op)) {
            expected.push_back(op);
        }
    }
    EXPECT_EQ(opcodes, expected);
}

TEST(InstructionTable, ExampleRowsExactly) {
    const std::string& t = InstructionTable();
    for (const char* row : {"7C MOV  A   H   1  ", "06 MVI  B   I8  1  ", "01 LXI  BC  I16 1  ",
                            "C5 PUSH BC      1  ", "F5 PUSH PSW     1  ", "C3 JMP  I16     4  ",
                            "C6 ADI  I8      2  ", "FE CPI  I8      4  ", "86 ADD  M       2  ",
                            "76 HLT          5  ", "00 NOP          5  ", "22 SHLD I16     1  ",
                            "2A LHLD I16     1  ", "32 STA  I16     1  ", "3A LDA  I16     1  ",
                            "E3 XTHL         1  ", "E9 PCHL         1  ", "EB XCHG         1  ",
                            "F9 SPHL         1  ", "D3 OUT  I8      5  ", "DB IN   I8      5  ",
                            "31 LXI  SP  I16 1  ", "39 DAD  SP      2  ", "12 STAX DE      1  ",
                            "1A LDAX DE      1  ", "F1 POP  PSW     1  ", "E4 CPO  I16     4  ",
                            "E8 RPE          4  ", "27 DAA          2  ", "3F CMC          3  ",
                            "BE CMP  M       3  ", "70 MOV  M   B   1  ", "36 MVI  M   I8  1  "}) {
        // With the line end added the text is 21 characters long, so it can match only a whole
        // row, not a piece that straddles two.
        EXPECT_NE(t.find(std::string(row) + "\r\n"), std::string::npos) << row;
    }
}

TEST(InstructionTable, MnemonicsMatchTheGroupList) {
    const std::string& t = InstructionTable();
    std::set<std::string> inTable;
    for (int r = 0; r < TableRowCount; ++r) {
        std::string m = t.substr(static_cast<std::size_t>(r * TableRowStride + 3), 5);
        // The five-character field ends in a blank even for a four-letter name, so find succeeds;
        // npos would make erase throw.
        m.erase(m.find(' '));
        inTable.insert(m);
    }
    std::set<std::string> inList;
    std::istringstream words{std::string(MnemonicGroupList)};
    for (std::string w; words >> w;) {
        EXPECT_TRUE(inList.insert(w).second) << w << " listed twice";
    }
    EXPECT_EQ(inTable.size(), 75u);
    EXPECT_EQ(inTable, inList);
}

TEST(MnemonicGroupList, ExactText) {
    EXPECT_EQ(MnemonicGroupList.size(), 301u);
    EXPECT_EQ(std::count(MnemonicGroupList.begin(), MnemonicGroupList.end(), '\n'), 4);
    EXPECT_EQ(MnemonicGroupList.find('\r'), std::string_view::npos);
    EXPECT_TRUE(MnemonicGroupList.starts_with(" LDA LDAX "));
    EXPECT_TRUE(MnemonicGroupList.ends_with("\nHLT IN NOP OUT"));
    EXPECT_NE(MnemonicGroupList.find(" CPI ORA "), std::string_view::npos);
    EXPECT_NE(MnemonicGroupList.find(" RZ PCHL \n"), std::string_view::npos);
}

// The key opens with the blank that precedes a mnemonic in a row and pads the name to five
// characters. The padding separates names with a common start: an unpadded CM would stop at the
// CMP row B8, long before CM at FC. A six-letter name yields an empty key, which finds no row,
// while an empty name yields six blanks.
TEST(MnemonicKey, PadsToSixAndRefusesLongNames) {
    EXPECT_EQ(MnemonicKey("MOV"), " MOV  ");
    EXPECT_EQ(MnemonicKey("CM"), " CM   ");
    EXPECT_EQ(MnemonicKey("PUSH"), " PUSH ");
    EXPECT_EQ(MnemonicKey(""), "      ");
    EXPECT_EQ(MnemonicKey("ABCDE"), " ABCDE");
    EXPECT_EQ(MnemonicKey("ABCDEF"), "");
    EXPECT_EQ(FindTableRow(MnemonicKey("ABCDEF")), 0);
}

struct KeyCase {
    std::string Key;
    std::string Row; // empty: no row
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.Key) << " -> " << ::testing::PrintToString(c.Row);
}

class FindTableRowTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(FindTableRowTest, FindsFirstRowInTableOrder) {
    const int p = FindTableRow(GetParam().Key);
    if (GetParam().Row.empty()) {
        EXPECT_EQ(p, 0);
    } else {
        ASSERT_GT(p, 0);
        EXPECT_EQ((p - 3) % TableRowStride, 0);
        EXPECT_EQ(RowAt(p), GetParam().Row);
    }
}

// A key is compared as a prefix from the blank before the mnemonic. So LXI B matches BC, MOV M M
// finds nothing because 76 is HLT, and a key without the leading blank fails even if its text
// occurs in the table. The last key runs over the row end into the next row and still matches.
INSTANTIATE_TEST_SUITE_P(
    Keys, FindTableRowTest,
    ::testing::Values(
        KeyCase{" MOV  A", "7C MOV  A   H   1  "}, KeyCase{" MOV  ", "7C MOV  A   H   1  "},
        KeyCase{" MOV  A   B", "78 MOV  A   B   1  "}, KeyCase{" MOV  M   M", ""},
        KeyCase{" LXI  B", "01 LXI  BC  I16 1  "}, KeyCase{" LXI  S", "31 LXI  SP  I16 1  "},
        KeyCase{" PUSH P", "F5 PUSH PSW     1  "}, KeyCase{" POP  H", "E1 POP  HL      1  "},
        KeyCase{" STAX H", ""}, KeyCase{" CM   ", "FC CM   I16     4  "},
        KeyCase{" CMP  ", "B8 CMP  B       3  "}, KeyCase{" NOP  ", "00 NOP          5  "},
        KeyCase{" IN   ", "DB IN   I8      5  "}, KeyCase{" INR  A", "3C INR  A       2  "},
        KeyCase{" INR  ", "04 INR  B       2  "}, KeyCase{" ADD  ", "80 ADD  B       2  "},
        KeyCase{" A    ", ""}, KeyCase{" RST  ", ""}, KeyCase{" RIM  ", ""}, KeyCase{" SIM  ", ""},
        KeyCase{" EI   ", ""}, KeyCase{" DI   ", ""}, KeyCase{"MOV", ""}, KeyCase{" I8  ", ""},
        KeyCase{"", ""}, KeyCase{"MOV  A   H   1  \r\n7D", ""},
        KeyCase{" MOV  A   H   1  \r\n7D MOV", "7C MOV  A   H   1  "}));

TEST(FindTableRow, StartPositionWalksThroughMatchingRows) {
    std::vector<int> opcodes;
    // The second argument is the first position considered, so p + 1 leaves out the row just
    // found, and the loop ends at 0. The table starts at 7C, which puts 78 to 7B, its last four
    // rows, after 7F.
    for (int p = FindTableRow(" MOV  A"); p != 0; p = FindTableRow(" MOV  A", p + 1)) {
        opcodes.push_back(TableRowOpcode(p));
    }
    EXPECT_EQ(opcodes, (std::vector<int>{0x7C, 0x7D, 0x7E, 0x7F, 0x78, 0x79, 0x7A, 0x7B}));
    // A start inside a row skips that row's match.
    const int first = FindTableRow(" MOV  A");
    EXPECT_EQ(FindTableRow(" MOV  A", first), first);
    EXPECT_EQ(TableRowOpcode(FindTableRow(" MOV  A", first + 1)), 0x7D);
    EXPECT_EQ(FindTableRow(" NOP  ", FindTableRow(" NOP  ") + 1), 0);
}

TEST(FindTableRow, ShortKeysAreSearchedAtColumnThreeOnly) {
    // " A" first occurs in the operand field of row 7C; the first match at
    // column 3 is ADD.
    EXPECT_EQ(RowAt(FindTableRow(" A")), "80 ADD  B       2  ");
    EXPECT_EQ(RowAt(FindTableRow(" AC")), "CE ACI  I8      2  ");
    EXPECT_EQ(FindTableRow(" Z"), 0);
}

TEST(FindTableRow, RowFieldAccessors) {
    // The accessors take the position the search returns. Text fields keep their padding, and the
    // group is a character, not a number.
    const int p = FindTableRow(" LXI  H");
    EXPECT_EQ(TableRowOpcode(p), 0x21);
    EXPECT_EQ(TableRowMnemonic(p), "LXI  ");
    EXPECT_EQ(TableRowOperand1(p), "HL  ");
    EXPECT_EQ(TableRowOperand2(p), "I16 ");
    EXPECT_EQ(TableRowGroup(p), '1');
}

} // namespace
} // namespace pelmora

namespace pelmora {
namespace {

// The full table is the default one and twelve rows after it, so every key
// of the default set finds the row it always found.
TEST(FullInstructionTable, DefaultRowsThenTheFiveMnemonics) {
    const std::string& full = FullInstructionTable();
    const std::string& plain = InstructionTable();
    ASSERT_EQ(full.size(), static_cast<std::size_t>(FullTableRowCount * TableRowStride));
    EXPECT_EQ(full.substr(0, plain.size()), plain);
    EXPECT_EQ(full.substr(plain.size()),
              "C7 RST  0       5  \r\nCF RST  1       5  \r\nD7 RST  2       5  \r\n"
              "DF RST  3       5  \r\nE7 RST  4       5  \r\nEF RST  5       5  \r\n"
              "F7 RST  6       5  \r\nFF RST  7       5  \r\n20 RIM          5  \r\n"
              "30 SIM          5  \r\nF3 DI           5  \r\nFB EI           5  \r\n");
    for (int r = 0; r < TableRowCount; ++r) {
        // Eight characters from column 2 take the blank, the mnemonic and the start of the first
        // operand. Several rows share such a key, so this compares first matches; they agree
        // because the added rows come last.
        const std::string key = plain.substr(static_cast<std::size_t>(r * TableRowStride + 2), 8);
        EXPECT_EQ(FindTableRow(key, 1, true), FindTableRow(key)) << key;
    }
    for (const char* mnemonic : {"RST", "RIM", "SIM", "DI", "EI"}) {
        EXPECT_EQ(FindTableRow(MnemonicKey(mnemonic)), 0) << mnemonic;
        const int p = FindTableRow(MnemonicKey(mnemonic), 1, true);
        ASSERT_NE(p, 0) << mnemonic;
        EXPECT_EQ(TableRowGroup(p), '5');
    }
    EXPECT_EQ(TableRowOpcode(FindTableRow(MnemonicKey("RST") + "6", 1, true)), 0xF7);
}

} // namespace
} // namespace pelmora
