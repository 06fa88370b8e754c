// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunFixture.h"
#include "editor/core/ZoomSteps.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QWheelEvent>

namespace pelmora::testing {
namespace {

using WindowEditorTest = RunTest;

// Checks zoom, the find and replace bar, undo and redo, and the tab order of the editor in a real
// window. Keys and wheel turns are sent as Qt events to a chosen widget, because which widget gets
// a key decides whether the editor, a field or the window's shortcuts handle it. Results are read
// back from the editor's text and selection, the status label and the stored settings. Positions
// count CR and LF as one character each. Tests that start from Assembled also compare the run
// buttons, which tell whether the command counted as a change to the program.
double EditorPoints(const MainWindow& w) {
    return Control<SourceEditor>(w, "txtCode")->font().pointSizeF();
}

// Reads through a new QSettings object each time; objects for the same organization and
// application share their values within a process, so a size just set by the window is seen at
// once.
QVariant SavedZoom() {
    return QSettings(QStringLiteral("Pelmora"), QStringLiteral("Pelmora"))
        .value(QStringLiteral("Editor/Zoom"));
}

// Sends one wheel turn straight to the viewport, which is where a scroll area gets its wheel
// events. The delta is in Qt's angle units, 120 to a notch, so 240 is two notches away from the
// user. The modifiers are a parameter so that a plain wheel can be sent as well.
void CtrlWheel(QWidget* viewport, int delta, Qt::KeyboardModifiers modifiers) {
    const QPointF at(20, 20);
    QWheelEvent wheel(at, viewport->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &wheel);
}

// Each zoom step is one point. From 11.25 two keys give 13.25, Ctrl+minus gives 12.25, and two
// wheel notches give 14.25, three steps above normal.
TEST_F(WindowEditorTest, ZoomKeysAndWheelResizeTheEditorAndTheSizeIsKept) {
    MainWindow& w = Open();
    auto* editor = Control<SourceEditor>(w, "txtCode");
    const double normal = EditorPoints(w);
    EXPECT_DOUBLE_EQ(normal, 11.25);
    QTest::keyClick(editor, Qt::Key_Plus, Qt::ControlModifier);
    // Ctrl with the equals key zooms in as well, so the two presses together add two points.
    QTest::keyClick(editor, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(EditorPoints(w), normal + 2);
    QTest::keyClick(editor, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(EditorPoints(w), normal + 1);
    // The document draws with the editor's font, so the text itself grows.
    EXPECT_DOUBLE_EQ(editor->document()->defaultFont().pointSizeF(), normal + 1);

    CtrlWheel(editor->viewport(), 240, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(EditorPoints(w), normal + 3);
    CtrlWheel(editor->viewport(), -120, Qt::NoModifier); // a plain wheel only scrolls
    EXPECT_DOUBLE_EQ(EditorPoints(w), normal + 3);
    // What is stored is the number of steps from the normal size, 3, and not the point size 14.25.
    EXPECT_EQ(SavedZoom(), QVariant(3));

    // The next start opens at the size last chosen.
    Window.reset();
    // The reset destroyed the first window, so w and editor must not be used from here on; the new
    // window has to take its size from the stored setting alone.
    MainWindow& again = Open();
    EXPECT_DOUBLE_EQ(EditorPoints(again), normal + 3);
    // Sent to the window and not to the editor, so the reset key has to work as a shortcut of the
    // whole window.
    QTest::keyClick(&again, Qt::Key_0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(EditorPoints(again), normal);
    EXPECT_EQ(SavedZoom(), QVariant(0));
}

// The setting is written before Open, since the window takes its size from it at the start. 999 is
// cut to MaxZoomStep, which leaves no room to zoom in, and one step down turns the command on
// again.
TEST_F(WindowEditorTest, ZoomStopsAtTheEndsOfItsRange) {
    // A damaged or out-of-range setting opens at the nearest size there is.
    QSettings(QStringLiteral("Pelmora"), QStringLiteral("Pelmora"))
        .setValue(QStringLiteral("Editor/Zoom"), 999);
    MainWindow& w = Open();
    EXPECT_DOUBLE_EQ(EditorPoints(w), 11.25 + MaxZoomStep);
    EXPECT_FALSE(Control<QAction>(w, "mnuZoomIn")->isEnabled());
    Control<QAction>(w, "mnuZoomOut")->trigger();
    EXPECT_TRUE(Control<QAction>(w, "mnuZoomIn")->isEnabled());
}

// "loop" twice in comments, once in capitals: "loop" at 9, "LOOP" at 22.
const std::string Loops = "MVI A,1 ;loop\r\nDCR A ;LOOP\r\nHLT";

TEST_F(WindowEditorTest, FindBarTakesItsRoomFromTheEditorAndEscapeGivesItBack) {
    MainWindow& w = Load(Loops);
    auto* editor = Control<SourceEditor>(w, "txtCode");
    auto* bar = Control<QWidget>(w, "fraFind");
    // Taken before the bar opens, as the area that the editor and the bar must later share.
    const QRect full = editor->geometry();
    EXPECT_FALSE(bar->isVisible());

    QTest::keyClick(editor, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_TRUE(Control<QLineEdit>(w, "txtFind")->hasFocus());
    // The find command alone leaves out the replacement field; the replace command shows it.
    EXPECT_FALSE(Control<QLineEdit>(w, "txtReplace")->isVisible());
    // The union shows that the two cover the old area together, and the next check that they
    // neither overlap nor leave a gap: QRect::bottom() is the last row inside the editor, so the
    // bar starts one below it.
    EXPECT_EQ(editor->geometry().united(bar->geometry()), full);
    EXPECT_EQ(bar->geometry().top(), editor->geometry().bottom() + 1);
    EXPECT_GT(bar->height(), 20);

    // When the window lays the editor out anew, the bar takes its part of the new place.
    const QRect wider(full.x(), full.y(), full.width() + 100, full.height() + 50);
    // The editor does not keep the whole rectangle it is given here while the bar is open; the bar
    // takes its strip out of it again.
    editor->setGeometry(wider);
    EXPECT_EQ(editor->geometry().united(bar->geometry()), wider);

    QTest::keyClick(Control<QLineEdit>(w, "txtFind"), Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    // Closing gives back the latest area, not the one the editor had when the bar was opened.
    EXPECT_EQ(editor->geometry(), wider);
    EXPECT_TRUE(editor->hasFocus());
}

TEST_F(WindowEditorTest, EnterFindsNextShiftEnterPreviousBothWrap) {
    MainWindow& w = Assembled(Loops);
    auto* editor = Control<SourceEditor>(w, "txtCode");
    auto* field = Control<QLineEdit>(w, "txtFind");
    auto* status = Control<QLabel>(w, "lblFindStatus");
    Control<QAction>(w, "mnuFind")->trigger();
    // Typed in mixed case so that neither "loop" nor "LOOP" equals it exactly; it finds both now
    // and neither once case counts.
    QTest::keyClicks(field, QStringLiteral("Loop"));

    // Reads the start and length from the editor at each call, so every check sees the present
    // selection.
    const auto selection = [editor] { return std::pair(editor->SelStart(), editor->SelLength()); };
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(selection(), std::pair(9, 4)); // either case by default
    EXPECT_EQ(status->text(), QString());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(selection(), std::pair(22, 4));
    // The keypad's Enter does the same as Return. Nothing follows the match at 22, so the search
    // goes on from the top and comes to 9.
    QTest::keyClick(field, Qt::Key_Enter);
    EXPECT_EQ(selection(), std::pair(9, 4));
    EXPECT_EQ(status->text(), QStringLiteral("Search wrapped to the top"));
    EXPECT_EQ(field->accessibleDescription(), status->text());
    // Backwards from 9 there is no earlier match, so the search wraps to the last one, at 22.
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(selection(), std::pair(22, 4));
    EXPECT_EQ(status->text(), QStringLiteral("Search wrapped to the bottom"));
    // The step from 22 back to 9 needs no wrap, so the message of the search before must be
    // cleared.
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(selection(), std::pair(9, 4));
    EXPECT_EQ(status->text(), QString());

    Control<QCheckBox>(w, "chkMatchCase")->setChecked(true);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(status->text(), QStringLiteral("Not found"));
    EXPECT_EQ(selection(), std::pair(9, 4)); // the selection stays where it was
    // Finding changes no text, so an assembled program stays ready to run.
    EXPECT_EQ(editor->Text(), Loops);
    EXPECT_EQ(Buttons(w), ReadyButtons);
}

TEST_F(WindowEditorTest, FindOpensWithTheSelectedWordAndKeepsTheEditKeys) {
    MainWindow& w = Load(Loops);
    auto* editor = Control<SourceEditor>(w, "txtCode");
    editor->Select(19, 1); // the A of "DCR A"
    QTest::keyClick(editor, Qt::Key_F, Qt::ControlModifier);
    auto* field = Control<QLineEdit>(w, "txtFind");
    EXPECT_EQ(field->text(), QStringLiteral("A"));
    // Ctrl+V pastes into the field, not into the source as elsewhere in the window.
    QGuiApplication::clipboard()->setText(QStringLiteral("DCR"));
    // The paste replaces the A, which shows that the field opened with its text selected;
    // otherwise both texts would stand in it.
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("DCR"));
    EXPECT_EQ(editor->Text(), Loops);
}

TEST_F(WindowEditorTest, ReplaceAllIsOneUndoableEdit) {
    MainWindow& w = Assembled(Loops);
    auto* editor = Control<SourceEditor>(w, "txtCode");
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    auto* field = Control<QLineEdit>(w, "txtFind");
    auto* replacement = Control<QLineEdit>(w, "txtReplace");
    ASSERT_TRUE(replacement->isVisible());
    // Case is ignored by default, so LOOP is replaced too, and "again" goes in just as typed for
    // both.
    QTest::keyClicks(field, QStringLiteral("loop"));
    QTest::keyClicks(replacement, QStringLiteral("again"));
    Control<QPushButton>(w, "cmdReplaceAll")->click();
    EXPECT_EQ(editor->Text(), "MVI A,1 ;again\r\nDCR A ;again\r\nHLT");
    EXPECT_EQ(Control<QLabel>(w, "lblFindStatus")->text(), QStringLiteral("Replaced 2 matches"));
    // An edit like any other: the program must be assembled again.
    EXPECT_EQ(Buttons(w), ButtonsAfterInvalidation(ReadyButtons));

    // A single undo has to bring back both matches, and a single redo to replace both again.
    Control<QAction>(w, "mnuUndo")->trigger();
    EXPECT_EQ(editor->Text(), Loops);
    Control<QAction>(w, "mnuRedo")->trigger();
    EXPECT_EQ(editor->Text(), "MVI A,1 ;again\r\nDCR A ;again\r\nHLT");
}

TEST_F(WindowEditorTest, ReplaceReplacesTheSelectedMatchThenFindsTheNext) {
    MainWindow& w = Load(Loops);
    auto* editor = Control<SourceEditor>(w, "txtCode");
    Control<QAction>(w, "mnuReplace")->trigger();
    QTest::keyClicks(Control<QLineEdit>(w, "txtFind"), QStringLiteral("loop"));
    QTest::keyClicks(Control<QLineEdit>(w, "txtReplace"), QStringLiteral("L1"));
    auto* replace = Control<QPushButton>(w, "cmdReplace");
    replace->click(); // nothing selected yet: it only finds
    EXPECT_EQ(editor->Text(), Loops);
    EXPECT_EQ(editor->SelStart(), 9);
    replace->click();
    EXPECT_EQ(editor->Text(), "MVI A,1 ;L1\r\nDCR A ;LOOP\r\nHLT");
    // "L1" is two characters shorter than "loop", so the next match moves from 22 to 20.
    EXPECT_EQ(editor->SelStart(), 20);
    // Enter in the replacement field replaces too.
    QTest::keyClick(Control<QLineEdit>(w, "txtReplace"), Qt::Key_Return);
    EXPECT_EQ(editor->Text(), "MVI A,1 ;L1\r\nDCR A ;L1\r\nHLT");
    // That was the last match, and "L1" does not contain the search text, so the search that
    // follows each replacement comes up empty.
    EXPECT_EQ(Control<QLabel>(w, "lblFindStatus")->text(), QStringLiteral("Not found"));
}

TEST_F(WindowEditorTest, UndoAndRedoFollowTheEditorAndOneKeyIsOneStep) {
    MainWindow& w = Load("NOP\r\nHLT");
    auto* editor = Control<SourceEditor>(w, "txtCode");
    auto* undo = Control<QAction>(w, "mnuUndo");
    auto* redo = Control<QAction>(w, "mnuRedo");
    // Loading the program with SetText leaves nothing to undo, so the two edits below are the
    // whole undo history.
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    editor->Select(0, 3);
    editor->ReplaceSelection(QStringLiteral("XRA A"));
    editor->Select(editor->TextLength(), 0);
    editor->ReplaceSelection(QStringLiteral("\nRET"));
    EXPECT_TRUE(undo->isEnabled());
    editor->setFocus();
    // Takes back only the added RET line; if the editor and the window's command both acted on the
    // key, the XRA A edit would go as well.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->Text(), "XRA A\r\nHLT"); // one step, not two
    EXPECT_TRUE(redo->isEnabled());

    // From a control with no undo of its own the keys reach the commands.
    Control<CommandButton>(w, "cmdCompile")->setFocus();
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->Text(), "NOP\r\nHLT");
    EXPECT_FALSE(undo->isEnabled());
    QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(editor->Text(), "XRA A\r\nHLT");
    editor->setFocus();
    // Ctrl+Shift+Z redoes as Ctrl+Y does. The line end was put in as a bare LF and reads back as
    // CR LF.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor->Text(), "XRA A\r\nHLT\r\nRET");
    EXPECT_FALSE(redo->isEnabled());
}

TEST_F(WindowEditorTest, TheBarFollowsTheEditorInTheTabOrder) {
    MainWindow& w = Load(Loops);
    auto* editor = Control<SourceEditor>(w, "txtCode");
    const auto focused = [] {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    };
    // Without the bar, Ctrl+Tab goes from the editor to the register frame.
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
    // Kept by name so that the end of the chain can be compared with where the focus went before
    // the bar was there.
    const QString afterEditor = focused();
    ASSERT_NE(afterEditor, QStringLiteral("txtCode"));

    Control<QAction>(w, "mnuReplace")->trigger();
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
    QStringList chain{focused()};
    for (int i = 0; i < 8; ++i) {
        // Each Tab goes to the widget that has the focus by then. With the first name from
        // Ctrl+Tab, eight presses give nine names: the eight controls of the bar and then the old
        // successor of the editor.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        chain << focused();
    }
    EXPECT_EQ(chain, (QStringList{"txtFind", "cmdFindPrevious", "cmdFindNext", "chkMatchCase",
                                  "cmdCloseFind", "txtReplace", "cmdReplace", "cmdReplaceAll",
                                  afterEditor}));
}

} // namespace
} // namespace pelmora::testing
