// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/ExampleTitle.h"

#include "base/Trim.h"

namespace pelmora {

// Cuts the source at its first CR or LF, so "; Add bytes" followed by code gives "Add bytes".
std::string ExampleTitle(std::string_view source) {
    std::string_view line = TrimSpaces(source.substr(0, source.find_first_of("\r\n")));
    if (line.empty() || line.front() != ';')
        return {};
    line.remove_prefix(1);
    return std::string(TrimSpaces(line));
}

} // namespace pelmora
