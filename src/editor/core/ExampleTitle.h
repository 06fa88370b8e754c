// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// The title of an example program: its first line, a comment, without the
// semicolon and the blanks around the text. Empty when the first line is no
// comment.
std::string ExampleTitle(std::string_view source);

} // namespace pelmora
