// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/SourceEditor.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>
#include <vector>

namespace pelmora {
namespace {

// An edit typed into "aa" / "bb" / "cc" / "dd" with the breakpoint on "bb"
// (line 2), and where the breakpoint is afterwards.
struct EditRow {
    const char* Name;
    int Line;        // the caret's line, from 1
    bool AtEnd;      // the caret at the end of the line, else at its start
    Qt::Key Key;     // the key typed there
    int SelectLines; // lines selected down from the caret before the key (0: none)
    std::vector<int> After;
};

class BreakpointEdits : public ::testing::TestWithParam<EditRow> {};

TEST_P(BreakpointEdits, BreakpointFollowsItsLine) {
    const EditRow& row = GetParam();
    SourceEditor editor;
    editor.SetText("aa\r\nbb\r\ncc\r\ndd");
    ASSERT_TRUE(editor.ToggleBreakpoint(2));
    QTextCursor cursor(editor.document()->findBlockByNumber(row.Line - 1));
    if (row.AtEnd)
        cursor.movePosition(QTextCursor::EndOfBlock);
    for (int i = 0; i < row.SelectLines; ++i)
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
    QTest::keyClick(&editor, row.Key);
    EXPECT_EQ(editor.BreakpointLines(), row.After);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, BreakpointEdits, ::testing::Values(
    EditRow{"Return_above_moves_it_down", 1, true, Qt::Key_Return, 0, {3}},
    EditRow{"Return_in_front_of_its_text_moves_it_with_the_text", 2, false, Qt::Key_Return, 0, {3}},
    EditRow{"Return_after_its_text_keeps_it", 2, true, Qt::Key_Return, 0, {2}},
    EditRow{"Return_below_keeps_it", 3, true, Qt::Key_Return, 0, {2}},
    EditRow{"Deleting_the_line_above_moves_it_up", 1, false, Qt::Key_Delete, 1, {1}},
    EditRow{"Deleting_its_line_takes_it", 2, false, Qt::Key_Delete, 1, {}},
    EditRow{"Joining_the_next_line_onto_it_keeps_it", 2, true, Qt::Key_Delete, 0, {2}},
    EditRow{"Typing_on_its_line_keeps_it", 2, false, Qt::Key_X, 0, {2}}),
    [](const auto& info) { return std::string(info.param.Name); });
// clang-format on

TEST(BreakpointLines, ToggleTellsAndTheCaretsLineSaysSo) {
    SourceEditor editor;
    editor.SetText("aa\r\nbb");
    QSignalSpy changed(&editor, &SourceEditor::BreakpointsChanged);
    EXPECT_FALSE(editor.ToggleBreakpoint(3)) << "no such line";
    EXPECT_FALSE(editor.ToggleBreakpoint(0));
    EXPECT_EQ(changed.count(), 0);
    editor.setTextCursor(QTextCursor(editor.document()->findBlockByNumber(1)));
    EXPECT_TRUE(editor.ToggleBreakpoint(editor.CaretLine()));
    EXPECT_EQ(editor.accessibleDescription(), QStringLiteral("breakpoint"));
    editor.moveCursor(QTextCursor::Start);
    EXPECT_TRUE(editor.accessibleDescription().isEmpty());
    editor.ClearBreakpoints();
    EXPECT_TRUE(editor.BreakpointLines().empty());
    EXPECT_EQ(changed.count(), 2);
    editor.ClearBreakpoints();
    EXPECT_EQ(changed.count(), 2) << "nothing to clear";
}

} // namespace
} // namespace pelmora
