// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/core/GridLayout.h"

#include "base/Hex.h"

namespace pelmora {

// Turns a grid row and column into a byte of memory or a port, and into the text shown or read
// aloud for it. CellTarget does the mapping, and the CellByte it returns is what the read and
// write functions take. Both columns of a pair share the index col / 2. Three starts give 8 grid
// columns: 0 to 5 for memory, 6 and 7 for the ports.
int GridColumnCount(const ColumnList& columns) {
    return 2 * columns.ColCount + 2;
}

bool IsPortColumn(const ColumnList& columns, int col) {
    return col >= 2 * columns.ColCount;
}

std::string GridHeader(const ColumnList& columns, int col) {
    if (!IsAddressColumn(col))
        return "Data";
    return IsPortColumn(columns, col) ? "IO Port" : "Address";
}

std::string GridHeaderAccessibleText(const ColumnList& columns, int col) {
    // Ports go first: their col / 2 equals ColCount, which has no start, and with 51 columns Start
    // would throw.
    if (IsPortColumn(columns, col))
        return IsAddressColumn(col) ? "IO Port" : "Port data";
    const std::string start = FormatHexLong(static_cast<std::int32_t>(columns.Start(col / 2)));
    return (IsAddressColumn(col) ? "Address " : "Data ") + start;
}

CellByte CellTarget(const ColumnList& columns, int row, int col) {
    if (IsPortColumn(columns, col))
        return {true, static_cast<std::uint32_t>(row)};
    // The highest start, FEFF, plus row 255 gives FFFE, so the sum stays within four digits.
    return {false, static_cast<std::uint32_t>(columns.Start(col / 2) + row)};
}

std::uint8_t ReadCellByte(const MachineState& machine, const CellByte& cell) {
    return cell.Port ? machine.Ports[cell.Index & 0xFF] : machine.Memory[cell.Index & 0xFFFF];
}

void WriteCellByte(MachineState& machine, const CellByte& cell, std::uint8_t value) {
    if (cell.Port)
        machine.Ports[cell.Index & 0xFF] = value;
    else
        machine.Memory[cell.Index & 0xFFFF] = value;
}

std::string GridCellText(const MachineState& machine, const ColumnList& columns, int row, int col) {
    const CellByte cell = CellTarget(columns, row, col);
    if (!IsAddressColumn(col))
        return FormatHexByte(ReadCellByte(machine, cell));
    if (cell.Port)
        return FormatHexByte(static_cast<std::uint8_t>(cell.Index));
    return FormatHexLong(static_cast<std::int32_t>(cell.Index));
}

std::string GridCellAccessibleText(const MachineState& machine, const ColumnList& columns, int row,
                                   int col) {
    const int addressCol = IsAddressColumn(col) ? col : col - 1;
    std::string text = GridCellText(machine, columns, row, addressCol);
    if (IsPortColumn(columns, col))
        text = "Port " + text;
    if (!IsAddressColumn(col))
        text += ": " + GridCellText(machine, columns, row, col);
    return text;
}

bool IsEditableCell(const ColumnList& columns, int row, int col) {
    return row >= 0 && row < GridRows - 1 && col >= 0 && col < GridColumnCount(columns) &&
           !IsAddressColumn(col);
}

bool ByteEditorAccepts(std::size_t keptLength, int keyCode) {
    if (keyCode == 8)
        return true;
    // Selected text does not count: with both digits selected keptLength is 0 and a new digit
    // passes.
    if (keptLength >= 2)
        return false;
    // The range test comes before the cast: code 321 would narrow to 65, the letter A, and pass as
    // a digit.
    return keyCode >= 0 && keyCode < 128 && IsHexDigit(static_cast<char>(keyCode));
}

std::optional<std::uint8_t> ReadByteText(std::string_view text) {
    if (text.empty())
        return 0;
    if (text.size() > 2)
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (!IsHexDigit(c))
            return std::nullopt;
        // Two digits at most, so the largest value is 15 * 16 + 15 = 255 and fits the byte.
        value = value * 16 + HexDigitValue(c);
    }
    return static_cast<std::uint8_t>(value);
}

} // namespace pelmora
