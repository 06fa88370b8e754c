// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/RecentFiles.h"

#include "editor/core/ExampleTitle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace pelmora {
namespace {

using ::testing::ElementsAre;

// Pins down the rules of the recent files list and of the title taken from an example's source.
// Adding a path puts it on top and removes its older entry, and the list holds at most eight. A
// list loaded from storage is put under the same limits without being reordered.
TEST(RecentFilesTest, LatestFirstEachOnceAtMostEight) {
    RecentFiles files;
    for (const char* path : {"/a", "/b", "/c"})
        files.Add(path);
    files.Add("/a"); // opened again: back to the top, not listed twice
    EXPECT_THAT(files.List(), ElementsAre("/a", "/c", "/b"));

    // Eight new paths fill the list, so the three older ones drop off the end.
    for (int i = 1; i <= 8; ++i)
        files.Add("/n" + std::to_string(i));
    EXPECT_THAT(files.List(), ElementsAre("/n8", "/n7", "/n6", "/n5", "/n4", "/n3", "/n2", "/n1"));

    files.Remove("/n5");
    files.Remove("/never-listed");
    EXPECT_THAT(files.List(), ElementsAre("/n8", "/n7", "/n6", "/n4", "/n3", "/n2", "/n1"));
}

TEST(RecentFilesTest, AStoredListKeepsItsOrderAndLosesItsDamage) {
    // Empty and repeated entries go before the list is cut to eight. Cutting first would leave
    // only six paths, /a to /f.
    const RecentFiles files({"/a", "", "/b", "/a", "/c", "/d", "/e", "/f", "/g", "/h", "/i", "/j"});
    EXPECT_THAT(files.List(), ElementsAre("/a", "/b", "/c", "/d", "/e", "/f", "/g", "/h"));
}

// Only the first line counts: its semicolon and outer blanks are stripped, inner tabs stay, and a
// line that starts with code or holds a bare semicolon gives no title.
TEST(ExampleTitleTest, IsTheFirstCommentLine) {
    struct Case {
        const char* Source;
        const char* Title;
    };
    const Case cases[] = {
        {"; Add two bytes\r\n;\r\n        HLT", "Add two bytes"},
        {";Bubble sort  \n", "Bubble sort"},
        {"  ;  Padded\tline \r\n", "Padded\tline"},
        {"; Only line", "Only line"},
        {"        HLT ; not a title\r\n", ""},
        {";\r\n; second line\r\n", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExampleTitle(c.Source), c.Title) << c.Source;
}

} // namespace
} // namespace pelmora
