// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/SourceEditor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace pelmora {
namespace {

// Checks a plain-text editor widget for 8-bit source text. The editor's own positions count a line
// break as two characters, CR and LF, while the Qt document underneath holds one block per line.
// The first tests build a bare SourceEditor, change it through text, selection and line calls, and
// compare the resulting text and caret. The EditorWindow tests use a shown, active window instead,
// because they depend on key events, focus and scroll positions.
TEST(SourceEditor, IsTheFixedSourceControl) {
    SourceEditor editor;
    EXPECT_EQ(editor.objectName(), QStringLiteral("txtCode"));
    EXPECT_EQ(editor.accessibleName(), QStringLiteral("Source program"));
    EXPECT_EQ(editor.font().pointSizeF(), 11.25);
    // QFontInfo describes the font the system really picked, whereas QFont holds only what was
    // asked for, so this also fails when a proportional substitute is used.
    EXPECT_TRUE(QFontInfo(editor.font()).fixedPitch());
    EXPECT_EQ(editor.lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(editor.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(editor.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The selection looks the same with and without the focus.
    const QPalette& colours = editor.palette();
    EXPECT_EQ(colours.color(QPalette::Inactive, QPalette::Highlight),
              colours.color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(colours.color(QPalette::Inactive, QPalette::HighlightedText),
              colours.color(QPalette::Active, QPalette::HighlightedText));
    EXPECT_EQ(editor.LastKeyCode(), 0);
}

TEST(SourceEditor, FontFallsBackInTheGivenOrder) {
    const QString family = SourceFont().family();
    // The expected family depends on the fonts installed: the second name counts only when the
    // first is absent, and with neither installed nothing is asserted.
    if (QFontDatabase::hasFamily(QStringLiteral("Courier New"))) {
        EXPECT_EQ(family, QStringLiteral("Courier New"));
    } else if (QFontDatabase::hasFamily(QStringLiteral("Liberation Mono"))) {
        EXPECT_EQ(family, QStringLiteral("Liberation Mono"));
    }
}

TEST(SourceEditor, TextRoundTripsAsCrLfEightBitText) {
    SourceEditor editor;
    // Byte 0xA0 is a no-break space, which Qt's toPlainText turns into an ordinary space, so the
    // round trip holds only if Text keeps it apart. The four breaks make five blocks, the last one
    // empty.
    const std::string text = "LOOP:\r\n\tMOV A,B ; \xE9t\xE9 \xA0\r\n\r\nHLT\r\n";
    editor.SetText(text);
    EXPECT_EQ(editor.Text(), text);
    EXPECT_EQ(editor.TextLength(), static_cast<int>(text.size()));
    EXPECT_EQ(editor.document()->blockCount(), 5);

    editor.SetText("A\nB\rC");
    EXPECT_EQ(editor.Text(), "A\r\nB\r\nC");
}

TEST(SourceEditor, InsertedTextKeepsToEightBitCharacters) {
    SourceEditor editor;
    // Only characters up to 0xFF fit: the accented e becomes the byte 0xE9 and the euro sign a
    // question mark. The emoji is two UTF-16 units but must give one question mark, not two.
    // U+2028, the Unicode line separator, becomes a real line break.
    editor.ReplaceSelection(QString::fromUtf8("; caf\u00e9 \u20ac \U0001F600\u2028x"));
    EXPECT_EQ(editor.Text(), "; caf\xE9 ? ?\r\nx");
    editor.SetSelStart(0);
    // A key event that carries its own text goes through another path than ReplaceSelection, and
    // the same replacement must happen there.
    QKeyEvent euro(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x20AC)));
    QApplication::sendEvent(&editor, &euro);
    EXPECT_EQ(editor.Text(), "?; caf\xE9 ? ?\r\nx");
    // Input methods deliver finished text without a key press. Of the two letters committed,
    // U+00E0 fits in a byte and U+0101 does not. They land at offset 1, after the question mark
    // just typed.
    QInputMethodEvent composed;
    composed.setCommitString(QString::fromUtf8("\u00e0\u0101"));
    QApplication::sendEvent(&editor, &composed);
    EXPECT_EQ(editor.Text(), "?\xE0?; caf\xE9 ? ?\r\nx");
}

TEST(SourceEditor, SelectionCountsLineBreaksAsTwoCharacters) {
    SourceEditor editor;
    editor.SetText("AB\r\nCD\r\nEF");
    // The requested end, offset 7, falls between the CR at 6 and the LF at 7. A caret cannot stand
    // there, so the end moves back to 6.
    editor.Select(1, 6); // "B\r\nCD\r"
    EXPECT_EQ(editor.SelStart(), 1);
    EXPECT_EQ(editor.SelLength(), 5); // ends before the break: "B\r\nCD"
    EXPECT_EQ(editor.SelText(), "B\r\nCD");
    EXPECT_EQ(editor.SelectedPlainText(), QStringLiteral("B\nCD"));

    editor.SetSelStart(8);
    EXPECT_EQ(editor.SelStart(), 8);
    EXPECT_EQ(editor.SelLength(), 0);
    // A length past the end is cut to what is left: from 8 in a text of 10 characters, two remain.
    editor.SetSelLength(100);
    EXPECT_EQ(editor.SelText(), "EF");
}

TEST(SourceEditor, ReplaceSelectionIsOneUndoableEditWithCaretAfterIt) {
    SourceEditor editor;
    editor.SetText("MOV A,B\r\nHLT");
    QSignalSpy changes(&editor, &SourceEditor::TextEdited);
    editor.Select(4, 3);
    // The caret ends at 4 + 8 = 12, since the break inside the new text counts as two characters.
    editor.ReplaceSelection(QStringLiteral("C,D\r\nNOP"));
    EXPECT_EQ(editor.Text(), "MOV C,D\r\nNOP\r\nHLT");
    EXPECT_EQ(editor.SelStart(), 12);
    EXPECT_EQ(editor.SelLength(), 0);
    EXPECT_GE(changes.count(), 1);

    editor.SetSelStart(0);
    editor.ReplaceSelection(QStringLiteral("; x\n"));
    EXPECT_EQ(editor.Text(), "; x\r\nMOV C,D\r\nNOP\r\nHLT");
    // Each replacement is an undo step of its own, so the first undo takes back only the inserted
    // comment line and the second restores the operands.
    editor.undo();
    EXPECT_EQ(editor.Text(), "MOV C,D\r\nNOP\r\nHLT");
    editor.undo();
    EXPECT_EQ(editor.Text(), "MOV A,B\r\nHLT");
}

TEST(SourceEditor, InsertLineBreaksIsOneEditAndOneChange) {
    SourceEditor editor;
    editor.SetText("A: MOV A,B\r\nB:NOP");
    QSignalSpy changes(&editor, &SourceEditor::TextEdited);
    // Both offsets refer to the text before the edit. The break at 3 pushes the second one from 14
    // to 16, and the caret stands after it at 18.
    editor.InsertLineBreaks({3, 14});
    EXPECT_EQ(editor.Text(), "A: \r\nMOV A,B\r\nB:\r\nNOP");
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(editor.SelStart(), 18);
    editor.undo();
    EXPECT_EQ(editor.Text(), "A: MOV A,B\r\nB:NOP");

    editor.InsertLineBreaks({});
    EXPECT_EQ(editor.Text(), "A: MOV A,B\r\nB:NOP");
}

TEST(SourceEditor, GotoLineSelectsTheLine) {
    SourceEditor editor;
    editor.SetText("MVI A,1\r\n\r\nHLT");
    editor.GotoLine(3);
    EXPECT_EQ(editor.SelText(), "HLT");
    editor.GotoLine(1);
    EXPECT_EQ(editor.SelText(), "MVI A,1");
    editor.GotoLine(2);
    EXPECT_EQ(editor.SelStart(), 9);
    EXPECT_EQ(editor.SelLength(), 0);
    editor.GotoLine(4); // beyond the end: first line from its second character
    EXPECT_EQ(editor.SelText(), "VI A,1");
}

// Line 0: the run loop, not the editor, sets Halted.
TEST(SourceEditor, GotoLineZeroKeepsTheCaret) {
    SourceEditor editor;
    editor.SetText("MVI A,1\r\nHLT");
    editor.Select(9, 3);
    editor.GotoLine(0);
    EXPECT_EQ(editor.SelStart(), 9);
    EXPECT_EQ(editor.SelLength(), 0);
    EXPECT_EQ(editor.Text(), "MVI A,1\r\nHLT");
}

// A shown window with the editor and one more control, so Tab could move on.
class EditorWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The layout gives both widgets to Window as their parent, so Window deletes them and the
        // raw pointers below must not be deleted by a test.
        auto* layout = new QVBoxLayout(&Window);
        Editor = new SourceEditor;
        Other = new QLineEdit;
        layout->addWidget(Editor);
        layout->addWidget(Other);
        Window.show();
        QApplication::setActiveWindow(&Window);
        Editor->setFocus();
        // Key clicks and focus checks mean little until the window is active. A failed assertion
        // here makes GoogleTest skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    }
    QWidget Window;
    SourceEditor* Editor = nullptr;
    QLineEdit* Other = nullptr;
};

// A stop at a line with a long comment shows the line from its start; only
// an instruction wider than the editor scrolls it, as far as its end.
TEST_F(EditorWindow, GotoLineShowsTheInstructionNotTheComment) {
    Window.resize(300, 200);
    const std::string comment = " ; " + std::string(200, 'x');
    const std::string label(120, 'L');
    Editor->SetText("nop\r\nmvi a,3f" + comment + "\r\n" + label + ": hlt" + comment);
    QScrollBar* sideways = Editor->horizontalScrollBar();
    Editor->GotoLine(2);
    // The selection takes in the whole line with its comment, yet the view stays at the left edge
    // because the instruction itself fits.
    EXPECT_EQ(Editor->SelText(), "mvi a,3f" + comment);
    EXPECT_EQ(sideways->value(), 0);

    Editor->GotoLine(3);
    EXPECT_GT(sideways->value(), 0);
    QTextCursor end = Editor->textCursor();
    // The 5 is the length of ": hlt", so this position is the end of the instruction, just before
    // the comment. It is a Qt document position, counted from the start of the block.
    end.setPosition(end.block().position() + static_cast<int>(label.size()) + 5);
    const QRect shown = Editor->cursorRect(end);
    EXPECT_GE(shown.left(), 0);
    EXPECT_LE(shown.right(), Editor->viewport()->width());
}

TEST_F(EditorWindow, TabInsertsATabAndKeepsTheFocus) {
    Editor->SetText("MOV A,B");
    Editor->Select(3, 1);
    QTest::keyClick(Editor, Qt::Key_Tab);
    EXPECT_EQ(Editor->Text(), "MOV\tA,B");
    EXPECT_TRUE(Editor->hasFocus());
    EXPECT_EQ(Editor->LastKeyCode(), 9);
    // Shift+Tab inserts a tab as well; it neither removes one nor moves the focus backwards.
    QTest::keyClick(Editor, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Editor->Text(), "MOV\t\tA,B");
    EXPECT_TRUE(Editor->hasFocus());

    // Focus that the window's Tab chain takes comes straight back.
    Other->setFocus(Qt::TabFocusReason);
    // The same setFocus call gives two results. This one follows a Tab press and is turned back,
    // which leaves the key code at 0; the next one then goes through.
    EXPECT_TRUE(Editor->hasFocus());
    EXPECT_EQ(Editor->LastKeyCode(), 0);
    // Otherwise the focus leaves normally.
    Other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(Other->hasFocus());
}

TEST_F(EditorWindow, TypingKeepsTheCaretAfterTheCharacterAndRecordsTheKey) {
    Editor->SetText("MV A\r\nHLT");
    Editor->SetSelStart(2);
    QTest::keyClicks(Editor, QStringLiteral("I"));
    EXPECT_EQ(Editor->Text(), "MVI A\r\nHLT");
    EXPECT_EQ(Editor->SelStart(), 3);
    EXPECT_EQ(Editor->LastKeyCode(), 'I');
}

// By default a Qt text editor answers Shift+Return with U+2028 inside the same block. Here it has
// to start a new line like plain Return, with key code 13.
TEST_F(EditorWindow, ShiftReturnIsAnOrdinaryLineBreak) {
    Editor->SetText("NOPHLT");
    Editor->SetSelStart(3);
    QTest::keyClick(Editor, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Editor->Text(), "NOP\r\nHLT");
    EXPECT_EQ(Editor->LastKeyCode(), 13);
}

} // namespace
} // namespace pelmora
