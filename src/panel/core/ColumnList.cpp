// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/core/ColumnList.h"

#include "base/Hex.h"

namespace pelmora {

// Checks, edits and stores the column starts as text. Add and ReadColumns admit a start only if it
// parses and is at most HighestColumnStart, so Start can narrow it to 16 bits without losing
// digits. Entries below ColCount are in use; RemoveAt and ReadColumns close gaps and empty the
// slots behind the last column.
std::optional<std::uint32_t> ParseHexNumber(std::string_view text) {
    // Eight digits fill 32 bits exactly (FFFFFFFF), so the sum below cannot overflow.
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        if (!IsHexDigit(c))
            return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(HexDigitValue(c));
    }
    return value;
}

bool IsValidColumnStart(std::string_view text) {
    const auto value = ParseHexNumber(text);
    return value && *value <= HighestColumnStart;
}

std::uint16_t ColumnList::Start(int k) const {
    // at() checks against MaxColumns, not ColCount: an emptied entry past the last column reads as
    // 0.
    return static_cast<std::uint16_t>(ParseHexNumber(ColStart.at(k)).value_or(0));
}

std::string ColumnList::Joined() const {
    std::string list;
    for (int k = 0; k < ColCount; ++k) {
        if (k > 0)
            list += ", ";
        list += ColStart[k];
    }
    return list;
}

ColumnList::AddResult ColumnList::Add(const std::string& answer) {
    if (IsFull())
        return AddResult::Full;
    const auto value = ParseHexNumber(answer);
    if (!value)
        return AddResult::Ignored;
    if (*value > HighestColumnStart)
        return AddResult::OutOfRange;
    ColStart[ColCount++] = answer;
    return AddResult::Added;
}

int ColumnList::Find(std::string_view answer) const {
    for (int k = 0; k < ColCount; ++k) {
        if (ColStart[k] == answer)
            return k;
    }
    return -1;
}

void ColumnList::RemoveAt(int index) {
    if (index < 0 || index >= ColCount)
        return;
    for (int k = index; k + 1 < ColCount; ++k)
        ColStart[k] = std::move(ColStart[k + 1]);
    // Needed even after the moves: the last slot would otherwise hold a moved-from string, or the
    // removed text when index was the last column.
    ColStart[--ColCount].clear();
}

namespace {

std::optional<int> ParseCount(std::string_view text) {
    if (text.empty() || text.size() > 2)
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > MaxColumns)
        return std::nullopt;
    return value;
}

} // namespace

ColumnList ReadColumns(const SettingReader& read) {
    const ColumnList defaults;
    int count = defaults.ColCount;
    if (const auto stored = read("colcount")) {
        if (const auto parsed = ParseCount(*stored))
            count = *parsed;
    }

    ColumnList columns;
    columns.ColCount = 0;
    for (int i = 0; i < count; ++i) {
        std::string start = defaults.ColStart[i];
        if (const auto stored = read(std::to_string(i)); stored && IsValidColumnStart(*stored))
            start = *stored;
        // Compacts as it goes: with a count of 5, key 3 absent and key 4 holding A000, A000 lands
        // at index 3, because the default for 3 is empty and fails this check.
        if (IsValidColumnStart(start))
            columns.ColStart[columns.ColCount++] = std::move(start);
    }
    // A count below 3 would otherwise leave default starts behind ColCount.
    for (int i = columns.ColCount; i < MaxColumns; ++i)
        columns.ColStart[i].clear();
    return columns;
}

void WriteColumns(const ColumnList& columns, const SettingWriter& write) {
    write("colcount", std::to_string(columns.ColCount));
    for (int i = 0; i < columns.ColCount; ++i)
        write(std::to_string(i), columns.ColStart[i]);
}

} // namespace pelmora
