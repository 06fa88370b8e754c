/*
 * Drives a whole window through its menus, shortcut keys and closing, and checks the editor text,
 * the title and the clipboard afterwards. Dialogs are answered from the queues in Tk, so an answer
 * has to be queued before the action that asks for it. An empty queue counts as Cancel, which some
 * tests rely on. Messages and quits are recorded in Tk, where the tests count them.
 */
#include "RunFixture.h"
#include "editor/SourceFileCommands.h"
#include "panel/RegisterPanel.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>

namespace pelmora::testing {
namespace {

using WindowFilesTest = RunTest;

TEST_F(WindowFilesTest, StartsWithAnEmptyUntitledProgram) {
    MainWindow& w = Open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Pelmora - [Untitled]"));
    EXPECT_EQ(w.txtCode->TextLength(), 0);
    EXPECT_FALSE(w.SourceFiles().ProgramChanged());
    EXPECT_EQ(w.cDialog.InitialFolder, QCoreApplication::applicationDirPath());
    EXPECT_TRUE(Tk.Messages.isEmpty());
}

TEST_F(WindowFilesTest, FileMenuSavesAndOpens) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("add.asm"));
    MainWindow& w = Load("MVI A,05\r\nHLT");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Pelmora - [Untitled*]"));

    // The file dialog takes this path as its answer; without it Save As would count as cancelled.
    Tk.FileAnswers.enqueue(path);
    w.mnuSaveAs->trigger();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Pelmora - [") + path + QStringLiteral("]"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("MVI A,05\r\nHLT"));

    // A prompt here would find no queued answer and get Cancel, and it would also be recorded and
    // fail the last check.
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier); // unchanged: no prompt
    EXPECT_EQ(w.txtCode->TextLength(), 0);
    Tk.FileAnswers.enqueue(path);
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(w.txtCode->Text(), "MVI A,05\r\nHLT");
    EXPECT_TRUE(Tk.Messages.isEmpty());
}

TEST_F(WindowFilesTest, EditCommandsActOnTheEditorWhateverHasTheFocus) {
    MainWindow& w = Load("NOP\r\nHLT");
    // Focus is moved off the editor first, so the commands can't work merely by acting on the
    // focused widget.
    w.frmRegs->txtA->setFocus();
    w.mnuSelectAll->trigger();
    EXPECT_EQ(w.txtCode->SelStart(), 0);
    // CR LF counts as two characters: 3 + 2 + 3 = 8.
    EXPECT_EQ(w.txtCode->SelLength(), 8);
    w.mnuCopy->trigger();
    // Puts the caret at the end; with everything still selected, the paste would replace the text
    // instead of adding to it.
    w.txtCode->SetSelStart(w.txtCode->TextLength());
    w.mnuPaste->trigger();
    EXPECT_EQ(w.txtCode->Text(), "NOP\r\nHLTNOP\r\nHLT");
}

TEST_F(WindowFilesTest, EditKeysActOnTheEditorFromARegisterBox) {
    MainWindow& w = Load("NOP\r\nHLT");
    QLineEdit* box = w.frmRegs->txtA;
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w.txtCode->SelLength(), 8);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    // The clipboard holds a bare LF, while the editor's own text has CR LF.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("NOP\nHLT"));
    // Pasting at 3 splits the text: "NOP", then the pasted "NOP\r\nHLT", then the old "\r\nHLT".
    // The pasted LF comes back as CR LF.
    w.txtCode->SetSelStart(3);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.txtCode->Text(), "NOPNOP\r\nHLT\r\nHLT");
    w.txtCode->Select(0, 3);
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(w.txtCode->Text(), "NOP\r\nHLT\r\nHLT");
    // The register box kept its value and the focus, so none of the four keys reached it as an
    // edit.
    EXPECT_EQ(box->text(), QStringLiteral("00"));
    EXPECT_TRUE(box->hasFocus());

    // Keys that are no shortcut of the window stay the box's own.
    QGuiApplication::clipboard()->setText(QStringLiteral("1F"));
    // Selected so that the paste replaces "00" rather than adding to it.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(box->text(), QStringLiteral("1F"));
    EXPECT_EQ(w.txtCode->Text(), "NOP\r\nHLT\r\nHLT");
}

TEST_F(WindowFilesTest, CloseWithUnsavedChangesCanBeRefused) {
    MainWindow& w = Load("NOP");
    Tk.MessageAnswers.enqueue(MsgResult::Cancel);
    EXPECT_FALSE(w.close());
    // No file answer is queued, so Save As returns false and the exit is called off, just as with
    // Cancel.
    Tk.MessageAnswers.enqueue(MsgResult::Yes); // then the Save As dialog is cancelled
    w.mnuExit->trigger();
    EXPECT_EQ(Tk.QuitCalls, 0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.txtCode->Text(), "NOP");
    EXPECT_EQ(Tk.Messages.size(), 2);

    // No discards the change, so this time the window closes and the program quits once.
    Tk.MessageAnswers.enqueue(MsgResult::No);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(Tk.QuitCalls, 1);
}

TEST_F(WindowFilesTest, EndingSessionQuitsEvenOnCancel) {
    MainWindow& w = Load("NOP");
    Tk.MessageAnswers.enqueue(MsgResult::Cancel);
    // The question is still asked once, but unlike in an ordinary close its Cancel does not stop
    // the quit.
    w.SessionEnding();
    EXPECT_EQ(Tk.Messages.size(), 1);
    EXPECT_EQ(Tk.QuitCalls, 1);
    EXPECT_EQ(ColumnStore()->value("colcount").toString(), QStringLiteral("3"));
}

} // namespace
} // namespace pelmora::testing
