// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string_view>

namespace pelmora {

// What a directive of the extended syntax does.
enum class DirectiveKind {
    Origin,  // ORG addr: code and data go on from addr
    Equate,  // name EQU value: a constant, defined once
    Set,     // name SET value: a name that may be given a new value
    Bytes,   // DB: bytes and strings
    Words,   // DW: 16-bit words, low byte first
    Reserve, // DS n: n bytes left as they are
    End,     // END [start]: the rest of the text is not read
    Radix,   // RADIX 10 or 16: the numbers without a suffix from here on
    Ignored, // another assembler's directive that changes nothing here
};

struct Directive {
    std::string_view Name; // upper case
    DirectiveKind Kind;
    bool Named; // the line's first word is the name it defines (EQU, SET)
};

// Every directive the extended syntax knows, with or without a leading #
// or ., in any case.
std::span<const Directive> DirectiveTable();

// The directive of that upper-case name; null when there is none.
const Directive* FindDirective(std::string_view upper);

} // namespace pelmora
