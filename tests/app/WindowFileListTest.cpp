// SPDX-License-Identifier: GPL-3.0-or-later
// Recent Files, File > Examples, the file named on the command line, a file
// dropped on the window and where the file dialogs start.
#include "app/RunFixture.h"
#include "app/StartFile.h"
#include "editor/SourceFileCommands.h"
#include "support/GuardedFifo.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>

namespace pelmora::testing {
namespace {

// Opens without text mode, so the bytes land as given, CR LF or bare LF alike, and an existing
// file is cut to nothing first. The ASSERT ends only this function: after a failed open the
// calling test carries on with the failure recorded.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened gives a marker text, so a comparison tells it apart from a file
// that is there but empty.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The expected caption of a program without unsaved changes. A changed one carries a star after
// its name, so comparing with this also checks that the star is absent.
QString Caption(const QString& name) {
    return QStringLiteral("Pelmora - [") + name + QStringLiteral("]");
}

// Dir belongs to the fixture and not to the window, so its files stay in place when a test
// destroys the window with Window.reset() and opens another to see what was remembered.
class WindowFileListTest : public RunTest {
protected:
    // Looks the control up through Window on every call, so it stays right after the window has
    // been replaced. Window must not be null.
    SourceEditor& Editor() { return *Control<SourceEditor>(*Window, "txtCode"); }

    // The Recent Files items as the menu shows them, after the File menu
    // has opened (which reads the list afresh).
    QStringList RecentItems() {
        // The signal is raised by hand, which refreshes the list without popping up a menu.
        Q_EMIT Control<QMenu>(*Window, "mnuFile")->aboutToShow();
        QStringList items;
        for (QAction* item : Control<QMenu>(*Window, "mnuRecent")->actions())
            items.append(item->text());
        return items;
    }
    // The path is queued before the action runs, because the action asks for it while it is being
    // triggered. If the program in the editor has unsaved changes, the test must queue an answer
    // to the save prompt as well.
    void OpenByDialog(const QString& path) {
        Tk.FileAnswers.enqueue(path);
        Control<QAction>(*Window, "mnuOpen")->trigger();
    }

    QTemporaryDir Dir;
    // Only builds the name, for example p3.asm for 3; the file exists once Write has made it.
    QString File(int n) { return Dir.filePath(QStringLiteral("p%1.asm").arg(n)); }
};

// Opening p1 to p8 gives 8 7 6 5 4 3 2 1. Saving as p9 puts 9 on top and pushes p1 off the end;
// opening p4 again moves it up from its place, which leaves 4 9 8 7 6 5 3 2.
TEST_F(WindowFileListTest, RecentFilesListsTheLastEightLatestFirst) {
    for (int n = 1; n <= 9; ++n)
        Write(File(n), "; program " + QByteArray::number(n) + "\r\nHLT");
    Open();
    EXPECT_FALSE(Control<QMenu>(*Window, "mnuRecent")->menuAction()->isEnabled());
    for (int n = 1; n <= 8; ++n)
        OpenByDialog(File(n));
    // The save below also leaves the program without unsaved changes, so opening p4 after it needs
    // no answer to a save prompt.
    Load("NOP");
    Tk.FileAnswers.enqueue(File(9)); // Save As over p9: saved files count too
    Control<QAction>(*Window, "mnuSaveAs")->trigger();
    OpenByDialog(File(4)); // again: back to the top, listed once
    EXPECT_EQ(RecentItems(),
              (QStringList{"&1 " + File(4), "&2 " + File(9), "&3 " + File(8), "&4 " + File(7),
                           "&5 " + File(6), "&6 " + File(5), "&7 " + File(3), "&8 " + File(2)}));

    // Remembered by the next window.
    Window.reset();
    // The first window is gone by now, so the eight entries must come from what was stored and not
    // from a menu still in memory.
    Open();
    ASSERT_EQ(RecentItems().size(), 8);
    // Third in the order 4 9 8 is p8, whose text names its number, so the check below tells which
    // file was really read.
    Control<QAction>(*Window, "mnuRecent3")->trigger();
    EXPECT_EQ(Editor().Text(), "; program 8\r\nHLT");
    EXPECT_EQ(Window->windowTitle(), Caption(File(8)));
    EXPECT_TRUE(RecentItems().first().endsWith(QStringLiteral("p8.asm")));
    EXPECT_TRUE(Tk.Messages.isEmpty());
}

// With p1 opened before p2, p1 is the second entry. Choosing it must leave the program alone, and
// the entry that remains is numbered afresh from 1.
TEST_F(WindowFileListTest, AMissingRecentFileIsToldAndLeavesTheList) {
    Write(File(1), "HLT");
    Write(File(2), "NOP");
    Open();
    OpenByDialog(File(1));
    OpenByDialog(File(2));
    ASSERT_TRUE(QFile::remove(File(1)));

    Control<QAction>(*Window, "mnuRecent2")->trigger();
    ASSERT_EQ(Tk.Messages.size(), 1);
    EXPECT_EQ(Tk.Messages[0].Text, QStringLiteral("The file ") + File(1) +
                                       QStringLiteral(" no longer exists. It has been removed "
                                                      "from the Recent Files list."));
    EXPECT_EQ(Editor().Text(), "NOP");
    EXPECT_EQ(RecentItems(), QStringList{"&1 " + File(2)});
}

// The same item is chosen twice, and only the answer differs: Cancel keeps the typed text, No
// drops it and loads the file.
TEST_F(WindowFileListTest, OpeningARecentFileAsksToSaveFirst) {
    Write(File(1), "HLT");
    Open();
    OpenByDialog(File(1));
    Editor().SetText("MVI A,01");
    Tk.MessageAnswers.enqueue(MsgResult::Cancel);
    Control<QAction>(*Window, "mnuRecent1")->trigger();
    EXPECT_EQ(Tk.LastMessage(), QStringLiteral("Program has changed. Save changes?"));
    EXPECT_EQ(Editor().Text(), "MVI A,01");

    Tk.MessageAnswers.enqueue(MsgResult::No);
    Control<QAction>(*Window, "mnuRecent1")->trigger();
    EXPECT_EQ(Editor().Text(), "HLT");
    // A freshly loaded file must not count as changed, or the next switch would ask about changes
    // nobody made.
    EXPECT_FALSE(Window->SourceFiles().ProgramChanged());
}

// Needs no window, as StartFile works on the argument list alone. The first entry is the program's
// own name and is passed over.
TEST(StartFileTest, IsTheFirstArgumentThatIsNoOption) {
    struct Case {
        QStringList Arguments;
        const char* File;
    };
    // In the third row -x is skipped, add.asm is taken and sub.asm is ignored. After a bare --
    // even a name that starts with a dash counts as a file.
    const Case cases[] = {
        {{"pelmora"}, ""},
        {{"pelmora", "add.asm"}, "add.asm"},
        {{"pelmora", "-x", "add.asm", "sub.asm"}, "add.asm"},
        {{"pelmora", "--", "-odd.asm"}, "-odd.asm"},
        {{"pelmora", "--reverse"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartFile(c.Arguments), QString::fromLatin1(c.File))
            << c.Arguments.join(' ').toStdString();
}

TEST_F(WindowFileListTest, TheFileOnTheCommandLineOpensAtStart) {
    Write(File(1), "MVI A,05\nHLT\n");
    // The path is given relative to the current folder, yet the caption is expected to show the
    // absolute one.
    const QString relative = QDir::current().relativeFilePath(File(1));
    MainWindow& w = Open();
    OpenStartFile(w.SourceFiles(), {QStringLiteral("pelmora"), relative});
    EXPECT_EQ(w.windowTitle(), Caption(File(1)));
    // The file has bare LF line ends; the editor holds them as CR LF.
    EXPECT_EQ(Editor().Text(), "MVI A,05\r\nHLT\r\n");
    EXPECT_TRUE(RecentItems().first().endsWith(QStringLiteral("p1.asm")));

    // Refused as Open refuses it.
    const GuardedFifo fifo(Dir.filePath(QStringLiteral("pipe")).toStdString());
    // A plain open of a named pipe for reading waits until someone opens it for writing, so the
    // refusal must come without such a wait.
    ASSERT_TRUE(fifo.Made());
    OpenStartFile(w.SourceFiles(),
                  {QStringLiteral("pelmora"), QString::fromStdString(fifo.Name())});
    EXPECT_EQ(Tk.LastMessage(), QStringLiteral("The file ") + QString::fromStdString(fifo.Name()) +
                                    QStringLiteral(" is not a regular file."));
    EXPECT_EQ(w.windowTitle(), Caption(File(1)));
}

// A drop as a file manager makes it, sent to the editor's viewport.
bool Drop(QWidget* target, QMimeData& data) {
    // Qt offers a drag before it drops. If the target turns the offer down, no drop follows, and
    // the helper returns false at once.
    QDragEnterEvent enter({10, 10}, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    // Lets work that was put off until after the drop finish before the caller looks at the
    // result.
    QCoreApplication::processEvents();
    // Tells whether the drop was taken, not whether a file was opened: it is true even when the
    // save prompt is then cancelled.
    return drop.isAccepted();
}

// The same two files are dropped twice, first with Cancel and then with No as the answer, so the
// prompt must come before the program is replaced.
TEST_F(WindowFileListTest, ADroppedFileOpensAfterTheSavePrompt) {
    Write(File(1), "HLT");
    Write(File(2), "NOP");
    MainWindow& w = Load("MVI A,01");
    QWidget* viewport = Editor().viewport();

    // Of two files, the first; never their names typed into the program.
    QMimeData two;
    two.setUrls({QUrl::fromLocalFile(File(1)), QUrl::fromLocalFile(File(2))});
    Tk.MessageAnswers.enqueue(MsgResult::Cancel);
    EXPECT_TRUE(Drop(viewport, two));
    EXPECT_EQ(Tk.LastMessage(), QStringLiteral("Program has changed. Save changes?"));
    EXPECT_EQ(Editor().Text(), "MVI A,01");

    Tk.MessageAnswers.enqueue(MsgResult::No);
    EXPECT_TRUE(Drop(viewport, two));
    EXPECT_EQ(Editor().Text(), "HLT");
    EXPECT_EQ(w.windowTitle(), Caption(File(1)));

    QMimeData one; // on the window outside the editor too
    // No answer is queued here: p1 has just been loaded and is unchanged, so the switch to p2 must
    // not ask.
    one.setUrls({QUrl::fromLocalFile(File(2))});
    EXPECT_TRUE(Drop(&w, one));
    EXPECT_EQ(Editor().Text(), "NOP");
    EXPECT_EQ(w.windowTitle(), Caption(File(2)));

    // Text still goes into the editor.
    QMimeData text;
    text.setText(QStringLiteral("HLT"));
    EXPECT_FALSE(Drop(&w, text));
    // These are the prompts of the first two drops; neither the third file drop nor the text added
    // one.
    EXPECT_EQ(Tk.Messages.size(), 2);
}

// Tk.FileDialogs keeps each dialog in the order asked, across both windows: 0 is Open, 1 Save As,
// 2 Load Data and 3 the one from the save dialog. The indexes below depend on that order.
TEST_F(WindowFileListTest, DialogsStartInTheFolderLastUsedWithTheirFilters) {
    MainWindow& w = Open();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Follows the same choice the window is expected to make, so the test also passes where there
    // is no documents folder.
    const QString first = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    EXPECT_EQ(w.cDialog.InitialFolder, first);
    EXPECT_NE(w.cDialog.InitialFolder, QCoreApplication::applicationDirPath());

    Write(File(1), "HLT");
    OpenByDialog(File(1));
    ASSERT_EQ(Tk.FileDialogs.size(), 1);
    EXPECT_EQ(Tk.FileDialogs[0].Filters, (QStringList{QStringLiteral("8085 programs (*.asm *.txt)"),
                                                      QStringLiteral("All files (*)")}));
    Control<QAction>(w, "mnuSaveAs")->trigger(); // cancelled
    EXPECT_EQ(Tk.FileDialogs[1].Filters, SourceFileCommands::ProgramFilters);
    Control<QAction>(w, "mnuLoadData")->trigger(); // cancelled; data files have any name
    EXPECT_TRUE(Tk.FileDialogs[2].Filters.isEmpty());

    // The next run starts where this one chose, in every dialog.
    Window.reset();
    MainWindow& next = Open();
    // The folder comes from opening p1; the two cancelled dialogs after it have not changed it.
    EXPECT_EQ(next.cDialog.InitialFolder, Dir.path());
    Control<QAction>(next, "mnuSaveData")->trigger();
    auto* dialog = next.findChild<QDialog*>(QStringLiteral("frmSave"));
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QPushButton*>(QStringLiteral("Command4"))->click();
    ASSERT_EQ(Tk.FileDialogs.size(), 4);
    EXPECT_EQ(Tk.FileDialogs[3].InitialFolder, Dir.path());
    // Only the folder is carried over, with no file name proposed.
    EXPECT_TRUE(Tk.FileDialogs[3].FileName.isEmpty());
    dialog->close();

    // A folder that has gone is not offered.
    const QString gone = Dir.filePath(QStringLiteral("gone"));
    // Write creates files but no folders, so the folder has to be made first.
    ASSERT_TRUE(QDir().mkdir(gone));
    Write(gone + QStringLiteral("/x.asm"), "HLT");
    OpenByDialog(gone + QStringLiteral("/x.asm"));
    // Removed only after a file in it was opened, so that the remembered folder is one that no
    // longer exists.
    ASSERT_TRUE(QDir(gone).removeRecursively());
    Window.reset();
    // The fallback is the first-run folder, not the folder used before the missing one.
    EXPECT_EQ(Open().cDialog.InitialFolder, first);
}

// Another program in the editor (New, Open, an example, a recent file)
// clears what the window said of the last one: its status line, the find
// bar's note, the flags' reasons and the red changed-value marks.
TEST_F(WindowFileListTest, SwitchingProgramsClearsTheLastOnesNotesAndMarks) {
    Write(File(1), "HLT");
    Write(File(2), "NOP");
    MainWindow& w = Assembled("MVI A,05\r\nNOP\r\nNOP\r\nHLT");
    const QList<QAction*> examples = Control<QMenu>(w, "mnuExamples")->actions();
    ASSERT_FALSE(examples.isEmpty());
    struct Switch {
        const char* Name;
        std::function<void()> Do;
    };
    // The order matters: the last entry picks a recent file, and it is the Open entry that puts
    // one on the list.
    const Switch switches[] = {
        {"New", [&] { Control<QAction>(w, "mnuNew")->trigger(); }},
        {"Open", [&] { OpenByDialog(File(1)); }},
        {"an example", [&] { examples.first()->trigger(); }},
        {"a recent file",
         [&] {
             RecentItems();
             Control<QMenu>(w, "mnuRecent")->actions().first()->trigger();
         }},
    };
    auto* a = Control<QLineEdit>(w, "txtA");
    auto* status = Control<QLabel>(w, "lblRunStatus");
    auto* findStatus = Control<QLabel>(w, "lblFindStatus");
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.Name);
        Editor().SetText("MVI A,05\r\nNOP\r\nNOP\r\nHLT");
        // The step loads 05 into A. Resetting A to 0 makes that a real change in each round, even
        // if an earlier round left 05 there.
        Machine().A = 0;
        Control<CommandButton>(w, "cmdCompile")->click();
        Control<CommandButton>(w, "cmdSingleStep")->click();
        ASSERT_EQ(a->accessibleDescription(), QStringLiteral("changed"));
        ASSERT_FALSE(status->text().isEmpty());
        Control<QAction>(w, "mnuReplace")->trigger();
        Control<QLineEdit>(w, "txtFind")->setText(QStringLiteral("NOP"));
        // Replacing NOP by itself yields the note about two matches while the source stays as it
        // was.
        Control<QLineEdit>(w, "txtReplace")->setText(QStringLiteral("NOP"));
        Control<QPushButton>(w, "cmdReplaceAll")->click();
        ASSERT_EQ(findStatus->text(), QStringLiteral("Replaced 2 matches"));

        Tk.MessageAnswers.enqueue(MsgResult::No); // the program is unsaved
        s.Do();
        EXPECT_TRUE(status->text().isEmpty()) << status->text().toStdString();
        EXPECT_TRUE(findStatus->text().isEmpty()) << findStatus->text().toStdString();
        EXPECT_TRUE(a->accessibleDescription().isEmpty());
        EXPECT_TRUE(Control<QPushButton>(w, "txtZf")->toolTip().isEmpty());
        // Drops an answer that was not used, so it cannot reply to a prompt of the next round.
        Tk.MessageAnswers.clear();
    }
}

TEST_F(WindowFileListTest, AnExampleOpensAsAnUntitledCopy) {
    const QDir shipped(QStringLiteral(PELMORA_EXAMPLES_DIR));
    // Sorted by name, because the test pairs the last file with the last menu item below.
    const QStringList files = shipped.entryList({QStringLiteral("*.asm")}, QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 15);
    MainWindow& w = Load("MVI A,01");
    const QList<QAction*> items = Control<QMenu>(w, "mnuExamples")->actions();
    ASSERT_EQ(items.size(), files.size());
    // The title on the file's first line names each.
    EXPECT_EQ(items[0]->text(), QStringLiteral("Add two bytes and keep the carry"));
    for (QAction* item : items)
        EXPECT_FALSE(item->text().startsWith(QLatin1Char(';'))) << item->text().toStdString();

    const QString path = shipped.filePath(files.last());
    // Serves twice: as the text the editor must show, and as proof at the end that the file was
    // not written. The first use needs a file with CR LF line ends, as opening turns bare LF into
    // CR LF.
    const QByteArray before = Contents(path);
    Tk.MessageAnswers.enqueue(MsgResult::Cancel);
    items.last()->trigger();
    EXPECT_EQ(Tk.LastMessage(), QStringLiteral("Program has changed. Save changes?"));
    EXPECT_EQ(Editor().Text(), "MVI A,01");

    Tk.MessageAnswers.enqueue(MsgResult::No);
    items.last()->trigger();
    EXPECT_EQ(Editor().Text(), before.toStdString());
    EXPECT_EQ(w.windowTitle(), Caption(QStringLiteral("Untitled")));
    EXPECT_FALSE(w.SourceFiles().ProgramChanged());
    // Save goes to Save As (here cancelled), never to the shipped file.
    Editor().SetText("HLT");
    Control<QAction>(w, "mnuSave")->trigger();
    // The one dialog shows that Save asked for a name instead of writing back to where the text
    // came from.
    EXPECT_EQ(Tk.FileDialogs.size(), 1);
    EXPECT_EQ(Contents(path), before);
    // Neither opening an example nor a cancelled Save As puts a file on the list.
    EXPECT_TRUE(RecentItems().isEmpty());
}

} // namespace
} // namespace pelmora::testing
