// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles/SaveDataDialog.h"

#include "datafiles/core/DataFile.h"
#include "support/ScriptedToolkit.h"
#include "ui/QtToolkit.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace pelmora {
namespace {

// Drives the save dialog as a user would, by typing, clicking and pressing keys, then checks its
// list, its messages and the file it writes. Each test gets a shown dialog wired to its own
// machine memory, a scripted toolkit that supplies the time and file-chooser answers and records
// messages, and a temporary folder. Widgets are looked up by object name, so renaming one breaks
// the tests even if the dialog still works. Closing the dialog deletes it later through the event
// queue, which is why tests and teardown hold it through a guarded pointer. Two tests at the end
// use no fixture: one covers the host that keeps a single dialog, the other the real clock.
class SaveDataDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed clock makes the comment line of a saved file predictable; its date and time must
        // match the Comment constant below.
        Tk.NowText = QStringLiteral("18/12/2026 16:56");
        Dialog = new SaveDataDialog(*Machine, Tk, QIcon());
        Dialog->show();
    }
    // A test may have closed the dialog already. The guarded pointer is then null if the dialog is
    // gone, and deleting null does nothing. The dialog goes here, before the fixture's members,
    // because it was built on references to Machine and Tk.
    void TearDown() override {
        delete Dialog.data();
        // Qt runs deferred deletions only from an event loop or when asked for this event type, so
        // they are flushed here rather than left for the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // EXPECT_NE records a missing widget but does not stop the test, so the caller still receives
    // null. Callers that use the result directly rely on the name being right.
    template <typename T> T* Child(const char* name) const {
        T* child = Dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QListWidget* List() const { return Child<QListWidget>("List1"); }
    // Goes through the real fields and the Add button, so the dialog's own checks apply and a bad
    // pair ends in a message instead of an entry. click() fires the button without moving the
    // focus, unlike a simulated mouse press.
    void AddRange(const QString& start, const QString& end) {
        Child<QLineEdit>("Text1")->setText(start);
        Child<QLineEdit>("Text2")->setText(end);
        Child<QPushButton>("Command1")->click();
    }
    QByteArray Read(const QString& path) const {
        QFile file(path);
        // The marker text keeps a file that could not be opened apart from one that is empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // An item view takes its mouse events on the viewport, and visualItemRect is in viewport
    // coordinates, so the click goes there and not to the list itself. The row must exist.
    void ClickEntry(int row) {
        QListWidget* list = List();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }

    std::unique_ptr<MachineState> Machine = std::make_unique<MachineState>();
    testing::ScriptedToolkit Tk;
    // Becomes null by itself when the dialog is destroyed, which lets tests prove that closing
    // really freed it.
    QPointer<SaveDataDialog> Dialog;
    QTemporaryDir Dir;
};

// Ends with one line break. A saved file has a blank line next, so expectations add a second
// "\r\n" before the first range.
constexpr auto Comment = "; Data file created on 18/12/2026 at 16:56\r\n";

TEST_F(SaveDataDialogTest, ControlsCaptionsAndPositions) {
    EXPECT_EQ(Dialog->objectName(), QStringLiteral("frmSave"));
    EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Save To Data File"));
    EXPECT_FALSE(Dialog->isModal());
    EXPECT_EQ(Dialog->size(), QSize(408, 340));
    // Equal minimum and maximum sizes mean the user cannot resize the dialog.
    EXPECT_EQ(Dialog->minimumSize(), Dialog->maximumSize());
    EXPECT_FALSE(Dialog->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    struct Row {
        const char* Name;
        const char* Parent;
        QString Caption;
        QString Accessible;
        QRect Geometry; // pixels: twips / 15
    };
    // Positions are relative to the parent, so Text1 at 160,16 is measured inside Frame1, not
    // inside the dialog. An ampersand in a caption marks the shortcut letter, and the accessible
    // name is the same text without it.
    const Row rows[] = {
        {"Frame1", "frmSave", "Enter a range", "Enter a range", {16, 16, 281, 113}},
        {"Label1",
         "Frame1",
         "Starting Address (hex):",
         "Starting Address (hex):",
         {16, 24, 138, 13}},
        {"Text1", "Frame1", "", "Starting address", {160, 16, 97, 19}},
        {"Label2", "Frame1", "Ending Address (hex):", "Ending Address (hex):", {16, 48, 129, 13}},
        {"Text2", "Frame1", "", "Ending address", {160, 40, 97, 19}},
        {"Command1", "Frame1", "&Add", "Add", {160, 64, 97, 25}},
        {"Label3", "frmSave", "Ranges to be saved:", "Ranges to be saved:", {16, 136, 119, 13}},
        {"List1", "frmSave", "", "Ranges", {16, 152, 145, 134}},
        {"Command2", "frmSave", "C&lear All", "Clear All", {176, 152, 97, 25}},
        {"Command3", "frmSave", "&Remove", "Remove", {176, 184, 97, 25}},
        {"Label4", "frmSave", "Output Filename:", "Output Filename:", {16, 296, 97, 13}},
        {"Text3", "frmSave", "", "Output file", {16, 312, 289, 19}},
        {"Command4", "frmSave", "&Browse...", "Browse...", {312, 312, 89, 17}},
        {"OKButton", "frmSave", "&OK", "OK", {312, 16, 81, 25}},
        {"CancelButton", "frmSave", "&Cancel", "Cancel", {312, 48, 81, 25}},
    };
    for (const Row& row : rows) {
        auto* w = Child<QWidget>(row.Name);
        // Stops here on a missing widget, since the lines below dereference it.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(row.Parent)) << row.Name;
        EXPECT_EQ(w->geometry(), row.Geometry) << row.Name;
        EXPECT_EQ(w->accessibleName(), row.Accessible) << row.Name;
        // QWidget has no common caption, so the text is fetched by concrete type. A widget that
        // matches none of the casts, such as List1, keeps the empty string its row expects.
        QString caption;
        if (auto* b = qobject_cast<QPushButton*>(w))
            caption = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w))
            caption = l->text();
        else if (auto* t = qobject_cast<QLineEdit*>(w))
            caption = t->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            caption = g->title();
        EXPECT_EQ(caption, row.Caption) << row.Name;
    }
    EXPECT_FALSE(Child<QPushButton>("Command3")->isEnabled());
    EXPECT_EQ(List()->count(), 0);
}

// Walks Qt's focus chain from Text1 and skips widgets that Tab does not stop at, such as labels.
// The chain is a ring, so with too few tab stops the walk comes round and repeats names, and the
// comparison fails.
TEST_F(SaveDataDialogTest, TabOrder) {
    const QStringList expected = {"Text1", "Text2",    "Command1", "OKButton", "CancelButton",
                                  "List1", "Command2", "Command3", "Text3",    "Command4"};
    QStringList order;
    QWidget* w = Child<QWidget>("Text1");
    while (order.size() < expected.size()) {
        if (w->focusPolicy() & Qt::TabFocus)
            order << w->objectName();
        w = w->nextInFocusChain();
    }
    EXPECT_EQ(order, expected);
}

// The entry holds the typed characters, not a normalised number: "ffff" stays in lower case. An
// end below its start is accepted without a message, and the fields keep their texts after Add.
TEST_F(SaveDataDialogTest, AddKeepsTheTextsAsTyped) {
    AddRange(QStringLiteral("8000"), QStringLiteral("8002"));
    AddRange(QStringLiteral("ffff"), QStringLiteral("0"));
    ASSERT_EQ(List()->count(), 2);
    EXPECT_EQ(List()->item(0)->text(), QStringLiteral("8000 - 8002"));
    EXPECT_EQ(List()->item(1)->text(), QStringLiteral("ffff - 0"));
    EXPECT_EQ(Child<QLineEdit>("Text1")->text(), QStringLiteral("ffff"));
    EXPECT_EQ(Child<QLineEdit>("Text2")->text(), QStringLiteral("0"));
    EXPECT_TRUE(Tk.Messages.isEmpty());
}

TEST_F(SaveDataDialogTest, AddRejectsBadAddresses) {
    const QString start = QStringLiteral(
        "The starting addresss is invalid. Enter a valid hex address (0000 - FFFF).");
    const QString end =
        QStringLiteral("The ending addresss is invalid. Enter a valid hex address (0000 - FFFF).");
    // The first three starts are too large, empty and not hex. The last two rows have a good
    // start, so the message must be about the end.
    const struct {
        QString Start, End, Message;
    } rows[] = {{"10000", "1", start},
                {"", "1", start},
                {"12G4", "1", start},
                {"8000", "1FFFF", end},
                {"8000", "", end}};
    for (const auto& row : rows) {
        // Cleared for each row, so a size of 1 proves that this click alone gave exactly one
        // message.
        Tk.Messages.clear();
        AddRange(row.Start, row.End);
        ASSERT_EQ(Tk.Messages.size(), 1) << row.Start.toStdString();
        EXPECT_EQ(Tk.Messages[0].Text, row.Message);
        EXPECT_EQ(Tk.Messages[0].Title, QStringLiteral("Pelmora"));
        EXPECT_EQ(Tk.Messages[0].Icon, MsgIcon::None);
    }
    EXPECT_EQ(List()->count(), 0);
}

TEST_F(SaveDataDialogTest, ClearAllEmptiesTheList) {
    AddRange(QStringLiteral("1"), QStringLiteral("2"));
    AddRange(QStringLiteral("3"), QStringLiteral("4"));
    Child<QPushButton>("Command2")->click();
    EXPECT_EQ(List()->count(), 0);
}

TEST_F(SaveDataDialogTest, RemoveTakesTheClickedEntryOnly) {
    Dialog->activateWindow();
    // Remove depends on which control has the focus, and focus changes need an active window, so
    // the test waits for activation before it clicks.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Dialog));
    AddRange(QStringLiteral("1"), QStringLiteral("2"));
    AddRange(QStringLiteral("3"), QStringLiteral("4"));
    AddRange(QStringLiteral("5"), QStringLiteral("6"));
    auto* remove = Child<QPushButton>("Command3");

    // Nothing selected: Remove is off and pressing it changes nothing.
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(List()->count(), 3);

    // The press moves the focus from the list to Remove first.
    ClickEntry(1);
    EXPECT_TRUE(remove->isEnabled());
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_EQ(List()->count(), 2);
    EXPECT_EQ(List()->item(0)->text(), QStringLiteral("1 - 2"));
    EXPECT_EQ(List()->item(1)->text(), QStringLiteral("5 - 6"));
    // After a removal no entry counts as selected, so a second press must not take a neighbour as
    // well.
    EXPECT_FALSE(remove->isEnabled());
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(List()->count(), 2);

    // Leaving the list for another control turns Remove off again.
    ClickEntry(0);
    EXPECT_TRUE(remove->isEnabled());
    QTest::mouseClick(Child<QLineEdit>("Text3"), Qt::LeftButton);
    EXPECT_FALSE(remove->isEnabled());
}

TEST_F(SaveDataDialogTest, BrowseSetsTheNameAndCancelKeepsIt) {
    auto* text3 = Child<QLineEdit>("Text3");
    // One answer is queued for two presses of Browse. The second finds the queue empty, which
    // stands for a cancelled chooser.
    Tk.FileAnswers.enqueue(QStringLiteral("/tmp/chosen.dat"));
    Child<QPushButton>("Command4")->click();
    EXPECT_EQ(text3->text(), QStringLiteral("/tmp/chosen.dat"));
    // Differs from the chosen name, so the last check tells a kept text from one that was set
    // again.
    text3->setText(QStringLiteral("/tmp/typed.dat"));
    Child<QPushButton>("Command4")->click(); // cancelled
    EXPECT_EQ(text3->text(), QStringLiteral("/tmp/typed.dat"));
}

// The refusal must cost the user nothing: the dialog stays open and the entered range stays in the
// list.
TEST_F(SaveDataDialogTest, OkWithoutFileNameAsksForOne) {
    AddRange(QStringLiteral("8000"), QStringLiteral("8002"));
    Child<QPushButton>("OKButton")->click();
    EXPECT_EQ(Tk.LastMessage(), QStringLiteral("Please specify the output file name."));
    EXPECT_TRUE(Dialog->isVisible());
    EXPECT_EQ(List()->count(), 1);
}

TEST_F(SaveDataDialogTest, OkWithEmptyListWritesTheCommentOnly) {
    const QString path = Dir.filePath(QStringLiteral("empty.dat"));
    Child<QLineEdit>("Text3")->setText(path);
    Child<QPushButton>("OKButton")->click();
    EXPECT_EQ(Read(path), QByteArray(Comment) + "\r\n");
    EXPECT_TRUE(Tk.Messages.isEmpty());
    // After a successful save the dialog may be hidden or already deleted; both count as closed,
    // so the pointer is tested first.
    EXPECT_FALSE(Dialog && Dialog->isVisible());
}

TEST_F(SaveDataDialogTest, OkReadsMemoryWhenPressed) {
    const QString path = Dir.filePath(QStringLiteral("ranges.dat"));
    {
        // The inner block closes the file before the dialog writes to the same path.
        QFile old(path); // an existing file is replaced
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents that are longer than the new ones\r\n\r\n\r\n\r\n\r\n\r\n");
    }
    // This value is in memory when the range is added and is changed before OK. Seeing 3E and not
    // 11 in the file proves that bytes are read at the moment of saving.
    Machine->Memory[0x8000] = 0x11;
    AddRange(QStringLiteral("8000"), QStringLiteral("8002"));
    AddRange(QStringLiteral("ffff"), QStringLiteral("0"));
    Machine->Memory[0x8000] = 0x3E;
    Machine->Memory[0x8001] = 0x05;
    Machine->Memory[0x8002] = 0x76;
    Child<QLineEdit>("Text3")->setText(path);
    Child<QPushButton>("OKButton")->click();
    // Bytes have no leading zero, so 05 becomes "5", and each is followed by a blank. The address
    // typed as "ffff" comes out in upper case, and its reversed range gives a header with no
    // bytes.
    EXPECT_EQ(Read(path), QByteArray(Comment) + "\r\n8000 : 3E 5 76 \r\nFFFF : \r\n");
}

TEST_F(SaveDataDialogTest, WriteFailureKeepsTheDialogAndWritesNothing) {
    // The folder does not exist, so the file cannot be created.
    const QString path = Dir.filePath(QStringLiteral("no-such-folder/out.dat"));
    AddRange(QStringLiteral("8000"), QStringLiteral("8002"));
    Child<QLineEdit>("Text3")->setText(path);
    Child<QPushButton>("OKButton")->click();
    ASSERT_EQ(Tk.Messages.size(), 1);
    // Only the start of the message is compared, because the reason after the colon comes from
    // elsewhere and may vary.
    EXPECT_TRUE(Tk.Messages[0].Text.startsWith(QStringLiteral("The file ") + path +
                                               QStringLiteral(" could not be written: ")))
        << Tk.Messages[0].Text.toStdString();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(Dialog->isVisible());
    EXPECT_EQ(List()->count(), 1);
}

TEST_F(SaveDataDialogTest, CancelEscapeAndEnter) {
    const QString path = Dir.filePath(QStringLiteral("never.dat"));
    AddRange(QStringLiteral("8000"), QStringLiteral("8002"));
    Child<QLineEdit>("Text3")->setText(path);
    // Return in a field must not press OK, and Escape must not press Cancel. A complete range and
    // file name are in place, so an accidental save would leave a file for the last check to find.
    QTest::keyClick(Child<QLineEdit>("Text3"), Qt::Key_Return);
    QTest::keyClick(Child<QLineEdit>("Text1"), Qt::Key_Escape);
    EXPECT_TRUE(Dialog->isVisible());
    EXPECT_EQ(List()->count(), 1);

    Child<QPushButton>("CancelButton")->click();
    EXPECT_FALSE(Dialog->isVisible());
    // Cancel hides the dialog at once but its destruction is still queued; this runs it, so the
    // pointer can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Dialog.isNull()); // unloaded with its list
    EXPECT_FALSE(QFile::exists(path));
}

TEST(SaveDataDialogHost, OneInstanceBroughtForwardThenFreshAfterClosing) {
    auto machine = std::make_unique<MachineState>();
    testing::ScriptedToolkit toolkit;
    QWidget window;
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    window.setWindowIcon(QIcon(pixmap));
    SaveDataDialogHost host(*machine, toolkit, &window);

    QPointer<SaveDataDialog> first = host.Show();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parentWidget(), &window);
    EXPECT_FALSE(first->windowIcon().isNull());
    // Marks this dialog, so the second Show can be seen to return the same one with its contents
    // untouched.
    first->findChild<QListWidget*>(QStringLiteral("List1"))->addItem(QStringLiteral("1 - 2"));
    EXPECT_EQ(host.Show(), first.data());
    EXPECT_EQ(first->findChild<QListWidget*>(QStringLiteral("List1"))->count(), 1);

    first->close();
    // The host lets go of a dialog as soon as it closes, before the object itself is destroyed.
    EXPECT_EQ(host.Dialog(), nullptr);
    SaveDataDialog* second = host.Show();
    // The first dialog's deferred deletion is flushed only below, so the two are told apart by
    // address and by the empty list.
    EXPECT_NE(second, first.data());
    EXPECT_EQ(second->findChild<QListWidget*>(QStringLiteral("List1"))->count(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
}

// The system's formats may put blanks inside the date ("18 Dec 2026" in the C
// locale); the comment must still read date " at " time.
TEST(SaveDataDialogClock, CommentTakesTheWholeSystemDate) {
    // The date is read on both sides of the call, so the test still passes if midnight falls
    // between them.
    const QString before = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    const std::string comment = DataFileComment(QtToolkit().Now().toStdString());
    const QString after = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    const QString expected = QStringLiteral("; Data file created on ");
    const QString text = QString::fromStdString(comment);
    EXPECT_TRUE(text.startsWith(expected + before + QStringLiteral(" at ")) ||
                text.startsWith(expected + after + QStringLiteral(" at ")))
        << comment;
}

} // namespace
} // namespace pelmora
