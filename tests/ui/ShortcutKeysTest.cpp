// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ShortcutKeys.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace pelmora {
namespace {

TEST(ShortcutKeys, EditKeysGoToTheWindowsActionsWhenThereAreAny) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* editor = new QPlainTextEdit;
    layout->addWidget(editor);
    window.show();
    QApplication::setActiveWindow(&window);
    editor->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    editor->setPlainText(QStringLiteral("MOV A,B"));
    QTextCursor cursor = editor->textCursor();
    // The anchor stays at 0 while the position moves to 3, which selects "MOV".
    cursor.setPosition(0);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);

    // The action only counts its triggers and cuts nothing, so the text changes only if the editor
    // handles the key itself.
    QAction cut(&window);
    cut.setShortcut(QKeySequence::Cut);
    window.addAction(&cut);
    int cuts = 0;
    QObject::connect(&cut, &QAction::triggered, &window, [&cuts] { ++cuts; });
    // Declared after the window and the action, so it is destroyed before both.
    const ShortcutKeys keys(&window, {&cut}, nullptr);

    // A key no action of the window owns stays the text box's own.
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("MOV"));

    // "MOV" is still selected after the copy. Had the editor taken this key, the text would now be
    // " A,B".
    QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(cuts, 1);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("MOV A,B"));
}

} // namespace
} // namespace pelmora
