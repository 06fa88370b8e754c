// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace pelmora {

// The status bar's hint after a classic assembly failed.
inline constexpr const char* ExtendedSyntaxHintText =
    "This line is extended syntax: CPU > Extended Syntax assembles it";

// True when the classic assembly of text (the CR LF text after the label
// split) failed at line (from 1) on something the extended syntax reads: a
// line whose first word is ORG, EQU, DB, DW, DS, END or SET (or whose second
// is EQU or SET, COUNT EQU 5), a # or . directive, or the rest of a comment
// that the label split broke after a colon.
bool IsExtendedSyntaxLine(std::string_view text, int line);

} // namespace pelmora
