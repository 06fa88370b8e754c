// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/InstructionTable.h"

#include "base/Hex.h"
#include "processor/OpcodeDescription.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace pelmora {

namespace {

// The digit of a row: the group of the mnemonic, but CPI and PCHL carry
// the digits the rows have always carried (branch control and data
// transfer), not the groups under which MnemonicGroupList shows them.
// Nothing reads the digit; it only keeps the row width.
char GroupDigit(const OpcodeDescription& d) {
    if (d.Mnemonic == "CPI")
        return '4';
    if (d.Mnemonic == "PCHL")
        return '1';
    return static_cast<char>('1' + static_cast<int>(d.Group));
}

void AppendPadded(std::string& out, std::string_view text, std::size_t width) {
    out += text;
    out.append(width - text.size(), ' ');
}

// Six characters packed into one number, to find the rows of a mnemonic key.
std::uint64_t Pack6(std::string_view s) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        v = v << 8 | static_cast<unsigned char>(s[i]);
    }
    return v;
}

// The table text with, for each mnemonic key, the rows it begins (in table
// order), so that a lookup compares a handful of rows instead of the text.
// The full table's text begins with the default one, so a position means the
// same row in both and the row readers serve both.
struct TableIndex {
    std::string Text; // the chip's table, which begins with the full one
    std::string FullText;
    std::string DefaultText;
    std::vector<std::pair<std::uint64_t, std::vector<int>>> RowsByKey; // sorted by key

    TableIndex()
        : Text(BuildChipInstructionTable()), FullText(BuildFullInstructionTable()),
          DefaultText(BuildInstructionTable()) {
        for (int r = 0; r < ChipTableRowCount; ++r) {
            const std::uint64_t k = Pack6(std::string_view(Text).substr(r * TableRowStride + 2, 6));
            auto it = std::find_if(RowsByKey.begin(), RowsByKey.end(),
                                   [k](const auto& e) { return e.first == k; });
            if (it == RowsByKey.end()) {
                RowsByKey.push_back({k, {r}});
            } else {
                it->second.push_back(r);
            }
        }
        std::sort(RowsByKey.begin(), RowsByKey.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
    }
};

const TableIndex& Index() {
    static const TableIndex Index;
    return Index;
}

// Position (1-based) of column 3 of row r.
constexpr int RowKeyPosition(int r) {
    return r * TableRowStride + 3;
}

} // namespace

namespace {

// The field of an operand: a register or pair by name, "I8", "I16", RST's digit.
std::string OperandField(unsigned op, Operand operand) {
    if (operand == Operand::Restart)
        return std::string(1, static_cast<char>('0' + (op >> 3 & 7)));
    return std::string(OperandName(operand));
}

void AppendRow(std::string& text, unsigned op) {
    const OpcodeDescription& d = Describe(op);
    constexpr char hex[] = "0123456789ABCDEF";
    text += hex[op >> 4];
    text += hex[op & 15];
    text += ' ';
    AppendPadded(text, d.Mnemonic, 5);
    AppendPadded(text, OperandField(op, d.First), 4);
    AppendPadded(text, OperandField(op, d.Second), 4);
    text += GroupDigit(d);
    text += "  \r\n";
}

} // namespace

std::string BuildInstructionTable() {
    std::string text;
    text.reserve(std::size_t{TableRowCount} * TableRowStride);
    for (unsigned i = 0; i < 256; ++i) {
        const unsigned op = (0x7C + i) & 0xFF;
        if (Describe(op).FirstSet == OpcodeSet::Classic)
            AppendRow(text, op);
    }
    return text;
}

std::string BuildFullInstructionTable() {
    std::string text = BuildInstructionTable();
    // The rows of the whole documented 8085 follow, in this order of
    // mnemonics and by opcode within one.
    for (const std::string_view mnemonic : {"RST", "RIM", "SIM", "DI", "EI"})
        for (unsigned op = 0; op < 256; ++op)
            if (Describe(op).FirstSet == OpcodeSet::WholeDocumented &&
                Describe(op).Mnemonic == mnemonic)
                AppendRow(text, op);
    return text;
}

const std::string& InstructionTable() {
    return Index().DefaultText;
}

const std::string& FullInstructionTable() {
    return Index().FullText;
}

std::string BuildChipInstructionTable() {
    std::string text = BuildFullInstructionTable();
    for (unsigned op = 0; op < 256; ++op)
        if (Describe(op).FirstSet == OpcodeSet::Chip)
            AppendRow(text, op);
    for (const OtherMnemonic& other : ChipOtherMnemonics) {
        std::string row;
        AppendRow(row, other.Opcode);
        std::string name(other.Name);
        name.resize(5, ' ');
        text += row.replace(3, 5, name);
    }
    return text;
}

const std::string& ChipInstructionTable() {
    return Index().Text;
}

std::string MnemonicKey(std::string_view mnemonic) {
    if (mnemonic.size() > 5) {
        return {};
    }
    std::string key = " ";
    key += mnemonic;
    key.append(5 - mnemonic.size(), ' ');
    return key;
}

int FindTableRow(std::string_view key, int start) {
    return FindTableRow(key, start, false);
}

int FindTableRow(std::string_view key, int start, bool full) {
    return FindTableRow(key, start, full ? OpcodeSet::WholeDocumented : OpcodeSet::Classic);
}

int FindTableRow(std::string_view key, int start, OpcodeSet set) {
    if (key.empty()) {
        return 0;
    }
    const TableIndex& index = Index();
    const int rows = set == OpcodeSet::Chip              ? ChipTableRowCount
                     : set == OpcodeSet::WholeDocumented ? FullTableRowCount
                                                         : TableRowCount;
    const std::string_view text =
        std::string_view(index.Text).substr(0, static_cast<std::size_t>(rows * TableRowStride));
    const auto matchesAt = [&](int p) {
        return p >= start && static_cast<std::size_t>(p - 1) + key.size() <= text.size() &&
               text.compare(static_cast<std::size_t>(p - 1), key.size(), key) == 0;
    };
    if (key.size() >= 6) {
        // Every match at column 3 begins with the full key of the row's mnemonic.
        const std::uint64_t k = Pack6(key);
        auto it = std::lower_bound(index.RowsByKey.begin(), index.RowsByKey.end(), k,
                                   [](const auto& e, std::uint64_t v) { return e.first < v; });
        if (it == index.RowsByKey.end() || it->first != k) {
            return 0;
        }
        for (int r : it->second) {
            if (r >= rows) {
                break;
            }
            // Rows of one mnemonic mostly differ in their first operand
            // character: test that before comparing the whole key.
            const int p = RowKeyPosition(r);
            if (key.size() > 6 && text[static_cast<std::size_t>(p + 5)] != key[6]) {
                continue;
            }
            if (matchesAt(p)) {
                return RowKeyPosition(r);
            }
        }
        return 0;
    }
    for (int r = 0; r < rows; ++r) {
        if (matchesAt(RowKeyPosition(r))) {
            return RowKeyPosition(r);
        }
    }
    return 0;
}

int TableRowOpcode(int p) {
    const std::string& text = ChipInstructionTable();
    return HexDigitValue(text[p - 3]) * 16 + HexDigitValue(text[p - 2]);
}

std::string_view TableRowMnemonic(int p) {
    return std::string_view(ChipInstructionTable()).substr(p, 5);
}

std::string_view TableRowOperand1(int p) {
    return std::string_view(ChipInstructionTable()).substr(p + 5, 4);
}

std::string_view TableRowOperand2(int p) {
    return std::string_view(ChipInstructionTable()).substr(p + 9, 4);
}

char TableRowGroup(int p) {
    return ChipInstructionTable()[p + 13];
}

} // namespace pelmora
