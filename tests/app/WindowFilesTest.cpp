// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunFixture.h"
#include "editor/SourceFileCommands.h"
#include "panel/RegisterPanel.h"
#include "support/DiskFaults.h"
#include "support/GuardedFifo.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <optional>

namespace pelmora::testing {
namespace {

using WindowFilesTest = RunTest;

// An empty program counts as unchanged, so the caption has no star and nothing is asked at the
// start.
TEST_F(WindowFilesTest, StartsWithAnEmptyUntitledProgram) {
    MainWindow& w = Open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Pelmora - [Untitled]"));
    EXPECT_EQ(Control<SourceEditor>(w, "txtCode")->TextLength(), 0);
    EXPECT_FALSE(w.SourceFiles().ProgramChanged());
    EXPECT_NE(w.cDialog.InitialFolder, QCoreApplication::applicationDirPath());
    EXPECT_TRUE(Tk.Messages.isEmpty());
}

// A round trip: the text is saved, cleared with Ctrl+N and read back with Ctrl+O. The caption
// loses its star and takes the full path once the save has succeeded.
TEST_F(WindowFilesTest, FileMenuSavesAndOpens) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("add.asm"));
    MainWindow& w = Load("MVI A,05\r\nHLT");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Pelmora - [Untitled*]"));

    Tk.FileAnswers.enqueue(path);
    Control<QAction>(w, "mnuSaveAs")->trigger();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Pelmora - [") + path + QStringLiteral("]"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are exactly the editor's text: CR LF is kept, and no line break is added at the
    // end.
    EXPECT_EQ(file.readAll(), QByteArray("MVI A,05\r\nHLT"));

    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier); // unchanged: no prompt
    EXPECT_EQ(Control<SourceEditor>(w, "txtCode")->TextLength(), 0);
    Tk.FileAnswers.enqueue(path);
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(Control<SourceEditor>(w, "txtCode")->Text(), "MVI A,05\r\nHLT");
    // Had the save left the program marked as changed, Ctrl+N would have raised a prompt.
    EXPECT_TRUE(Tk.Messages.isEmpty());
}

TEST_F(WindowFilesTest, SaveTidiesAfterAKilledSaveAndRefusesAReadOnlyFile) {
    QTemporaryDir dir;
    // What a save killed before its rename left: its process is gone.
    const QString stale = dir.filePath(QStringLiteral(".add.asm.pelmora-999999999-42.tmp"));
    const QString locked = dir.filePath(QStringLiteral("locked.asm"));
    // Both files start with the same content, so the check at the end can show that the locked one
    // was not replaced.
    for (const QString& path : {stale, locked}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    // Renaming a new file over an old one needs write permission on the folder, not on the file. A
    // save that works by rename must therefore look at the file's own permissions to refuse this
    // one.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner));
    MainWindow& w = Load("MVI A,05\r\nHLT");

    Tk.FileAnswers.enqueue(dir.filePath(QStringLiteral("add.asm")));
    Control<QAction>(w, "mnuSaveAs")->trigger();
    EXPECT_TRUE(Tk.Messages.isEmpty());
    // Hidden files are listed too, since the leftover's name starts with a dot. The list shows
    // both that it was removed and that the new save left none of its own.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("add.asm"), QStringLiteral("locked.asm")}));

    Tk.FileAnswers.enqueue(locked);
    Control<QAction>(w, "mnuSaveAs")->trigger();
    ASSERT_EQ(Tk.Messages.size(), 1);
    // The one argument fills both places marked %1, so the message is expected to name the path
    // twice.
    EXPECT_EQ(Tk.LastMessage(), QStringLiteral("The program could not be saved to %1:\nExisting "
                                               "file %1 is not writable")
                                    .arg(locked));
    QFile file(locked);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old"));
}

// The Edit commands act on the focused text field, on the source only while
// the editor has the focus, and on nothing from a button: Ctrl+A then Ctrl+X
// in a register box never cuts the program.
TEST_F(WindowFilesTest, EditCommandsActOnTheFocusedFieldOrTheEditor) {
    MainWindow& w = Load("NOP\r\nHLT");
    auto* editor = Control<SourceEditor>(w, "txtCode");
    QLineEdit* box = Control<QLineEdit>(w, "txtA");
    box->setFocus();
    // Without the focus the key presses below would prove nothing about which field the commands
    // choose, so the test stops here.
    ASSERT_TRUE(box->hasFocus());
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box->selectedText(), QStringLiteral("00"));
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("00"));
    EXPECT_EQ(box->text(), QString());
    // Undo takes back the cut in the box, which shows that the field's own history is used.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("00"));
    QGuiApplication::clipboard()->setText(QStringLiteral("1F"));
    // Selected in full so that the paste replaces 00 instead of adding to it.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("1F"));
    EXPECT_EQ(editor->Text(), "NOP\r\nHLT");
    EXPECT_TRUE(box->hasFocus());

    // The menu items act on the field too.
    Control<QAction>(w, "mnuSelectAll")->trigger();
    Control<QAction>(w, "mnuCopy")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1F"));
    // Select All from the menu must not also have selected the source.
    EXPECT_EQ(editor->SelLength(), 0);

    // From a button nothing is touched.
    auto* button = Control<QPushButton>(w, "txtSf");
    // A button holds no text, so the keys must do nothing, and in particular must not fall through
    // to the editor.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(button, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(editor->Text(), "NOP\r\nHLT");
    EXPECT_EQ(editor->SelLength(), 0);

    // In the editor they work on the source, with its CR LF line breaks.
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    // Three characters, CR, LF and three more: a line break counts as two.
    EXPECT_EQ(editor->SelLength(), 8);
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    // On the clipboard the line break is a single LF; the paste below turns it back into CR LF.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("NOP\nHLT"));
    // Moves the caret to the end and drops the selection, so the paste appends. Otherwise it would
    // replace the whole program, and the text would look unchanged.
    editor->SetSelStart(editor->TextLength());
    Control<QAction>(w, "mnuPaste")->trigger();
    EXPECT_EQ(editor->Text(), "NOP\r\nHLTNOP\r\nHLT");
}

// Closing is refused in two ways: by Cancel, and by Yes followed by a Save As dialog that gets no
// file. In both cases the window stays open with its text, because a save that did not happen must
// not let the program go.
TEST_F(WindowFilesTest, CloseWithUnsavedChangesCanBeRefused) {
    MainWindow& w = Load("NOP");
    Tk.MessageAnswers.enqueue(MsgResult::Cancel);
    EXPECT_FALSE(w.close());
    Tk.MessageAnswers.enqueue(MsgResult::Yes); // then the Save As dialog is cancelled
    Control<QAction>(w, "mnuExit")->trigger();
    EXPECT_EQ(Tk.QuitCalls, 0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Control<SourceEditor>(w, "txtCode")->Text(), "NOP");
    // One save prompt for each attempt; cancelling the file dialog adds no message.
    EXPECT_EQ(Tk.Messages.size(), 2);

    Tk.MessageAnswers.enqueue(MsgResult::No);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(Tk.QuitCalls, 1);
}

// Unlike a normal close, the end of the session cannot be refused: the prompt is shown once, and
// the program quits whatever the answer.
TEST_F(WindowFilesTest, EndingSessionQuitsEvenOnCancel) {
    MainWindow& w = Load("NOP");
    Tk.MessageAnswers.enqueue(MsgResult::Cancel);
    w.SessionEnding();
    EXPECT_EQ(Tk.Messages.size(), 1);
    EXPECT_EQ(Tk.QuitCalls, 1);
    // The column count has reached the store, so the settings are written on this way out too.
    EXPECT_EQ(ColumnStore()->value("colcount").toString(), QStringLiteral("3"));
}

// The marker for a file that cannot be opened keeps a vanished file from passing as an empty one.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Runs one scenario against different kinds of broken disk. The caller passes the folder, a
// function that breaks the disk and the system's text for the error, which each message must
// contain.
class WindowSaveFaultsTest : public RunTest {
protected:
    // Save, Save As to a new name and Save To Data File over an existing
    // file, each failing only once its bytes reach the disk: the old files
    // stay byte for byte, the message names the file and the reason, the
    // caption keeps name and mark, and the data dialog stays with its list.
    void ExpectSavesLoseNothing(const QString& folder, const std::function<void()>& breakDisk,
                                const QString& reason) {
        const QString program = folder + QStringLiteral("/add.asm");
        const QString fresh = folder + QStringLiteral("/new.asm");
        const QString data = folder + QStringLiteral("/ranges.dat");
        MainWindow& w = Load("MVI A,05\r\nHLT");
        Tk.FileAnswers.enqueue(program);
        Control<QAction>(w, "mnuSaveAs")->trigger(); // while the disk still works
        ASSERT_EQ(Contents(program), QByteArray("MVI A,05\r\nHLT"));
        {
            // The inner block closes the file, and so writes it out, before the disk is broken.
            QFile old(data);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("; old data\r\n\r\n9000 : 1 \r\n");
        }
        const auto files = [&]() {
            // Hidden files count, so that a temporary file whose name starts with a dot is
            // noticed. A file called filler is left out of both listings and cannot upset the
            // comparison.
            QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
            names.removeAll(QStringLiteral("filler"));
            return names.join(QLatin1Char(' ')).toStdString();
        };
        const std::string filesBefore = files();
        Control<SourceEditor>(w, "txtCode")->SetText("MVI A,06\r\nHLT");
        const std::string caption = w.windowTitle().toStdString();
        // The star must be there before the failing saves, or its presence after them would show
        // nothing.
        ASSERT_TRUE(caption.ends_with("add.asm*]")) << caption;
        // Comes after the first good save and after the old data file is written; from here on the
        // saves must fail.
        breakDisk();

        // Takes the message off the list, so the next save again starts from none and a count of
        // one means exactly its own message.
        const auto expectToldOnce = [&](const QString& path) {
            ASSERT_EQ(Tk.Messages.size(), 1);
            const QString text = Tk.Messages.takeFirst().Text;
            EXPECT_TRUE(text.contains(path)) << text.toStdString();
            EXPECT_TRUE(text.contains(reason)) << text.toStdString();
        };

        Control<QAction>(w, "mnuSave")->trigger();
        EXPECT_EQ(Contents(program), QByteArray("MVI A,05\r\nHLT"));
        expectToldOnce(program);
        EXPECT_EQ(w.windowTitle().toStdString(), caption);
        EXPECT_TRUE(w.SourceFiles().ProgramChanged());

        Tk.FileAnswers.enqueue(fresh);
        Control<QAction>(w, "mnuSaveAs")->trigger();
        // Not even an empty file may remain under the new name.
        EXPECT_FALSE(QFile::exists(fresh));
        expectToldOnce(fresh);
        // The failed Save As must not take over the new name: the caption still shows add.asm with
        // its star.
        EXPECT_EQ(w.windowTitle().toStdString(), caption);

        Control<QAction>(w, "mnuSaveData")->trigger();
        auto* dialog = w.findChild<QDialog*>(QStringLiteral("frmSave"));
        ASSERT_NE(dialog, nullptr);
        // Enters the range 8000 to 8002 and adds it with Command1 as one row. That row must still
        // be there after the failure, so that the user can try again without typing it anew.
        dialog->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("8000"));
        dialog->findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(QStringLiteral("8002"));
        dialog->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        dialog->findChild<QLineEdit*>(QStringLiteral("Text3"))->setText(data);
        dialog->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
        EXPECT_EQ(Contents(data), QByteArray("; old data\r\n\r\n9000 : 1 \r\n"));
        expectToldOnce(data);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->findChild<QListWidget*>(QStringLiteral("List1"))->count(), 1);

        // No temporary file is left behind either.
        EXPECT_EQ(files(), filesBefore);
    }
};

TEST_F(WindowSaveFaultsTest, SavesThatFailOnFlushLoseNothing) {
    // Writes past 0 bytes fail as a full disk would, but without root.
    QTemporaryDir dir;
    // Declared outside the lambda so that the limit outlives the call that sets it and holds for
    // the saves that follow. It stays empty until then, as the first save has to work.
    std::optional<FileSizeLimit> limit;
    ExpectSavesLoseNothing(
        dir.path(), [&]() { limit.emplace(0); }, QStringLiteral("File too large"));
}

// Covers the real error of a full disk. Where such a disk cannot be mounted the test is skipped,
// not failed, and gives the reason.
TEST_F(WindowSaveFaultsTest, SavesToAFullDiskLoseNothing) {
    const FullDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << disk.SkipReason();
    ExpectSavesLoseNothing(
        QString::fromStdString(disk.Path()), [&]() { ASSERT_TRUE(disk.Fill()); },
        QStringLiteral("No space left on device"));
}

TEST_F(WindowFilesTest, OpenAndLoadDataFileRefuseWhatIsNoRegularFile) {
    QTemporaryDir dir;
    const GuardedFifo fifo(dir.filePath(QStringLiteral("pipe")).toStdString());
    ASSERT_TRUE(fifo.Made());
    const QString big = dir.filePath(QStringLiteral("big.asm"));
    {
        QFile file(big); // sparse: one byte over 4 MiB costs no disk
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 4 shifted left by 20 is 4194304 bytes, which is 4 MiB; the added one makes this the
        // smallest size over the limit.
        ASSERT_TRUE(file.resize((qint64{4} << 20) + 1));
    }
    struct Case {
        QString Path;
        const char* Refusal;
    };
    // Reading /dev/zero or /dev/urandom to the end would never finish, and the pipe would wait for
    // a writer. /dev/null ends at once and would pass for an empty program if its type were not
    // checked.
    const Case cases[] = {
        {QStringLiteral("/dev/zero"), " is not a regular file."},
        {QStringLiteral("/dev/urandom"), " is not a regular file."},
        {QStringLiteral("/dev/null"), " is not a regular file."},
        {QString::fromStdString(fifo.Name()), " is not a regular file."},
        {dir.path(), " is not a regular file."},
        {big, " is too large (over 4 MiB)."},
    };
    MainWindow& w = Load("NOP");
    const std::string caption = w.windowTitle().toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        const QString message = QStringLiteral("The file ") + c.Path + QLatin1String(c.Refusal);
        // Starts each round with no messages, so the counts and indexes below belong to this path
        // alone.
        Tk.Messages.clear();
        Tk.MessageAnswers.enqueue(MsgResult::No); // the program loaded is unsaved
        Tk.FileAnswers.enqueue(c.Path);
        Control<QAction>(w, "mnuOpen")->trigger();
        // The save prompt comes first and the refusal second.
        ASSERT_EQ(Tk.Messages.size(), 2);
        EXPECT_EQ(Tk.Messages[1].Text.toStdString(), message.toStdString());
        // Answering No gives up the changes, yet the program stays, because the refusal comes
        // before anything is replaced.
        EXPECT_EQ(Control<SourceEditor>(w, "txtCode")->Text(), "NOP");
        EXPECT_EQ(w.windowTitle().toStdString(), caption);

        Tk.Messages.clear();
        Tk.FileAnswers.enqueue(c.Path);
        Control<QAction>(w, "mnuLoadData")->trigger();
        // Loading data does not touch the program, so there is no save prompt and the refusal is
        // the only message.
        ASSERT_EQ(Tk.Messages.size(), 1);
        EXPECT_EQ(Tk.Messages[0].Text.toStdString(), message.toStdString());
        EXPECT_EQ(Machine().Memory[0], 0);
    }
}

} // namespace
} // namespace pelmora::testing
