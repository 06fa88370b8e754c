// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/InstructionText.h"

#include "assembler/InstructionTable.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace pelmora {

namespace {

// Cuts the blanks that pad a table field on the right; a field of nothing but blanks becomes
// empty, which InstructionText takes as no operand. The result is a view into field, so the
// characters must outlive it.
std::string_view Trimmed(std::string_view field) {
    const auto end = field.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : field.substr(0, end + 1);
}

struct Row {
    std::string_view Mnemonic, Operand1, Operand2;
};

// The table's row of each opcode, found once; the full table's rows add
// those of the five mnemonics of the whole documented 8085.
std::array<Row, 256> FindRows(int rows) {
    std::array<Row, 256> byOpcode{};
    for (int r = 0; r < rows; ++r) {
        const int p = r * TableRowStride + 3; // where FindTableRow points
        // An opcode that no row names keeps its empty Row, and InstructionText then returns an
        // empty text. Should two rows name the same opcode, the later one stands.
        byOpcode[static_cast<std::size_t>(TableRowOpcode(p))] = {Trimmed(TableRowMnemonic(p)),
                                                                 Trimmed(TableRowOperand1(p)),
                                                                 Trimmed(TableRowOperand2(p))};
    }
    return byOpcode;
}

// Both tables are built at the first call, whichever is asked for, and live until the program
// ends, so the reference stays valid.
const std::array<Row, 256>& RowsByOpcode(bool full) {
    static const std::array<Row, 256> Rows = FindRows(TableRowCount);
    static const std::array<Row, 256> FullRows = FindRows(FullTableRowCount);
    return full ? FullRows : Rows;
}

std::string Operand(std::string_view field, std::uint8_t low, std::uint8_t high) {
    char text[8];
    if (field == "I8") {
        std::snprintf(text, sizeof text, "%02X", low);
        return text;
    }
    if (field == "I16") {
        // The low byte comes first after the opcode: low 00 and high 20 print as 2000.
        std::snprintf(text, sizeof text, "%04X", high << 8 | low);
        return text;
    }
    if (field == "BC" || field == "DE" || field == "HL") {
        return std::string(field.substr(0, 1)); // LXI H, PUSH B: as the source has it
    }
    // Single registers, M, SP and PSW stand in the table as the source writes them.
    return std::string(field);
}

} // namespace

std::string InstructionText(std::uint8_t opcode, std::uint8_t low, std::uint8_t high, bool full) {
    const Row& row = RowsByOpcode(full)[opcode];
    std::string text(row.Mnemonic);
    if (!row.Operand1.empty()) {
        text += ' ';
        text += Operand(row.Operand1, low, high);
    }
    if (!row.Operand2.empty()) {
        text += ',';
        text += Operand(row.Operand2, low, high);
    }
    return text;
}

} // namespace pelmora
