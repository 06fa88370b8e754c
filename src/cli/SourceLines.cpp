// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SourceLines.h"

#include "cli/ShownText.h"

#include <algorithm>
#include <cstddef>

namespace pelmora::cli {

SourceLines::SourceLines(const std::string& crlf, const std::vector<int>& insertPositions) {
    std::vector<std::size_t> starts{0};
    // Only a CR LF pair ends a line; text ending in one gets a last, empty line.
    for (std::size_t i = 0; i + 1 < crlf.size(); ++i) {
        if (crlf[i] == '\r' && crlf[i + 1] == '\n') {
            starts.push_back(i + 2);
        }
    }
    for (std::size_t k = 0; k < starts.size(); ++k) {
        // The 2 leaves out the CR LF before the next start.
        std::size_t end = k + 1 < starts.size() ? starts[k + 1] - 2 : crlf.size();
        Texts.push_back(TerminalText(std::string_view(crlf).substr(starts[k], end - starts[k])));
    }
    std::vector<int> extra(starts.size(), 0);
    for (int p : insertPositions) {
        // The number of starts at or before p is its line, from 1: with starts 0 and 3, p = 3
        // gives 2.
        const auto line =
            std::upper_bound(starts.begin(), starts.end(), static_cast<std::size_t>(p)) -
            starts.begin();
        ++extra[static_cast<std::size_t>(std::max<std::ptrdiff_t>(line, 1) - 1)];
    }
    // Each insertion repeats its line's number: extra {0, 1} gives 1, 2, 2.
    for (std::size_t k = 0; k < starts.size(); ++k) {
        LineNumbers.insert(LineNumbers.end(), static_cast<std::size_t>(extra[k]) + 1,
                           static_cast<int>(k) + 1);
    }
}

} // namespace pelmora::cli
