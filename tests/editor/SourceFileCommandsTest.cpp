// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/SourceFileCommands.h"

#include "editor/SourceEditor.h"
#include "support/ScriptedToolkit.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pelmora {
namespace {

using testing::ScriptedToolkit;

// Checks the file and edit commands against a real editor and a real temporary folder, with the
// dialogs replaced by a scripted toolkit. A test queues the answers first, runs a command, then
// compares its return value, the text, the window caption, the files on disk and the messages
// shown. A command that may discard work asks about saving first, and it returns false when the
// program was kept instead. Answers are used up in order, so they must be queued in the order the
// command asks, and a file dialog without a queued path counts as cancelled.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    // The marker keeps a missing file from passing as an empty one, and it shows up in the failure
    // output.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// GoogleTest's ASSERT macros need a function returning void, and a failure here leaves only this
// helper, not the calling test. Without QIODevice::Text the bytes reach the disk unchanged, line
// breaks included, and the file is closed when QFile goes out of scope.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Members are built in the order declared, so the editor, toolkit and dialog state must stay above
// Commands, which is constructed from them.
class FileCommands : public ::testing::Test {
protected:
    FileCommands() {
        // Connected before New so that the caption New announces is already in Caption when a test
        // starts.
        QObject::connect(&Commands, &SourceFileCommands::CaptionChanged, &Commands,
                         [this](const QString& caption) { Caption = caption; });
        Commands.New();
    }

    QString PathOf(const char* name) const { return Dir.filePath(QString::fromLatin1(name)); }
    // Goes in at the caret, replaces any selection and marks the program as changed. Latin-1 maps
    // each byte to the character of the same number.
    void Type(const char* text) { Editor.ReplaceSelection(QString::fromLatin1(text)); }

    QTemporaryDir Dir;
    SourceEditor Editor;
    ScriptedToolkit Tk;
    FileDialogState Dialog;
    SourceFileCommands Commands{Editor, Tk, Dialog};
    QString Caption;
};

TEST_F(FileCommands, StartsUntitledAndTypingAddsTheMark) {
    EXPECT_EQ(Caption, QStringLiteral("Pelmora - [Untitled]"));
    EXPECT_EQ(Commands.CurrentFileName(), QStringLiteral("Untitled"));
    EXPECT_FALSE(Commands.ProgramChanged());

    QSignalSpy edited(&Commands, &SourceFileCommands::ProgramEdited);
    Type("H");
    EXPECT_EQ(Caption, QStringLiteral("Pelmora - [Untitled*]"));
    EXPECT_TRUE(Commands.ProgramChanged());
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(Commands.Caption(), Caption);
}

TEST_F(FileCommands, NewOnAnUnchangedProgramAsksNothing) {
    // The constructor has already called New once, so the empty message list covers both calls.
    Commands.New();
    EXPECT_TRUE(Tk.Messages.isEmpty());
    EXPECT_EQ(Editor.Text(), "");
    EXPECT_EQ(Caption, QStringLiteral("Pelmora - [Untitled]"));
}

TEST_F(FileCommands, NewAnsweredNoEmptiesWithoutSaving) {
    Type("HLT");
    // No lets the command go on without saving, and New returns true because the program really
    // was replaced.
    Tk.MessageAnswers.enqueue(MsgResult::No);
    EXPECT_TRUE(Commands.New());
    ASSERT_EQ(Tk.Messages.size(), 1);
    const auto& prompt = Tk.Messages.first();
    EXPECT_EQ(prompt.Text, QStringLiteral("Program has changed. Save changes?"));
    EXPECT_EQ(prompt.Title, QStringLiteral("Save?"));
    EXPECT_EQ(prompt.Buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(prompt.Icon, MsgIcon::Question);
    EXPECT_EQ(Editor.Text(), "");
    EXPECT_FALSE(Commands.ProgramChanged());
    EXPECT_EQ(Caption, QStringLiteral("Pelmora - [Untitled]"));
}

TEST_F(FileCommands, NewAnsweredCancelChangesNothing) {
    Type("HLT");
    Tk.MessageAnswers.enqueue(MsgResult::Cancel);
    EXPECT_FALSE(Commands.New());
    EXPECT_EQ(Editor.Text(), "HLT");
    EXPECT_EQ(Caption, QStringLiteral("Pelmora - [Untitled*]"));
}

TEST_F(FileCommands, NewAnsweredYesSavesThenEmpties) {
    Type("NOP\r\nHLT");
    Tk.MessageAnswers.enqueue(MsgResult::Yes);
    // An untitled program has no path yet, so the save goes through the Save As dialog and takes
    // this one. The caption ends as Untitled again because New drops the name after the save.
    Tk.FileAnswers.enqueue(PathOf("prog.asm"));
    EXPECT_TRUE(Commands.New());
    EXPECT_EQ(ReadFile(PathOf("prog.asm")), QByteArray("NOP\r\nHLT"));
    EXPECT_EQ(Editor.Text(), "");
    EXPECT_EQ(Caption, QStringLiteral("Pelmora - [Untitled]"));
}

TEST_F(FileCommands, NewAnsweredYesWithCancelledOrFailedSaveKeepsTheProgram) {
    Type("HLT");
    Tk.MessageAnswers.enqueue(MsgResult::Yes);
    // Save As dialog cancelled.
    EXPECT_FALSE(Commands.New());
    EXPECT_EQ(Editor.Text(), "HLT");
    EXPECT_EQ(Caption, QStringLiteral("Pelmora - [Untitled*]"));

    // This time a path is chosen, but its folder does not exist and the write fails. New must stop
    // as it does for a cancelled dialog, and the failed path must not become the current name.
    Tk.MessageAnswers.enqueue(MsgResult::Yes);
    Tk.FileAnswers.enqueue(PathOf("missing/prog.asm"));
    EXPECT_FALSE(Commands.New());
    EXPECT_EQ(Editor.Text(), "HLT");
    EXPECT_EQ(Commands.CurrentFileName(), QStringLiteral("Untitled"));
    EXPECT_EQ(Caption, QStringLiteral("Pelmora - [Untitled*]"));
}

// Open asks New's question before its dialog: Cancel keeps everything and
// shows no dialog, Yes saves first, an unchanged program is not asked about.
TEST_F(FileCommands, OpenAsksToSaveAChangedProgramFirst) {
    WriteFile(PathOf("other.asm"), "NOP");
    Type("HLT");
    Tk.MessageAnswers.enqueue(MsgResult::Cancel);
    EXPECT_FALSE(Commands.Open());
    ASSERT_EQ(Tk.Messages.size(), 1);
    EXPECT_EQ(Tk.Messages[0].Text, QStringLiteral("Program has changed. Save changes?"));
    EXPECT_EQ(Tk.Messages[0].Title, QStringLiteral("Save?"));
    EXPECT_EQ(Tk.Messages[0].Buttons, MsgButtons::YesNoCancel);
    EXPECT_TRUE(Tk.FileDialogs.isEmpty());
    EXPECT_EQ(Editor.Text(), "HLT");
    EXPECT_EQ(Caption, QStringLiteral("Pelmora - [Untitled*]"));

    // The earlier Cancel left the program marked as changed, so Open asks again.
    Tk.MessageAnswers.enqueue(MsgResult::Yes);
    Tk.FileAnswers.enqueue(PathOf("mine.asm"));  // Save As of the untitled program
    Tk.FileAnswers.enqueue(PathOf("other.asm")); // then Open's own dialog
    EXPECT_TRUE(Commands.Open());
    EXPECT_EQ(ReadFile(PathOf("mine.asm")), QByteArray("HLT"));
    EXPECT_EQ(Editor.Text(), "NOP");

    // Cleared so that the check below sees only the next Open, which follows a fresh load and has
    // nothing to ask about.
    Tk.Messages.clear();
    Tk.FileAnswers.enqueue(PathOf("mine.asm"));
    EXPECT_TRUE(Commands.Open());
    EXPECT_TRUE(Tk.Messages.isEmpty());
    EXPECT_EQ(Editor.Text(), "HLT");
}

TEST_F(FileCommands, SaveOfUntitledIsSaveAsAndClearsTheMark) {
    Type("MVI A,5\r\n");
    const QString path = PathOf("a.asm");
    Tk.FileAnswers.enqueue(path);
    EXPECT_TRUE(Commands.Save());
    EXPECT_EQ(ReadFile(path), QByteArray("MVI A,5\r\n"));
    EXPECT_EQ(Commands.CurrentFileName(), path);
    EXPECT_EQ(Caption, QStringLiteral("Pelmora - [") + path + QStringLiteral("]"));

    // A second Save writes to the same file without asking.
    Type("HLT");
    EXPECT_EQ(Caption, QStringLiteral("Pelmora - [") + path + QStringLiteral("*]"));
    // No path is queued, so a dialog would count as cancelled and Save would return false. True
    // therefore means the known path was used.
    EXPECT_TRUE(Commands.Save());
    EXPECT_TRUE(Tk.FileAnswers.isEmpty());
    EXPECT_EQ(ReadFile(path), QByteArray("MVI A,5\r\nHLT"));
    EXPECT_EQ(Caption, QStringLiteral("Pelmora - [") + path + QStringLiteral("]"));
}

TEST_F(FileCommands, SaveAsCancelledWritesNothing) {
    Type("HLT");
    // With no path queued the dialog is cancelled, and the mark stays because nothing was saved.
    EXPECT_FALSE(Commands.SaveAs());
    EXPECT_TRUE(Commands.ProgramChanged());
    EXPECT_EQ(Caption, QStringLiteral("Pelmora - [Untitled*]"));
}

TEST_F(FileCommands, FailedSaveNamesFileAndReasonAndKeepsTheMark) {
    Type("HLT");
    const QString bad = PathOf("no-such-folder/prog.asm");
    Tk.FileAnswers.enqueue(bad);
    EXPECT_FALSE(Commands.SaveAs());
    ASSERT_EQ(Tk.Messages.size(), 1);
    EXPECT_TRUE(Tk.LastMessage().contains(bad)) << Tk.LastMessage().toStdString();
    // The wording of the reason depends on the system, so only its presence is checked: the
    // message must be more than two characters longer than the fixed sentence and the path
    // together.
    EXPECT_GT(Tk.LastMessage().size(),
              QStringLiteral("The program could not be saved to ").size() + bad.size() + 2);
    EXPECT_EQ(Tk.Messages.first().Icon, MsgIcon::Critical);
    EXPECT_EQ(Commands.CurrentFileName(), QStringLiteral("Untitled"));
    EXPECT_EQ(Caption, QStringLiteral("Pelmora - [Untitled*]"));

    // Save to a named file that has become unwritable: the mark stays too.
    const QString good = PathOf("prog.asm");
    Tk.FileAnswers.enqueue(good);
    ASSERT_TRUE(Commands.SaveAs());
    Type("NOP");
    // A folder under the file's old name makes the write fail for any user, even one whom file
    // permissions would not stop.
    ASSERT_TRUE(QDir(Dir.path()).rename(QStringLiteral("prog.asm"), QStringLiteral("x")));
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("prog.asm")));
    EXPECT_FALSE(Commands.Save());
    // One message for each failed save; the successful SaveAs between them adds none.
    EXPECT_EQ(Tk.Messages.size(), 2);
    EXPECT_TRUE(Tk.LastMessage().contains(good));
    EXPECT_EQ(Caption, QStringLiteral("Pelmora - [") + good + QStringLiteral("*]"));
}

TEST_F(FileCommands, OpenReadsCrLfAndLfFiles) {
    struct Case {
        const char* Name;
        QByteArray Bytes;
        std::string Text;
    };
    // The editor holds CR LF whichever break the file uses, and the byte 0xE9 comes through as the
    // same single character.
    const Case cases[] = {{"crlf.asm", "MVI A,1\r\nHLT\r\n", "MVI A,1\r\nHLT\r\n"},
                          {"lf.asm", "MVI A,1\nHLT\n", "MVI A,1\r\nHLT\r\n"},
                          {"latin1.asm", "; caf\xE9\r\nNOP", "; caf\xE9\r\nNOP"}};
    for (const Case& c : cases) {
        Type("x"); // changed beforehand: No to Open's question, then the mark is cleared
        const QString path = PathOf(c.Name);
        WriteFile(path, c.Bytes);
        Tk.MessageAnswers.enqueue(MsgResult::No);
        Tk.FileAnswers.enqueue(path);
        EXPECT_TRUE(Commands.Open()) << c.Name;
        EXPECT_EQ(Editor.Text(), c.Text) << c.Name;
        EXPECT_EQ(Caption, QStringLiteral("Pelmora - [") + path + QStringLiteral("]"));
        EXPECT_FALSE(Commands.ProgramChanged());
    }
    ASSERT_EQ(Tk.Messages.size(), 3); // the three questions, nothing else
    for (const auto& m : Tk.Messages)
        EXPECT_EQ(m.Text, QStringLiteral("Program has changed. Save changes?"));

    // Saving the LF file writes CR LF line breaks.
    Tk.FileAnswers.enqueue(PathOf("lf.asm"));
    ASSERT_TRUE(Commands.Open());
    ASSERT_TRUE(Commands.Save());
    EXPECT_EQ(ReadFile(PathOf("lf.asm")), QByteArray("MVI A,1\r\nHLT\r\n"));
}

TEST_F(FileCommands, OpenOfAnUnreadableFileOrCancelChangesNothing) {
    Type("HLT");
    // One answer for each of the three Opens. No by itself discards nothing: the text is replaced
    // only once a file has been read, so the program and its mark outlast all three attempts.
    Tk.MessageAnswers << MsgResult::No << MsgResult::No << MsgResult::No;
    Tk.FileAnswers.enqueue(PathOf("absent.asm"));
    // A missing file makes Open return false without a message of its own, as the count of two
    // below confirms.
    EXPECT_FALSE(Commands.Open());
    EXPECT_FALSE(Commands.Open());    // dialog cancelled
    EXPECT_EQ(Tk.Messages.size(), 2); // the questions only

    // A folder is no regular file: refused, and said so.
    Tk.FileAnswers.enqueue(Dir.path());
    EXPECT_FALSE(Commands.Open());
    EXPECT_EQ(Tk.LastMessage(),
              QStringLiteral("The file ") + Dir.path() + QStringLiteral(" is not a regular file."));
    EXPECT_EQ(Editor.Text(), "HLT");
    EXPECT_EQ(Commands.CurrentFileName(), QStringLiteral("Untitled"));
    EXPECT_EQ(Caption, QStringLiteral("Pelmora - [Untitled*]"));
}

TEST_F(FileCommands, EditCommandsWorkOnTheEditor) {
    QClipboard& clipboard = *QGuiApplication::clipboard();
    Commands.SelectAll();
    EXPECT_EQ(Editor.SelStart(), 0);
    EXPECT_EQ(Editor.SelLength(), 0);

    Type("MOV A,B\r\nHLT");
    Editor.SetSelStart(4);
    clipboard.setText(QStringLiteral("old"));
    // Cutting with no selection still empties the clipboard, so "old" is gone while the text stays
    // as it was.
    Commands.Cut(); // nothing selected
    EXPECT_EQ(clipboard.text(), QString());
    EXPECT_EQ(Editor.Text(), "MOV A,B\r\nHLT");

    Editor.Select(4, 6); // "A,B\r\nH"
    Commands.Copy();
    // The six selected characters become five on the clipboard, where a break is a single LF.
    // Paste turns it back into CR LF.
    EXPECT_EQ(clipboard.text(), QStringLiteral("A,B\nH"));
    Commands.Cut();
    EXPECT_EQ(Editor.Text(), "MOV LT");
    Commands.Paste();
    EXPECT_EQ(Editor.Text(), "MOV A,B\r\nHLT");

    Commands.SelectAll();
    EXPECT_EQ(Editor.SelLength(), 12);
    clipboard.clear();
    // Everything is selected at this point, so pasting an empty string as a replacement would wipe
    // the program.
    Commands.Paste(); // an empty clipboard deletes nothing
    EXPECT_EQ(Editor.Text(), "MOV A,B\r\nHLT");
}

TEST_F(FileCommands, CanCloseAsksAndRefusesOnlyWhenWorkWouldBeLost) {
    EXPECT_TRUE(Commands.CanClose());
    EXPECT_TRUE(Tk.Messages.isEmpty());

    Type("HLT");
    Tk.MessageAnswers.enqueue(MsgResult::Cancel);
    EXPECT_FALSE(Commands.CanClose());
    Tk.MessageAnswers.enqueue(MsgResult::Yes); // Save As cancelled
    EXPECT_FALSE(Commands.CanClose());
    Tk.MessageAnswers.enqueue(MsgResult::Cancel);
    // The question is still asked, which makes three messages in all, but Cancel no longer holds
    // up the closing.
    EXPECT_TRUE(Commands.CanClose(true)); // the session is ending
    EXPECT_EQ(Tk.Messages.size(), 3);
    EXPECT_EQ(Editor.Text(), "HLT");

    Tk.MessageAnswers.enqueue(MsgResult::No);
    EXPECT_TRUE(Commands.CanClose());

    // Answering No did not clear the changed mark, so CanClose asks once more and now saves
    // through Save As.
    Tk.MessageAnswers.enqueue(MsgResult::Yes);
    Tk.FileAnswers.enqueue(PathOf("exit.asm"));
    EXPECT_TRUE(Commands.CanClose());
    EXPECT_EQ(ReadFile(PathOf("exit.asm")), QByteArray("HLT"));
}

} // namespace
} // namespace pelmora
