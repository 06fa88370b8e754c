// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/core/ValueRows.h"

#include "base/Trim.h"
#include "base/ValueForms.h"
#include "processor/FlagByte.h"
#include "processor/MachineState.h"

#include <algorithm>
#include <array>

namespace pelmora {

namespace {

// Turns registers into table cells and typed cells back into register values. ValueCell reads the
// machine through ReadValue and picks one text form; the other way, ParseValueCell makes a number
// of the text, which WriteValue can then store. ParseValueCell never touches the machine, so a
// refused text changes nothing, and its bits argument should come from ValueRowBits for the same
// row. Both name arrays are indexed by enum value and must keep the order of ValueRow and
// ValueColumn.
constexpr std::array<std::string_view, ValueRowCount> RowNames = {
    "A", "B", "C", "D", "E", "H", "L", "BC", "DE", "HL", "SP", "PC", "Flags"};
constexpr std::array<std::string_view, ValueColumnCount> ColumnTitles = {
    "Register", "Hexadecimal", "Unsigned", "Signed", "Binary", "ASCII"};

// High byte first: 12h and 34h give 1234h.
std::uint16_t Pair(std::uint8_t high, std::uint8_t low) {
    return static_cast<std::uint16_t>(high << 8 | low);
}

void SetPair(std::uint8_t& high, std::uint8_t& low, std::uint16_t value) {
    high = static_cast<std::uint8_t>(value >> 8);
    low = static_cast<std::uint8_t>(value);
}

// Empty text fails, which BareHex relies on both to take the last character and to judge what
// stands before it.
bool All(std::string_view text, std::string_view allowed) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [allowed](char c) {
        return allowed.find(c) != std::string_view::npos;
    });
}

// Hexadecimal digits without the assembler's suffix of another base: in a
// decimal or binary column that is a slip, not a hexadecimal number.
bool BareHex(std::string_view text) {
    if (!All(text, "0123456789abcdefABCDEF"))
        return false;
    const std::string_view rest = text.substr(0, text.size() - 1);
    // A final D or B counts as a suffix when the digits before it suit that base. "60D" is
    // therefore not bare hexadecimal, while "AD" and "12B" are. A lone "D" has nothing before it
    // and is a hexadecimal digit.
    switch (text.back()) {
    case 'd':
    case 'D':
        return !All(rest, "0123456789");
    case 'b':
    case 'B':
        return !All(rest, "01");
    default:
        return true;
    }
}

} // namespace

// Count is not a row: it would index one past the last name.
std::string_view ValueRowName(ValueRow row) {
    return RowNames[static_cast<std::size_t>(row)];
}

std::string_view ValueColumnTitle(ValueColumn column) {
    return ColumnTitles[static_cast<std::size_t>(column)];
}

// Rests on the enum order: whatever stands from BC to PC is 16 bits wide, so a new 8-bit row must
// go outside that span.
int ValueRowBits(ValueRow row) {
    return row >= ValueRow::BC && row <= ValueRow::PC ? 16 : 8;
}

std::uint16_t ReadValue(const MachineState& m, ValueRow row) {
    switch (row) {
    case ValueRow::A:
        return m.A;
    case ValueRow::B:
        return m.B;
    case ValueRow::C:
        return m.C;
    case ValueRow::D:
        return m.D;
    case ValueRow::E:
        return m.E;
    case ValueRow::H:
        return m.H;
    case ValueRow::L:
        return m.L;
    case ValueRow::BC:
        return Pair(m.B, m.C);
    case ValueRow::DE:
        return Pair(m.D, m.E);
    case ValueRow::HL:
        return m.HL();
    case ValueRow::SP:
        return m.SP;
    case ValueRow::PC:
        return m.PC;
    case ValueRow::Flags:
    case ValueRow::Count:
        break;
    }
    return m.GetFlags();
}

void WriteValue(MachineState& m, ValueRow row, std::uint16_t value) {
    // The 8-bit rows keep the low byte and drop the rest without a check; the pairs, SP and PC use
    // the whole value.
    const auto byte = static_cast<std::uint8_t>(value);
    switch (row) {
    case ValueRow::A:
        m.A = byte;
        return;
    case ValueRow::B:
        m.B = byte;
        return;
    case ValueRow::C:
        m.C = byte;
        return;
    case ValueRow::D:
        m.D = byte;
        return;
    case ValueRow::E:
        m.E = byte;
        return;
    case ValueRow::H:
        m.H = byte;
        return;
    case ValueRow::L:
        m.L = byte;
        return;
    case ValueRow::BC:
        SetPair(m.B, m.C, value);
        return;
    case ValueRow::DE:
        SetPair(m.D, m.E, value);
        return;
    case ValueRow::HL:
        SetPair(m.H, m.L, value);
        return;
    case ValueRow::SP:
        m.SP = value;
        return;
    case ValueRow::PC:
        m.PC = value;
        return;
    case ValueRow::Flags:
    case ValueRow::Count:
        break;
    }
    // K and V are the chip's own: the other models keep bits 5 and 1 clear.
    m.SetFlags(m.Int.Chip ? byte : static_cast<std::uint8_t>(byte & ~(FlagK | FlagV)));
}

std::string ValueCell(const MachineState& m, ValueRow row, ValueColumn column) {
    if (column == ValueColumn::Name)
        return std::string(ValueRowName(row));
    const std::uint16_t value = ReadValue(m, row);
    const bool word = ValueRowBits(row) == 16;
    // The width matters most to the signed form: FFh is negative in an 8-bit row, but 00FFh is
    // positive in a 16-bit one.
    const ValueForms f = word ? FormsOfWord(value) : FormsOfByte(static_cast<std::uint8_t>(value));
    switch (column) {
    case ValueColumn::Hex:
        return f.Hex;
    case ValueColumn::Unsigned:
        return f.Unsigned;
    case ValueColumn::Signed:
        return f.Signed;
    case ValueColumn::Binary:
        return f.Binary;
    case ValueColumn::Ascii:
    case ValueColumn::Name:
    case ValueColumn::Count:
        break;
    }
    if (!word)
        return f.Ascii;
    const std::string high = FormsOfByte(static_cast<std::uint8_t>(value >> 8)).Ascii;
    const std::string low = FormsOfByte(static_cast<std::uint8_t>(value)).Ascii;
    // A byte that is not printable has an empty form, and one such half blanks the whole cell:
    // 0041h shows nothing.
    if (high.empty() || low.empty())
        return {};
    // Each half comes quoted, so its character is at index 1: 4142h gives 'A' and 'B', joined as
    // 'AB'.
    return "'" + high.substr(1, 1) + low.substr(1, 1) + "'";
}

// Adds the suffix or quotes the column implies and leaves the reading and the range check to
// ParseValue. Text that already carries its own form passes through unchanged.
std::optional<std::uint16_t> ParseValueCell(std::string_view text, ValueColumn column, int bits) {
    text = TrimSpaces(text);
    if (text.empty())
        return std::nullopt;
    std::string plain(text);
    switch (column) {
    case ValueColumn::Hex:
        // "3D" and "10B" are hexadecimal here, not the assembler's decimal and binary.
        if (All(text, "0123456789abcdefABCDEF"))
            plain += 'h';
        break;
    case ValueColumn::Unsigned:
    case ValueColumn::Signed:
        // "60" becomes "60d", while "60d" and "-4" go on as typed. "3C" is refused rather than
        // taken as hexadecimal.
        if (All(text, "0123456789"))
            plain += 'd';
        else if (BareHex(text))
            return std::nullopt;
        break;
    case ValueColumn::Binary:
        // Digits may be grouped, as in "0011 1100". "12" is refused here, since without a suffix
        // it could pass for a decimal number.
        if (All(text, "01 _"))
            plain += 'b';
        else if (BareHex(text) || All(text, "0123456789 _"))
            return std::nullopt;
        break;
    case ValueColumn::Ascii:
        // One character stands for itself, digits included: "5" becomes '5', which is 35h and not
        // 5.
        if (text.size() == 1)
            plain = "'" + plain + "'";
        break;
    case ValueColumn::Name:
    case ValueColumn::Count:
        return std::nullopt;
    }
    return ParseValue(plain, bits);
}

bool ValueCellEditable(ValueRow row, ValueColumn column) {
    if (column == ValueColumn::Name)
        return false;
    return column != ValueColumn::Ascii || ValueRowBits(row) == 8;
}

} // namespace pelmora
