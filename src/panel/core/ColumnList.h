// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

inline constexpr int MaxColumns = 51;
// A column shows 256 bytes, so the last start that stays inside memory
// without showing FFFF is FEFF.
inline constexpr std::uint32_t HighestColumnStart = 0xFEFF;

// One to eight hexadecimal digits, either case, nothing else.
std::optional<std::uint32_t> ParseHexNumber(std::string_view text);

// True when text is a column start the grid can show: hexadecimal, 0 to FEFF.
bool IsValidColumnStart(std::string_view text);

// The memory grid's columns: each start is kept exactly as the user typed it
// (case and leading zeros too), because that text is what is stored and what
// Remove Column compares against.
struct ColumnList {
    std::array<std::string, MaxColumns> ColStart{"8000", "9000", "9100"};
    std::int16_t ColCount = 3;

    enum class AddResult { Added, Full, Ignored, OutOfRange };

    bool IsFull() const { return ColCount >= MaxColumns; }
    // ColStart k read as a number; the list only ever holds valid starts.
    std::uint16_t Start(int k) const;
    // "8000, 9000, 9100": the starts in order, for Remove Column's prompt.
    std::string Joined() const;
    // Appends answer as a new last column when it is a valid start. Empty or
    // unreadable text is Ignored; a readable number above FEFF is OutOfRange.
    AddResult Add(const std::string& answer);
    // Index of the first column whose text equals answer exactly, or -1.
    int Find(std::string_view answer) const;
    void RemoveAt(int index);
};

// A settings store seen as text under keys: nullopt when a key is absent.
using SettingReader = std::function<std::optional<std::string>(const std::string& key)>;
using SettingWriter = std::function<void(const std::string& key, const std::string& value)>;

// Reads "colcount" and the keys "0", "1", ... A damaged count (not a whole
// number, or outside 0 to 51) counts as absent; so does a damaged start. A
// column whose start is neither stored nor given by the defaults is dropped,
// so the grid never shows a column it cannot address.
ColumnList ReadColumns(const SettingReader& read);
// Writes "colcount" and the keys of the columns in use; higher keys left by
// an earlier run are not touched.
void WriteColumns(const ColumnList& columns, const SettingWriter& write);

} // namespace pelmora
