// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assembler/AssembledProgram.h"
#include "datafiles/core/DataFile.h"
#include "processor/MachineState.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// Intel HEX, the form trainer kits, EPROM programmers and other tools read.

// The bytes of the ranges, in list order, as data records (type 00) of at
// most 16 bytes, each range starting a record of its own; then the one end
// record ":00000001FF". Upper-case hex, CR LF after every record. A range
// whose end lies below its start gives no record, as in a data file.
std::string FormatIntelHex(const MachineState& machine, std::span<const DataRange> ranges);

// Reads an Intel HEX text into machine.Memory. Data records (00), the end
// record (01), extended segment and linear addresses (02, 04) with a zero
// base, and start addresses (03, 05, which Pelmora ignores: it always starts
// at 8000h) are read; LF or CR LF line breaks, blank lines and blanks at the
// end of a line are fine. Every record is checked before anything is stored:
// on a fault memory is untouched and the result names the line and the fault
// ("Line 7: checksum is 3A, should be 2F"). Empty when the text was stored.
std::string LoadIntelHex(std::string_view text, MachineState& machine);

// What a load stored: the number of data bytes and the lowest and highest
// address they went to (both 0 when the text held no data).
struct HexLoadSummary {
    std::size_t Bytes = 0;
    std::uint16_t Low = 0;
    std::uint16_t High = 0;
    friend bool operator==(const HexLoadSummary&, const HexLoadSummary&) = default;
};
// The same, and on success what it stored.
std::string LoadIntelHex(std::string_view text, MachineState& machine, HexLoadSummary& stored);

// The ranges of an assembled program, one per run of bytes it wrote, by
// address (a classic program: 8000h to its last byte); none for a program
// without code.
std::vector<DataRange> ProgramRanges(const AssembledProgram& program);

} // namespace pelmora
