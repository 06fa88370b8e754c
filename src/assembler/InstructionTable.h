// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "processor/OpcodeDescription.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace pelmora {

// The 8085 vocabulary as one text of fixed-width rows, written from the
// opcode description (processor/OpcodeDescription.h), searched as text by
// the assembler and the Code Assistant. Each row is 19 characters plus CR LF:
//
//   columns 1-2 opcode, 3 space, 4-8 mnemonic, 9-12 operand 1,
//           13-16 operand 2, 17 group digit, 18-19 spaces
//
// Operand fields hold a register (B C D E H L M A), a pair (BC DE HL SP PSW),
// "I8", "I16" or blanks. The row order starts at opcode 7C and wraps from FE
// to 00; a search takes the first match, so the order is part of the meaning.
inline constexpr int TableRowCount = 234;
// The whole documented 8085: the same rows, then RST 0 to RST 7 (operand 1
// the digit), RIM, SIM, DI and EI. Appended, so that every key finds in it
// the row it finds in the default table.
inline constexpr int FullTableRowCount = TableRowCount + 12;
// The chip: the same rows again, then its ten undocumented instructions by
// opcode, and JNX5 and JX5, the other names of JNK and JK.
inline constexpr int ChipTableRowCount = FullTableRowCount + 12;
inline constexpr int TableRowWidth = 19;
inline constexpr int TableRowStride = TableRowWidth + 2; // with CR LF

// Builds the table text from scratch.
std::string BuildInstructionTable();

// The table, built once on first use and never changed.
const std::string& InstructionTable();

std::string BuildFullInstructionTable();
const std::string& FullInstructionTable();

std::string BuildChipInstructionTable();
const std::string& ChipInstructionTable();

// One space, the mnemonic, then spaces up to six characters: the key covers
// columns 3 to 8 of a row. A mnemonic longer than five characters has no key
// and gives an empty text, which matches no row.
std::string MnemonicKey(std::string_view mnemonic);

// 1-based position in InstructionTable() where key matches at column 3 of a
// row, searching from position start (1-based) on; 0 when there is none. The
// key may run on into the operand fields. Calling again with the result + 1
// finds the next matching row.
int FindTableRow(std::string_view key, int start = 1);
// The same search in the full table when full is set.
int FindTableRow(std::string_view key, int start, bool full);
// The same search in the table of a set.
int FindTableRow(std::string_view key, int start, OpcodeSet set);

// Fields of the row found at position p (a result of FindTableRow, in
// either table).
int TableRowOpcode(int p);                // the opcode, 0-255
std::string_view TableRowMnemonic(int p); // five characters, padded
std::string_view TableRowOperand1(int p); // four characters, padded
std::string_view TableRowOperand2(int p); // four characters, padded
char TableRowGroup(int p);                // '1' to '5'

namespace detail {

// The mnemonics of a set, one entry each, in the order of the group list:
// by group; within a group those of the smaller sets first, then by name;
// PCHL, the jump through HL, closes the branches named J, C and R.
struct ListedMnemonic {
    std::string_view Name;
    InstructionGroup Group = InstructionGroup::DataTransfer;
    OpcodeSet Set = OpcodeSet::Classic;
};

constexpr bool ListedBefore(const ListedMnemonic& a, const ListedMnemonic& b) {
    const auto last = [](const ListedMnemonic& m) {
        const char first = m.Name.front();
        return m.Group == InstructionGroup::Branch && first != 'J' && first != 'C' && first != 'R';
    };
    if (a.Group != b.Group)
        return a.Group < b.Group;
    if (a.Set != b.Set)
        return a.Set < b.Set;
    if (last(a) != last(b))
        return last(b);
    return a.Name < b.Name;
}

struct MnemonicList {
    std::array<ListedMnemonic, 256> Entries{};
    std::size_t Count = 0;
};

constexpr MnemonicList ListMnemonics(OpcodeSet set) {
    MnemonicList list;
    for (const OpcodeDescription& d : Opcodes) {
        if (!d.In(set))
            continue;
        std::size_t i = 0;
        while (i < list.Count && list.Entries[i].Name != d.Mnemonic)
            ++i;
        if (i == list.Count)
            list.Entries[list.Count++] = {d.Mnemonic, d.Group, d.FirstSet};
        else if (d.FirstSet < list.Entries[i].Set)
            list.Entries[i].Set = d.FirstSet;
    }
    for (std::size_t i = 1; i < list.Count; ++i) // insertion sort: a constant expression
        for (std::size_t j = i; j > 0 && ListedBefore(list.Entries[j], list.Entries[j - 1]); --j) {
            const ListedMnemonic moved = list.Entries[j];
            list.Entries[j] = list.Entries[j - 1];
            list.Entries[j - 1] = moved;
        }
    return list;
}

// The list as text: a space first, a space after every mnemonic but the
// last, and an LF after the space that ends a group. Writes into out when
// it is given; returns the length either way.
constexpr std::size_t WriteGroupList(OpcodeSet set, char* out) {
    const MnemonicList list = ListMnemonics(set);
    std::size_t n = 0;
    const auto put = [&](char c) {
        if (out != nullptr)
            out[n] = c;
        ++n;
    };
    put(' ');
    for (std::size_t i = 0; i < list.Count; ++i) {
        for (const char c : list.Entries[i].Name)
            put(c);
        if (i + 1 == list.Count)
            break;
        put(' ');
        if (list.Entries[i + 1].Group != list.Entries[i].Group)
            put('\n');
    }
    return n;
}

template <OpcodeSet Set> constexpr auto BuildGroupList() {
    std::array<char, WriteGroupList(Set, nullptr)> text{};
    WriteGroupList(Set, text.data());
    return text;
}

inline constexpr auto MnemonicGroupText = BuildGroupList<OpcodeSet::Classic>();
inline constexpr auto FullMnemonicGroupText = BuildGroupList<OpcodeSet::WholeDocumented>();
inline constexpr auto ChipMnemonicGroupText = BuildGroupList<OpcodeSet::Chip>();

} // namespace detail

// The 75 mnemonics in their five groups (data transfer, arithmetic, logical,
// branch control, machine control), one line per group joined by LF, read
// from the opcode description. Read by the syntax colouring and the Code
// Assistant. CPI and PCHL stand in other groups than the group digits of
// their table rows: the list places the Code Assistant's buttons, the digits
// only fill the rows.
inline constexpr std::string_view MnemonicGroupList{detail::MnemonicGroupText.data(),
                                                    detail::MnemonicGroupText.size()};

// The same with the five machine control mnemonics of the full set after
// the others, so that the Code Assistant lays out the 75 in their places.
inline constexpr std::string_view FullMnemonicGroupList{detail::FullMnemonicGroupText.data(),
                                                        detail::FullMnemonicGroupText.size()};

// The chip's: its ten undocumented mnemonics in their groups, after the
// documented ones of each group.
inline constexpr std::string_view ChipMnemonicGroupList{detail::ChipMnemonicGroupText.data(),
                                                        detail::ChipMnemonicGroupText.size()};

// The group list of a set.
constexpr std::string_view MnemonicGroupListOf(OpcodeSet set) {
    return set == OpcodeSet::Chip              ? ChipMnemonicGroupList
           : set == OpcodeSet::WholeDocumented ? FullMnemonicGroupList
                                               : MnemonicGroupList;
}

// The other published names of JNK and JK (K is also called X5): rows of
// the chip's table, words of its colouring, never buttons of their own.
struct OtherMnemonic {
    unsigned Opcode = 0;
    std::string_view Name;
};
inline constexpr std::array<OtherMnemonic, 2> ChipOtherMnemonics = {OtherMnemonic{0xDD, "JNX5"},
                                                                    OtherMnemonic{0xFD, "JX5"}};

} // namespace pelmora
