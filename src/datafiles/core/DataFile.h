// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "processor/MachineState.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pelmora {

// One saved stretch of memory, both ends inclusive. An end below the start
// is allowed and saves no bytes.
struct DataRange {
    std::uint16_t Start = 0;
    std::uint16_t End = 0;
    bool operator==(const DataRange&) const = default;
};

// The whole text of a data file: the comment line, then an empty line
// followed by one line per range, then a final CR LF. nowText is the date
// and the time as the toolkit gives them, separated by a tab or else by the
// first blank.
std::string FormatDataFile(const MachineState& machine, std::span<const DataRange> ranges,
                           std::string_view nowText);

// "; Data file created on <date> at <time>", without the line break.
std::string DataFileComment(std::string_view nowText);

// Reads a data file's text into machine.Memory, all or nothing: returns
// false, and stores no byte, when the text holds a store at 10000h or beyond
// or a number past 31 bits.
bool LoadDataFile(std::string_view content, MachineState& machine);

// A hexadecimal address typed by the user: digits only, either case, no
// prefix or suffix, value 0000h-FFFFh. Empty text is not an address.
std::optional<std::uint16_t> ParseHexAddress(std::string_view text);

enum class RangeError { None, BadStart, BadEnd };

// The checks of the dialog's Add, start first.
RangeError CheckRangeEntry(std::string_view start, std::string_view end);
// The message for a failed check; empty for RangeError::None.
std::string_view RangeErrorMessage(RangeError error);
// The list entry for a checked range, keeping the texts as typed.
std::string MakeRangeEntry(std::string_view start, std::string_view end);
// Reads a list entry back: the start before " - ", the end after it with
// blanks around it removed. Empty when the entry is not such a pair.
std::optional<DataRange> ParseRangeEntry(std::string_view entry);

} // namespace pelmora
