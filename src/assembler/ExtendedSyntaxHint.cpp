// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/ExtendedSyntaxHint.h"

#include <algorithm>
#include <array>
#include <string>

namespace pelmora {

namespace {

// Lines count from 1. A line past the end of text comes back empty, which callers read like a
// blank line. The result is a view into text, so it must not outlive it.
std::string_view LineOf(std::string_view text, int line) {
    std::size_t start = 0;
    for (int k = 1; k < line; ++k) {
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            return {};
        }
        start = lf + 1;
    }
    std::string_view rest = text.substr(start);
    // Without a further LF, find gives npos and substr keeps the whole rest, so the last line
    // needs no line end.
    rest = rest.substr(0, rest.find('\n'));
    if (!rest.empty() && rest.back() == '\r') {
        rest.remove_suffix(1);
    }
    return rest;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The next word of line from at on, upper case; at moves past it.
std::string NextWord(std::string_view line, std::size_t& at) {
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    std::string word;
    // The stopping character is not consumed: at a ";" or "," every further call returns an empty
    // word, so nothing inside a comment is taken for a directive.
    while (at < line.size() && !IsBlank(line[at]) && line[at] != ';' && line[at] != ',') {
        const char c = line[at++];
        word.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return word;
}

} // namespace

bool IsExtendedSyntaxLine(std::string_view text, int line) {
    if (line < 1) {
        return false;
    }
    const std::string_view here = LineOf(text, line);
    std::size_t at = 0;
    const std::string first = NextWord(here, at);
    if (!first.empty() && (first[0] == '#' || first[0] == '.')) {
        return true;
    }
    static constexpr std::array<std::string_view, 7> Directives = {"ORG", "EQU", "DB", "DW",
                                                                   "DS",  "END", "SET"};
    if (std::find(Directives.begin(), Directives.end(), first) != Directives.end()) {
        return true;
    }
    // Continues where the first word ended: "count equ 5" gives COUNT, then EQU.
    const std::string second = NextWord(here, at);
    if (second == "EQU" || second == "SET") {
        return true;
    }
    // The split put a break after a colon in a comment: the line before ends
    // in that colon, after a ";".
    if (line > 1) {
        std::string_view before = LineOf(text, line - 1);
        while (!before.empty() && before.back() == ' ') {
            before.remove_suffix(1);
        }
        const std::size_t semicolon = before.find(';');
        // "NOP ; note:" has its semicolon at 4 and its colon at 10, so the line after it counts;
        // "LOOP:" has no semicolon and is just a label.
        return !before.empty() && before.back() == ':' && semicolon != std::string_view::npos &&
               semicolon < before.size() - 1;
    }
    return false;
}

} // namespace pelmora
