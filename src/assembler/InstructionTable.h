// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace pelmora {

// The 8085 vocabulary as one text of fixed-width rows, searched as text by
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
inline constexpr int TableRowWidth = 19;
inline constexpr int TableRowStride = TableRowWidth + 2; // with CR LF

// Builds the table text from scratch.
std::string BuildInstructionTable();

// The table, built once on first use and never changed.
const std::string& InstructionTable();

std::string BuildFullInstructionTable();
const std::string& FullInstructionTable();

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

// Fields of the row found at position p (a result of FindTableRow, in
// either table).
int TableRowOpcode(int p);                // the opcode, 0-255
std::string_view TableRowMnemonic(int p); // five characters, padded
std::string_view TableRowOperand1(int p); // four characters, padded
std::string_view TableRowOperand2(int p); // four characters, padded
char TableRowGroup(int p);                // '1' to '5'

namespace detail {

inline constexpr char MnemonicGroupText[] =
    " LDA LDAX LHLD LXI MOV MVI POP PUSH SHLD SPHL STA STAX XCHG XTHL \n"
    "ACI ADC ADD ADI DAA DAD DCR DCX INR INX RAL RAR RLC RRC SBB SBI SUB SUI \n"
    "ANA ANI CMA CMC CMP CPI ORA ORI STC XRA XRI \n"
    "CALL CC CM CNC CNZ CP CPE CPO CZ JC JM JMP JNC JNZ JP JPE JPO JZ RC RET RM RNC RNZ RP RPE RPO "
    "RZ "
    "PCHL \n"
    "HLT IN NOP OUT";
inline constexpr char FullSetMachineControl[] = " DI EI RIM RST SIM";

// The two texts one after the other, as one text of their own.
template <std::size_t First, std::size_t Second>
constexpr std::array<char, First + Second - 1> Joined(const char (&first)[First],
                                                      const char (&second)[Second]) {
    std::array<char, First + Second - 1> joined{};
    for (std::size_t i = 0; i + 1 < First; ++i)
        joined[i] = first[i];
    for (std::size_t i = 0; i < Second; ++i)
        joined[First - 1 + i] = second[i];
    return joined;
}

inline constexpr auto FullMnemonicGroupText = Joined(MnemonicGroupText, FullSetMachineControl);

} // namespace detail

// The 75 mnemonics in their five groups (data transfer, arithmetic, logical,
// branch control, machine control), one line per group joined by LF. Read by
// the syntax colouring and the Code Assistant. CPI and PCHL stand in other
// groups than the group digits of their table rows (see GroupOf): the list
// places the Code Assistant's buttons, the digits only fill the rows.
inline constexpr std::string_view MnemonicGroupList{detail::MnemonicGroupText,
                                                    sizeof detail::MnemonicGroupText - 1};

// The same with the five machine control mnemonics of the full set after
// the others, so that the Code Assistant lays out the 75 in their places.
inline constexpr std::string_view FullMnemonicGroupList{detail::FullMnemonicGroupText.data(),
                                                        detail::FullMnemonicGroupText.size() - 1};

} // namespace pelmora
