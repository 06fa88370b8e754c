// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>
#include <vector>

namespace pelmora {

// Finding a term in the editor's text: plain characters, no patterns.
// Without MatchCase the letters of the 8-bit character set match in either
// case. Positions count as the text does (a CR LF break is two characters).

struct SearchHit {
    int Start = -1;
    // The search went past the end (or the start) of the text to find it.
    bool Wrapped = false;

    bool Found() const { return Start >= 0; }
    friend bool operator==(const SearchHit&, const SearchHit&) = default;
};

// The first match starting at from or later; failing that the first from
// the top of the text.
SearchHit FindNext(std::string_view text, std::string_view term, int from, bool matchCase);

// The last match starting before `before`; failing that the last one of the
// whole text.
SearchHit FindPrevious(std::string_view text, std::string_view term, int before, bool matchCase);

// Where every match starts, left to right, none overlapping the one before,
// as Replace All replaces them.
std::vector<int> FindAll(std::string_view text, std::string_view term, bool matchCase);

// Whether candidate is the term itself (a selection that Replace may replace).
bool IsMatch(std::string_view candidate, std::string_view term, bool matchCase);

} // namespace pelmora
