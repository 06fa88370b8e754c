// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/InstructionTable.h"

#include "base/Hex.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace pelmora {

namespace {

struct RowSpec {
    std::string_view Mnemonic; // empty: the opcode has no row
    std::string_view Operand1;
    std::string_view Operand2;
};

constexpr std::array<std::string_view, 8> Regs = {"B", "C", "D", "E", "H", "L", "M", "A"};
constexpr std::array<std::string_view, 4> Pairs = {"BC", "DE", "HL", "SP"};
constexpr std::array<std::string_view, 4> StackPairs = {"BC", "DE", "HL", "PSW"};
constexpr std::array<std::string_view, 8> Alu = {"ADD", "ADC", "SUB", "SBB",
                                                 "ANA", "XRA", "ORA", "CMP"};
constexpr std::array<std::string_view, 8> AluImmediate = {"ADI", "ACI", "SUI", "SBI",
                                                          "ANI", "XRI", "ORI", "CPI"};
constexpr std::array<std::string_view, 8> Returns = {"RNZ", "RZ",  "RNC", "RC",
                                                     "RPO", "RPE", "RP",  "RM"};
constexpr std::array<std::string_view, 8> Jumps = {"JNZ", "JZ",  "JNC", "JC",
                                                   "JPO", "JPE", "JP",  "JM"};
constexpr std::array<std::string_view, 8> Calls = {"CNZ", "CZ",  "CNC", "CC",
                                                   "CPO", "CPE", "CP",  "CM"};

// The standard encoding, decoded by bit fields:
//   00 ddd 1xx  INR/DCR/MVI on register ddd     00 pp x001  LXI/DAD on pair pp
//   01 ddd sss  MOV ddd,sss (01 110 110 = HLT)  10 ooo sss  ALU op ooo on sss
//   11 ccc 000  Rcc    11 ccc 010  Jcc    11 ccc 100  Ccc    11 ooo 110  ALU immediate
// RIM, SIM, DI, EI, RST and the undefined opcodes have no row.
RowSpec Decode(int op) {
    const int mid = op >> 3 & 7;
    const int low = op & 7;
    const int pair = op >> 4 & 3;
    if (op >= 0x40 && op < 0x80) {
        if (op == 0x76) {
            return {"HLT", "", ""};
        }
        return {"MOV", Regs[mid], Regs[low]};
    }
    if (op >= 0x80 && op < 0xC0) {
        return {Alu[mid], Regs[low], ""};
    }
    if (op < 0x40) {
        switch (low) {
        case 4:
            return {"INR", Regs[mid], ""};
        case 5:
            return {"DCR", Regs[mid], ""};
        case 6:
            return {"MVI", Regs[mid], "I8"};
        case 7: {
            constexpr std::array<std::string_view, 8> names = {"RLC", "RRC", "RAL", "RAR",
                                                               "DAA", "CMA", "STC", "CMC"};
            return {names[mid], "", ""};
        }
        default:
            break;
        }
        switch (op & 0x0F) {
        case 0x01:
            return {"LXI", Pairs[pair], "I16"};
        case 0x03:
            return {"INX", Pairs[pair], ""};
        case 0x09:
            return {"DAD", Pairs[pair], ""};
        case 0x0B:
            return {"DCX", Pairs[pair], ""};
        default:
            break;
        }
        switch (op) {
        case 0x00:
            return {"NOP", "", ""};
        case 0x02:
            return {"STAX", "BC", ""};
        case 0x12:
            return {"STAX", "DE", ""};
        case 0x0A:
            return {"LDAX", "BC", ""};
        case 0x1A:
            return {"LDAX", "DE", ""};
        case 0x22:
            return {"SHLD", "I16", ""};
        case 0x2A:
            return {"LHLD", "I16", ""};
        case 0x32:
            return {"STA", "I16", ""};
        case 0x3A:
            return {"LDA", "I16", ""};
        default:
            return {}; // RIM, SIM and the undefined opcodes
        }
    }
    switch (low) {
    case 0:
        return {Returns[mid], "", ""};
    case 2:
        return {Jumps[mid], "I16", ""};
    case 4:
        return {Calls[mid], "I16", ""};
    case 6:
        return {AluImmediate[mid], "I8", ""};
    case 7:
        return {}; // RST
    default:
        break;
    }
    switch (op & 0x0F) {
    case 0x01:
        return {"POP", StackPairs[pair], ""};
    case 0x05:
        return {"PUSH", StackPairs[pair], ""};
    default:
        break;
    }
    switch (op) {
    case 0xC3:
        return {"JMP", "I16", ""};
    case 0xC9:
        return {"RET", "", ""};
    case 0xCD:
        return {"CALL", "I16", ""};
    case 0xD3:
        return {"OUT", "I8", ""};
    case 0xDB:
        return {"IN", "I8", ""};
    case 0xE3:
        return {"XTHL", "", ""};
    case 0xE9:
        return {"PCHL", "", ""};
    case 0xEB:
        return {"XCHG", "", ""};
    case 0xF9:
        return {"SPHL", "", ""};
    default:
        return {}; // DI, EI and the undefined opcodes
    }
}

// The group digit belongs to the mnemonic; it only keeps the row width.
// These groups are the table's own and differ from MnemonicGroupList on
// purpose: here CPI is branch control and PCHL data transfer, as the rows
// of the table have always carried them, while the list puts CPI with the
// logical instructions and PCHL with the branches, where the Code Assistant
// shows their buttons. Nothing reads the digit, so neither is "fixed".
char GroupOf(std::string_view mnemonic) {
    constexpr std::array<std::string_view, 5> groups = {
        " LDA LDAX LHLD LXI MOV MVI PCHL POP PUSH SHLD SPHL STA STAX XCHG XTHL ",
        " ACI ADC ADD ADI DAA DAD DCR DCX INR INX RAL RAR RLC RRC SBB SBI SUB SUI ",
        " ANA ANI CMA CMC CMP ORA ORI STC XRA XRI ",
        " CALL CC CM CNC CNZ CP CPE CPI CPO CZ JC JM JMP JNC JNZ JP JPE JPO JZ RC RET RM RNC RNZ "
        "RP "
        "RPE RPO RZ ",
        " DI EI HLT IN NOP OUT RIM RST SIM "};
    std::string word(1, ' ');
    word += mnemonic;
    word += ' ';
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].find(word) != std::string_view::npos) {
            return static_cast<char>('1' + g);
        }
    }
    return '0';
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
    std::string Text; // the full table
    std::string DefaultText;
    std::vector<std::pair<std::uint64_t, std::vector<int>>> RowsByKey; // sorted by key

    TableIndex() : Text(BuildFullInstructionTable()), DefaultText(BuildInstructionTable()) {
        for (int r = 0; r < FullTableRowCount; ++r) {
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

std::string BuildInstructionTable() {
    std::string text;
    text.reserve(TableRowCount * TableRowStride);
    for (int i = 0; i < 256; ++i) {
        const int op = (0x7C + i) & 0xFF;
        const RowSpec row = Decode(op);
        if (row.Mnemonic.empty()) {
            continue;
        }
        constexpr char hex[] = "0123456789ABCDEF";
        text += hex[op >> 4];
        text += hex[op & 15];
        text += ' ';
        AppendPadded(text, row.Mnemonic, 5);
        AppendPadded(text, row.Operand1, 4);
        AppendPadded(text, row.Operand2, 4);
        text += GroupOf(row.Mnemonic);
        text += "  \r\n";
    }
    return text;
}

namespace {

void AppendRow(std::string& text, int op, std::string_view mnemonic, std::string_view operand1) {
    constexpr char hex[] = "0123456789ABCDEF";
    text += hex[op >> 4];
    text += hex[op & 15];
    text += ' ';
    AppendPadded(text, mnemonic, 5);
    AppendPadded(text, operand1, 4);
    AppendPadded(text, "", 4);
    text += GroupOf(mnemonic);
    text += "  \r\n";
}

} // namespace

std::string BuildFullInstructionTable() {
    std::string text = BuildInstructionTable();
    constexpr std::array<std::string_view, 8> digits = {"0", "1", "2", "3", "4", "5", "6", "7"};
    for (int n = 0; n < 8; ++n) {
        AppendRow(text, 0xC7 + n * 8, "RST", digits[static_cast<std::size_t>(n)]);
    }
    AppendRow(text, 0x20, "RIM", "");
    AppendRow(text, 0x30, "SIM", "");
    AppendRow(text, 0xF3, "DI", "");
    AppendRow(text, 0xFB, "EI", "");
    return text;
}

const std::string& InstructionTable() {
    return Index().DefaultText;
}

const std::string& FullInstructionTable() {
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
    if (key.empty()) {
        return 0;
    }
    const TableIndex& index = Index();
    const int rows = full ? FullTableRowCount : TableRowCount;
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
    const std::string& text = FullInstructionTable();
    return HexDigitValue(text[p - 3]) * 16 + HexDigitValue(text[p - 2]);
}

std::string_view TableRowMnemonic(int p) {
    return std::string_view(FullInstructionTable()).substr(p, 5);
}

std::string_view TableRowOperand1(int p) {
    return std::string_view(FullInstructionTable()).substr(p + 5, 4);
}

std::string_view TableRowOperand2(int p) {
    return std::string_view(FullInstructionTable()).substr(p + 9, 4);
}

char TableRowGroup(int p) {
    return FullInstructionTable()[p + 13];
}

} // namespace pelmora
