// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a text is cut into printed pages: long lines wrap onto rows of their
// own (without a number), and each page holds as many rows as fit.

#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

struct PrintedRow {
    int Line = 0;      // index of the text's line, from 0
    bool First = true; // the line's first row, which carries its number
    int Start = 0;     // the row's first character in the line
    int Length = 0;
};

using PrintedPage = std::vector<PrintedRow>;

// Every line of lineLengths in rows of at most columns characters, rowsPerPage
// to a page (both at least 1). An empty text is one empty page.
std::vector<PrintedPage> LayOutPages(const std::vector<int>& lineLengths, int columns,
                                     int rowsPerPage);

// "Page 2 of 5"
std::string PageOfPages(int page, int pages);

// Tabs to spaces, to the next stop of width columns.
std::string ExpandTabs(std::string_view line, int width = 8);

} // namespace pelmora
