// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/Directives.h"

#include <algorithm>
#include <array>

namespace pelmora {

namespace {

using enum DirectiveKind;

// Keeps the directives in one constant table and finds them by name. The span and the pointers
// handed out refer to the table itself, which lives as long as the program, so callers may keep
// them.
constexpr std::array<Directive, 14> Table = {{
    {"ORG", Origin, false},
    {"EQU", Equate, true},
    {"SET", Set, true},
    {"DB", Bytes, false},
    {"DW", Words, false},
    {"DS", Reserve, false},
    {"END", End, false},
    {"RADIX", Radix, false},
    // Other assemblers' and simulators' directives, harmless here.
    {"CPU", Ignored, false},
    {"BEGIN", Ignored, false},
    {"ENT", Ignored, false},
    {"TITLE", Ignored, false},
    {"PAGE", Ignored, false},
    {"NAME", Ignored, false},
}};

} // namespace

std::span<const Directive> DirectiveTable() {
    return Table;
}

// The comparison is exact: the caller passes upper case and drops a leading # or . first.
const Directive* FindDirective(std::string_view upper) {
    const auto it = std::find_if(Table.begin(), Table.end(),
                                 [&](const Directive& d) { return d.Name == upper; });
    return it == Table.end() ? nullptr : &*it;
}

} // namespace pelmora
