// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/TextSearch.h"

#include <algorithm>
#include <string>

namespace pelmora {

namespace {

// Latin-1 keeps its capitals 0x20 below the small letters, as ASCII does;
// 0xD7 (the multiplication sign) sits among them but is no letter.
char Folded(char c) {
    // Where plain char is signed, 0xC0 to 0xDE would be negative and miss the second range; the
    // unsigned copy keeps the comparisons right.
    const auto u = static_cast<unsigned char>(c);
    const bool capital = (u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7);
    // 'A' (0x41) becomes 'a' (0x61) and 0xC0 becomes 0xE0. One byte always gives one byte, so
    // positions found in folded text hold in the original too.
    return capital ? static_cast<char>(u + 0x20) : c;
}

std::string FoldedCopy(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), Folded);
    return out;
}

// Both texts folded once when the case does not count, so that each
// search is one pass of std::string_view::find.
class Haystack {
public:
    Haystack(std::string_view text, std::string_view term, bool matchCase)
        : Text(matchCase ? std::string(text) : FoldedCopy(text)),
          Term(matchCase ? std::string(term) : FoldedCopy(term)) {}

    int First(std::size_t from) const { return Position(std::string_view(Text).find(Term, from)); }
    // The last match starting before `before`.
    int LastBefore(std::size_t before) const {
        // With before at 0 nothing can start earlier, and before - 1 would wrap round to the
        // largest size_t, making rfind search the whole text.
        if (before == 0 || Term.size() > Text.size())
            return -1;
        // rfind limits where a match starts, not where it ends: with before at 5 a match at 4
        // counts even if it runs past 5.
        return Position(std::string_view(Text).rfind(Term, before - 1));
    }
    bool Empty() const { return Term.empty(); }
    std::size_t Size() const { return Text.size(); }
    std::size_t TermSize() const { return Term.size(); }

private:
    static int Position(std::size_t at) {
        return at == std::string_view::npos ? -1 : static_cast<int>(at);
    }

    std::string Text;
    std::string Term;
};

// A negative position becomes 0 and one past the end becomes the text's size, so callers may pass
// a stale caret position.
std::size_t Clamped(int position, std::size_t size) {
    return static_cast<std::size_t>(std::clamp(position, 0, static_cast<int>(size)));
}

} // namespace

SearchHit FindNext(std::string_view text, std::string_view term, int from, bool matchCase) {
    const Haystack hay(text, term, matchCase);
    if (hay.Empty())
        return {};
    const std::size_t start = Clamped(from, hay.Size());
    if (const int at = hay.First(start); at >= 0)
        return {at, false};
    // The first pass ruled out every start from `start` on, so a hit here lies before it and
    // counts as wrapped.
    const int wrapped = hay.First(0);
    return wrapped >= 0 ? SearchHit{wrapped, true} : SearchHit{};
}

SearchHit FindPrevious(std::string_view text, std::string_view term, int before, bool matchCase) {
    const Haystack hay(text, term, matchCase);
    if (hay.Empty())
        return {};
    if (const int at = hay.LastBefore(Clamped(before, hay.Size())); at >= 0)
        return {at, false};
    // A term that is not empty cannot start at the text's size, so this limit covers every
    // possible match.
    const int wrapped = hay.LastBefore(hay.Size());
    return wrapped >= 0 ? SearchHit{wrapped, true} : SearchHit{};
}

std::vector<int> FindAll(std::string_view text, std::string_view term, bool matchCase) {
    const Haystack hay(text, term, matchCase);
    std::vector<int> starts;
    if (hay.Empty())
        return starts;
    // Stepping by the term's length keeps matches apart: "aa" in "aaaa" gives 0 and 2, not 1. An
    // empty term would step by 0 and never end, hence the return above.
    for (int at = hay.First(0); at >= 0;
         at = hay.First(static_cast<std::size_t>(at) + hay.TermSize()))
        starts.push_back(at);
    return starts;
}

bool IsMatch(std::string_view candidate, std::string_view term, bool matchCase) {
    if (term.empty() || candidate.size() != term.size())
        return false;
    return matchCase ? candidate == term : FoldedCopy(candidate) == FoldedCopy(term);
}

} // namespace pelmora
