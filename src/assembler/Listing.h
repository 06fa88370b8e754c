// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assembler/AssembledProgram.h"

#include <span>
#include <string>
#include <string_view>

namespace pelmora {

// The listing of an assembled program, one row per source line:
//
//   AAAA  BB BB BB  T      SOURCE
//
// the instruction's address, its bytes (padded to 8), its T-states (padded
// to 5; taken/not taken for conditional jumps, calls and returns, as 10/7),
// then the source line as written. Label lines, comments and blank lines
// have the first three columns blank (a blank line lists as an empty row).
// The last row gives the total, "N bytes, 8000h-XXXXh", or "0 bytes" for a
// program without code. Rows end in CR LF; a final line break of the text
// is not a row of its own.
//
// A program in the extended syntax lists every segment in address order,
// each with its origin (an "ORG XXXXH" row where the source has none),
// after the lines that write no bytes and before END; data lines show three
// bytes a row, notes follow their line as comments, and the total names
// every range and the start: "5 bytes, 2000h-2001h, 8000h-8002h; start
// 2000h". The source column, assembled again, gives the same bytes.
std::string FormatListing(const AssembledProgram& program);

// The same program listed against text, a CR LF text whose lines hold the
// assembled lines: line k + 1 of program.Source stands on row rowOfLine[k]
// (from 1) of text. Used where labels were split off the lines of a file:
// "LOOP: DCR A" is one row carrying DCR A. When one row holds a second
// instruction, that one gets a row of its own showing its assembled line.
std::string FormatListing(const AssembledProgram& program, std::string_view text,
                          std::span<const int> rowOfLine);

// What the Listing window shows after a failed assembly in the extended
// syntax: "Assembly failed: 2 errors", then "Line 12: undefined symbol
// COUNT", one row each, in CR LF rows like a listing.
std::string FormatErrorList(std::span<const AssemblyError> errors);

} // namespace pelmora
