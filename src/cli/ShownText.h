// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace pelmora::cli {

// Text from a file or the command line as it may be written to a terminal:
// every control character but the tab (C0, DEL, and C1 both as a raw byte
// and as UTF-8) and every byte that is not part of valid UTF-8 (a Latin-1
// letter, a cut sequence) becomes \xHH, so a source line can neither move
// the cursor, retitle nor clear the terminal, a NUL is shown rather than
// cutting the line short, and the output is always valid UTF-8. Valid UTF-8
// text passes unchanged.
std::string TerminalText(std::string_view text);

// The JSON string literal of text, quotes included: " and \ escaped, control
// characters (also DEL and C1) as \u00XX, and a byte that is not part of
// valid UTF-8 taken as Latin-1 (\u00XX), so the output is always valid JSON.
std::string JsonString(std::string_view text);

} // namespace pelmora::cli
