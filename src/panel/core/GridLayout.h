// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panel/core/ColumnList.h"
#include "processor/MachineState.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

// The memory grid without a window. Rows here are the 256 data rows, 0 to 255
// (the header row belongs to the view). Columns come in pairs, an address
// column (even) and its data column (odd); the last pair shows the I/O ports.
inline constexpr int GridRows = 256;

int GridColumnCount(const ColumnList& columns);
constexpr bool IsAddressColumn(int col) {
    return col % 2 == 0;
}
bool IsPortColumn(const ColumnList& columns, int col);
// "Address", "Data" or "IO Port".
std::string GridHeader(const ColumnList& columns, int col);
// The header as a screen reader names it, so that the many "Data" columns
// can be told apart: "Address 8000", "Data 8000", "IO Port", "Port data".
std::string GridHeaderAccessibleText(const ColumnList& columns, int col);

// The byte a cell stands for: in a memory pair the address start + row, in
// the port pair the port number row.
struct CellByte {
    bool Port = false;
    std::uint32_t Index = 0;
};
CellByte CellTarget(const ColumnList& columns, int row, int col);
std::uint8_t ReadCellByte(const MachineState& machine, const CellByte& cell);
void WriteCellByte(MachineState& machine, const CellByte& cell, std::uint8_t value);

// Address cells: four digits (two for a port number); data cells: the byte.
std::string GridCellText(const MachineState& machine, const ColumnList& columns, int row, int col);
// "8000: 3E" for a data cell, "8000" for its address cell; in the port pair
// "Port 3F: 00" and "Port 3F".
std::string GridCellAccessibleText(const MachineState& machine, const ColumnList& columns, int row,
                                   int col);
// The last row's bytes and the address cells are never edited in place.
bool IsEditableCell(const ColumnList& columns, int row, int col);

// Key filter of the in-place editor. keptLength is the editor's text length
// less its selection; keyCode the typed character (8 is Backspace).
bool ByteEditorAccepts(std::size_t keptLength, int keyCode);
// The editor's text as a byte: empty is 0, one or two hexadecimal digits are
// their value, anything else (pasted text) is no value.
std::optional<std::uint8_t> ReadByteText(std::string_view text);

} // namespace pelmora
