// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// The editor's text model: 8-bit text whose lines are separated by CR LF.
// Positions count from 0 and a line break counts as two characters; lines
// are numbered from 1.

struct TextSelection {
    int Start = 0;
    int Length = 0;

    friend bool operator==(const TextSelection&, const TextSelection&) = default;
};

// The selection that GotoLine gives a line other than 0: the line's
// characters without its line break. A line beyond the last one follows the
// same searches, which wrap to the start of the text and so land on an
// earlier line (or on the first line from its second character on). The
// result always lies inside the text.
TextSelection LineSelection(std::string_view text, int line);

// The number of characters of a line (without its break) that hold its
// label and instruction: those before its comment, trailing spaces and tabs
// left out. A ";" inside quotes belongs to the instruction.
int InstructionLength(std::string_view line);

// File contents as editor text: CR LF, a lone LF and a lone CR each become
// one CR LF, so LF-only files open as CR LF lines. Other bytes are kept.
std::string ToCrLfText(std::string_view bytes);

// The same text with "\n" line breaks, as a text document holds it.
std::string ToLfText(std::string_view text);

// The words of a list separated by spaces and line feeds, such as the
// mnemonic group list.
std::vector<std::string> SplitWords(std::string_view list);

} // namespace pelmora
