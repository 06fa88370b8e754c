// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/PrintPages.h"

#include <algorithm>

namespace pelmora {

// Turns line lengths into rows that point back into the caller's lines by index and start, one
// character to a column, so tabs must be expanded before the lengths are taken.
std::vector<PrintedPage> LayOutPages(const std::vector<int>& lineLengths, int columns,
                                     int rowsPerPage) {
    columns = std::max(columns, 1);
    rowsPerPage = std::max(rowsPerPage, 1);
    std::vector<PrintedPage> pages(1);
    auto add = [&](const PrintedRow& row) {
        // A page opens only when a further row needs it, so an exactly full last page has no blank
        // one after it.
        if (static_cast<int>(pages.back().size()) == rowsPerPage) {
            pages.emplace_back();
        }
        pages.back().push_back(row);
    };
    for (int line = 0; line < static_cast<int>(lineLengths.size()); ++line) {
        const int length = lineLengths[static_cast<std::size_t>(line)];
        int start = 0;
        // Runs once even for length 0, so an empty line keeps its row. At 80 columns, length 170
        // gives rows of 80, 80 and 10.
        do {
            add({line, start == 0, start, std::min(columns, length - start)});
            start += columns;
        } while (start < length);
    }
    return pages;
}

std::string PageOfPages(int page, int pages) {
    return "Page " + std::to_string(page) + " of " + std::to_string(pages);
}

std::string ExpandTabs(std::string_view line, int width) {
    std::string out;
    out.reserve(line.size());
    for (const char c : line) {
        if (c == '\t') {
            // With width 8, a tab after 3 characters adds 5 spaces, and one after 8 adds 8.
            out.append(static_cast<std::size_t>(width - static_cast<int>(out.size()) % width), ' ');
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace pelmora
