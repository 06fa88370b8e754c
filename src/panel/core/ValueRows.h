// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pelmora {

struct MachineState;

// The rows of the Values view: the seven registers, the three pairs, SP, PC
// and the flag byte, each read from and written to the machine.
enum class ValueRow : std::uint8_t { A, B, C, D, E, H, L, BC, DE, HL, SP, PC, Flags, Count };

// The columns after the row's name, one form of the value each.
enum class ValueColumn : std::uint8_t { Name, Hex, Unsigned, Signed, Binary, Ascii, Count };

inline constexpr std::size_t ValueRowCount = static_cast<std::size_t>(ValueRow::Count);
inline constexpr std::size_t ValueColumnCount = static_cast<std::size_t>(ValueColumn::Count);

// "A", "BC", "Flags"
std::string_view ValueRowName(ValueRow row);
// "Hexadecimal", "Unsigned", ...
std::string_view ValueColumnTitle(ValueColumn column);
// 8 or 16
int ValueRowBits(ValueRow row);

std::uint16_t ReadValue(const MachineState& m, ValueRow row);
void WriteValue(MachineState& m, ValueRow row, std::uint16_t value);

// The cell as the view shows it: the name, or the value in the column's
// form ("3C", "60", "+60", "0011 1100", "'<'"; the pairs' characters are
// their two bytes, high first, when both are printable).
std::string ValueCell(const MachineState& m, ValueRow row, ValueColumn column);

// A value typed into a column: plain digits are read in the column's own
// base (hexadecimal, decimal, binary; a single character in the ASCII
// column), and every form ParseValue knows ("60d", "3Ch", "'<'", "-4") is
// taken in any column. Nothing when the text is no value that fits, so
// that the machine keeps what it had.
std::optional<std::uint16_t> ParseValueCell(std::string_view text, ValueColumn column, int bits);

// The ASCII column of the pairs, SP and PC shows but does not take text.
bool ValueCellEditable(ValueRow row, ValueColumn column);

} // namespace pelmora
