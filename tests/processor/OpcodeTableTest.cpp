// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/OpcodeTable.h"

#include "assembler/InstructionTable.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <string_view>

// The executor's opcode table and the assembler's instruction table text
// describe the same opcodes; nothing but this test ties them together.

namespace pelmora {
namespace {

struct Row {
    std::string Mnemonic, Operand1, Operand2;
};

std::string Trimmed(std::string_view field) {
    const auto end = field.find_last_not_of(' ');
    return std::string(field.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

// Opcode -> its row, read from the text as the assembler reads it.
std::map<int, Row> RowsOfTheText() {
    std::map<int, Row> rows;
    const std::string& text = InstructionTable();
    for (int k = 0; k < TableRowCount; ++k) {
        const std::string_view row(text.data() + static_cast<std::ptrdiff_t>(k) * TableRowStride,
                                   TableRowWidth);
        const int opcode = std::stoi(std::string(row.substr(0, 2)), nullptr, 16);
        EXPECT_TRUE(rows.count(opcode) == 0) << "two rows for " << std::hex << opcode;
        rows[opcode] = {Trimmed(row.substr(3, 5)), Trimmed(row.substr(8, 4)),
                        Trimmed(row.substr(12, 4))};
    }
    return rows;
}

int OperandBytes(const std::string& field) {
    return field == "I8" ? 1 : field == "I16" ? 2 : 0;
}

TEST(OpcodeTable, EveryImplementedOpcodeHasARowOfItsLength) {
    const std::map<int, Row> rows = RowsOfTheText();
    for (int op = 0; op < 256; ++op) {
        const OpcodeInfo& info = OpcodeTable[op];
        const auto row = rows.find(op);
        ASSERT_EQ(info.Implemented, row != rows.end()) << "opcode " << std::hex << op;
        if (row == rows.end())
            continue;
        const Row& r = row->second;
        EXPECT_EQ(info.Length, 1 + OperandBytes(r.Operand1) + OperandBytes(r.Operand2))
            << r.Mnemonic << " " << r.Operand1 << "," << r.Operand2;
    }
}

// The conditional jumps, calls and returns, and nothing else, have a cost
// for the condition failing.
TEST(OpcodeTable, ConditionalExactlyForTheConditionalBranches) {
    const std::string conditions[] = {"NZ", "Z", "NC", "C", "PO", "PE", "P", "M"};
    for (const auto& [op, r] : RowsOfTheText()) {
        bool conditional = false;
        for (const std::string& c : conditions)
            for (const char kind : {'J', 'C', 'R'})
                conditional |= r.Mnemonic == kind + c;
        EXPECT_EQ(OpcodeTable[op].Conditional(), conditional) << r.Mnemonic;
    }
}

// An M operand costs an access of 3 T-states more than the same instruction
// on a register, 6 for INR M and DCR M, which read and write it.
TEST(OpcodeTable, AnMOperandCostsItsAccesses) {
    const std::map<int, Row> rows = RowsOfTheText();
    std::map<std::string, int> costOf; // "MOV B,C" -> T-states
    for (const auto& [op, r] : rows)
        costOf[r.Mnemonic + " " + r.Operand1 + "," + r.Operand2] = OpcodeTable[op].TStates;
    int checked = 0;
    for (const auto& [op, r] : rows) {
        if (r.Operand1 != "M" && r.Operand2 != "M")
            continue;
        const std::string asRegisters = r.Mnemonic + " " + (r.Operand1 == "M" ? "B" : r.Operand1) +
                                        "," + (r.Operand2 == "M" ? "B" : r.Operand2);
        ASSERT_TRUE(costOf.count(asRegisters)) << asRegisters;
        const int extra = r.Mnemonic == "INR" || r.Mnemonic == "DCR" ? 6 : 3;
        EXPECT_EQ(OpcodeTable[op].TStates, costOf[asRegisters] + extra)
            << r.Mnemonic << " " << r.Operand1 << "," << r.Operand2;
        ++checked;
    }
    EXPECT_EQ(checked, 7 + 7 + 8 + 3); // MOV r,M; MOV M,r; the ALU on M; INR, DCR, MVI M
}

} // namespace
} // namespace pelmora
