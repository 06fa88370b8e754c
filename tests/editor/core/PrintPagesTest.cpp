// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/PrintPages.h"

#include <gtest/gtest.h>

namespace {

using namespace pelmora;

// Checks how text lines are cut into rows and pages for printing, along with the page label and
// tab expansion.
TEST(PrintPagesTest, LongLinesWrapWithoutANumberAndPagesBreakByRows) {
    // Lines of 3, 0, 7 and 4 characters, 3 columns, 2 rows to a page.
    const std::vector<PrintedPage> pages = LayOutPages({3, 0, 7, 4}, 3, 2);
    ASSERT_EQ(pages.size(), 4u);
    // Each tuple is Line, First, Start, Length. Seven characters in three columns make rows of 3,
    // 3 and 1, and an empty line still takes a row: 1 + 1 + 3 + 2 = 7 rows, so four pages.
    const std::vector<std::vector<std::tuple<int, bool, int, int>>> expected = {
        {{0, true, 0, 3}, {1, true, 0, 0}},
        {{2, true, 0, 3}, {2, false, 3, 3}},
        {{2, false, 6, 1}, {3, true, 0, 3}},
        {{3, false, 3, 1}},
    };
    for (std::size_t p = 0; p < pages.size(); ++p) {
        ASSERT_EQ(pages[p].size(), expected[p].size()) << p;
        for (std::size_t r = 0; r < pages[p].size(); ++r) {
            const PrintedRow& row = pages[p][r];
            EXPECT_EQ(std::make_tuple(row.Line, row.First, row.Start, row.Length), expected[p][r])
                << "page " << p << " row " << r;
        }
    }
    EXPECT_EQ(LayOutPages({}, 80, 60).size(), 1u); // an empty text is one empty page
    EXPECT_EQ(PageOfPages(2, 5), "Page 2 of 5");
    // Tabs run to the next multiple of 4: three spaces after "a", two after "bc".
    EXPECT_EQ(ExpandTabs("a\tbc\td", 4), "a   bc  d");
}

} // namespace
