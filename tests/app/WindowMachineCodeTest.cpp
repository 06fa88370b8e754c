// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunFixture.h"
#include "datafiles/core/DataFile.h"
#include "panel/MemoryPanel.h"
#include "support/DiskFaults.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <gmock/gmock.h>
#include <optional>

namespace pelmora::testing {
namespace {

// A label on a line of its own once assembled, and a comment row.
constexpr const char* Program = "MVI A,05\r\nLOOP: DCR A\r\nJNZ LOOP\r\n; done\r\nHLT";
// Columns start at 0, 6, 16 and 23 for address, bytes, T-states and source. The addresses add up
// from 8000: two bytes, one, three and one make 7, ending at 8006. The jump to LOOP at 8002 is
// stored low byte first, as 02 80. The label and the comment take rows of their own without an
// address.
constexpr const char* ProgramListing = "8000  3E 05     7      MVI A,05\r\n"
                                       "                       LOOP: \r\n"
                                       "8002  3D        4      DCR A\r\n"
                                       "8003  C2 02 80  10/7   JNZ LOOP\r\n"
                                       "                       ; done\r\n"
                                       "8006  76        5      HLT\r\n"
                                       "7 bytes, 8000h-8006h\r\n";
// One data record and the end record. The count 07, the address 80 00, the type 00 and the seven
// data bytes add up to 2C1 hex; the checksum 3F brings the low byte C1 to zero.
constexpr const char* ProgramHex = ":078000003E053DC20280763F\r\n:00000001FF\r\n";

// The marker text keeps a file that can't be opened apart from an empty one, so a comparison fails
// and shows why.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// An ASSERT leaves only this function, not the test that called it, and needs the return type
// void. The file is closed on return, so its bytes are on disk for the next reader.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Gives each test a temporary folder of its own and short ways to work the HEX dialogs. Answers
// for the file chooser are queued in Tk before the command that opens it.
class WindowMachineCodeTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        ASSERT_TRUE(Dir.isValid());
    }
    QString Path(const char* name) const { return Dir.filePath(QString::fromLatin1(name)); }

    // Opens Export Intel HEX, as the menu item leaves it.
    QDialog* OpenExportHex(MainWindow& w) {
        // trigger() has to return with the dialog still open, since the next line looks it up by
        // name and the tests go on working with it.
        Control<QAction>(w, "mnuExportHex")->trigger();
        return Control<QDialog>(w, "frmExportHex");
    }
    // The entries exactly as listed, so the tests also see the case in which an address was typed.
    static QStringList Ranges(const QDialog& dialog) {
        QStringList entries;
        const auto* list = Control<QListWidget>(dialog, "lstRanges");
        for (int i = 0; i < list->count(); ++i)
            entries << list->item(i)->text();
        return entries;
    }
    // Goes through the boxes and the button as a user would, so a bad address ends in a message
    // and not in an entry.
    static void AddRange(QDialog& dialog, const char* start, const char* end) {
        Control<QLineEdit>(dialog, "txtStart")->setText(QString::fromLatin1(start));
        Control<QLineEdit>(dialog, "txtEnd")->setText(QString::fromLatin1(end));
        Control<QPushButton>(dialog, "cmdAdd")->click();
    }
    void ImportHex(MainWindow& w, const QString& path) {
        // Queued first, because the chooser takes its answer while trigger() runs.
        Tk.FileAnswers.enqueue(path);
        Control<QAction>(w, "mnuImportHex")->trigger();
    }

    // Removed with everything in it when the test object is destroyed.
    QTemporaryDir Dir;
};

TEST_F(WindowMachineCodeTest, BeforeAnAssemblyThereIsNoListingToShowOrExport) {
    MainWindow& w = Load("MVI A,05");
    // An answer nobody should take: if a chooser did open, the queue would be empty at the end and
    // never.lst might exist.
    Tk.FileAnswers.enqueue(Path("never.lst"));
    for (const char* command : {"mnuListing", "mnuExportListing"}) {
        SCOPED_TRACE(command);
        // Cleared in each round, so the count of one belongs to this command alone.
        Tk.Messages.clear();
        Control<QAction>(w, command)->trigger();
        ASSERT_EQ(Tk.Messages.size(), 1);
        EXPECT_EQ(Tk.Messages[0].Text,
                  QStringLiteral("There is no listing yet. Assemble the program first."));
    }
    EXPECT_EQ(w.findChild<QDialog*>(QStringLiteral("frmListing")), nullptr);
    EXPECT_EQ(Tk.FileAnswers.size(), 1); // no chooser was opened
    EXPECT_FALSE(QFile::exists(Path("never.lst")));
}

TEST_F(WindowMachineCodeTest, ListingWindowShowsTheLastAssemblyInTheEditorsFontAndEscapeCloses) {
    MainWindow& w = Assembled(Program);
    // A run and a failed assembly change neither the program nor its listing.
    Control<CommandButton>(w, "cmdRun")->click();
    Control<SourceEditor>(w, "txtCode")->SetText("MVI A,");
    Control<CommandButton>(w, "cmdCompile")->click();
    ASSERT_EQ(Tk.Messages.size(), 2); // the run's report, the assembly's error
    // Changes the program's first byte in memory. The listing must still show 3E there, as it
    // keeps the bytes of the assembly and doesn't read memory again.
    Machine().Memory[0x8000] = 0xFF;

    QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
    auto* window = Control<QDialog>(w, "frmListing");
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->accessibleName(), QStringLiteral("Listing"));
    auto* text = Control<QPlainTextEdit>(*window, "txtListing");
    // The window's text differs from the exported file in two ways: lines end in a bare LF, and
    // there is no newline after the summary. The replacement and chopped(1) make the same changes
    // to the expected text.
    EXPECT_EQ(text->toPlainText().toStdString(),
              QString::fromLatin1(ProgramListing)
                  .replace(QLatin1String("\r\n"), QLatin1String("\n"))
                  .chopped(1)
                  .toStdString());
    EXPECT_EQ(text->accessibleName(), QStringLiteral("Listing text"));
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->font().family(), SourceFont().family());
    // A read-only text could otherwise be out of reach for selecting by keyboard.
    EXPECT_TRUE(text->textInteractionFlags() & Qt::TextSelectableByKeyboard);

    // Copyable from the keys, as a screen reader user would.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Select All and Copy act on the widget that has the focus.
    text->setFocus();
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    EXPECT_THAT(QGuiApplication::clipboard()->text().toStdString(),
                ::testing::StartsWith("8000  3E 05     7      MVI A,05\n"));

    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());

    // The next assembly's listing replaces it in the same window.
    Control<SourceEditor>(w, "txtCode")->SetText("NOP");
    Control<CommandButton>(w, "cmdCompile")->click();
    Control<QAction>(w, "mnuListing")->trigger();
    // The same object as before: closing only hid the window, which is why the pointer text is
    // still good on the next line.
    EXPECT_EQ(Control<QDialog>(w, "frmListing"), window);
    // One byte is the edge case of the summary: the noun is singular, and both ends of the range
    // are the same address.
    EXPECT_EQ(text->toPlainText().toStdString(), "8000  00        4      NOP\n1 byte, 8000h-8000h");
}

// Headings over the columns that copying leaves out, and Copy, Export and
// Close as buttons.
TEST_F(WindowMachineCodeTest, ListingWindowHasHeadingsAndItsButtons) {
    MainWindow& w = Assembled(Program);
    Control<QAction>(w, "mnuListing")->trigger();
    auto* window = Control<QDialog>(w, "frmListing");
    auto* header = Control<QHeaderView>(*window, "hdrListing");
    QStringList headings;
    for (int i = 0; i < header->count(); ++i)
        headings << header->model()->headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(headings, (QStringList{QStringLiteral("Address"), QStringLiteral("Bytes"),
                                     QStringLiteral("T-states"), QStringLiteral("Source")}));
    // Each heading starts where its column of the rows does (the first at
    // the text's left edge, over its margin).
    auto* text = Control<QPlainTextEdit>(*window, "txtListing");
    // The first row starts at document position 0, so a column number is also a position in the
    // document, and setPosition(16) lands on the T-states.
    QTextCursor row(text->document()->firstBlock());
    const auto startOf = [&](int column) {
        row.setPosition(column);
        return text->viewport()->mapTo(window, text->cursorRect(row).topLeft()).x();
    };
    // Offsets of the four columns in a listing row. In the first row "3E" stands at 6, "7" at 16
    // and "MVI" at 23.
    const int columns[] = {0, 6, 16, 23};
    for (int i = 0; i < 4; ++i) {
        // Header and text have coordinates of their own, so both are mapped to the window before
        // they are compared.
        const int heading =
            header->mapTo(window, QPoint(header->sectionViewportPosition(i), 0)).x();
        const int rows = i == 0 ? text->mapTo(window, QPoint(0, 0)).x() : startOf(columns[i]);
        EXPECT_NEAR(heading, rows, 2) << headings[i].toStdString();
    }

    Control<QPushButton>(*window, "cmdCopy")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              text->toPlainText().toStdString());
    EXPECT_FALSE(QGuiApplication::clipboard()->text().contains(QStringLiteral("Address")));

    Tk.FileAnswers.enqueue(Path("from-window.lst"));
    Control<QPushButton>(*window, "cmdExport")->click();
    // The button's export is the full file form, with CRLF and a last newline, unlike the text
    // that Copy gives.
    EXPECT_EQ(Contents(Path("from-window.lst")), QByteArray(ProgramListing));

    Control<QPushButton>(*window, "cmdClose")->click();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowMachineCodeTest, ExportListingWritesTheListingWithCrLf) {
    MainWindow& w = Assembled(Program);
    Tk.FileAnswers.enqueue(Path("count.lst"));
    Control<QAction>(w, "mnuExportListing")->trigger();
    EXPECT_EQ(Contents(Path("count.lst")), QByteArray(ProgramListing));
    EXPECT_TRUE(Tk.Messages.isEmpty());

    // A cancelled chooser writes nothing.
    Control<QAction>(w, "mnuExportListing")->trigger();
    EXPECT_TRUE(Tk.Messages.isEmpty());
}

TEST_F(WindowMachineCodeTest, ExportedHexImportsBackToTheSameMemory) {
    MainWindow& w = Assembled(Program);
    // Two bytes outside the program, so that the export needs a second range.
    Machine().Memory[0x9000] = 0x12;
    Machine().Memory[0x9001] = 0x34;

    QDialog* dialog = OpenExportHex(w);
    // After an assembly the list already holds the program's own range.
    EXPECT_EQ(Ranges(*dialog), QStringList{QStringLiteral("8000 - 8006")});
    AddRange(*dialog, "9000", "9001");
    EXPECT_EQ(Ranges(*dialog),
              (QStringList{QStringLiteral("8000 - 8006"), QStringLiteral("9000 - 9001")}));
    const QString path = Path("count.hex");
    Tk.FileAnswers.enqueue(path);
    Control<QPushButton>(*dialog, "cmdSave")->click();
    EXPECT_TRUE(Tk.Messages.isEmpty()) << Tk.LastMessage().toStdString();
    EXPECT_FALSE(dialog->isVisible());
    // Each range gets a data record, and one end record closes the file. For the second, 02 + 90 +
    // 00 + 00 + 12 + 34 is D8 hex, so its checksum is 28.
    EXPECT_EQ(Contents(path).toStdString(),
              ":078000003E053DC20280763F\r\n:02900000123428\r\n:00000001FF\r\n");

    // A copy of the whole memory, kept on the heap as it is too big to put on the stack lightly.
    const auto saved = std::make_unique<decltype(Machine().Memory)>(Machine().Memory);
    Control<QAction>(w, "mnuMemoryClear")->trigger();
    ASSERT_EQ(Machine().Memory[0x8000], 0);
    // Attached after the clear, so that only the import's own refresh is counted.
    QSignalSpy refreshed(&w.MemoryFrame().Model(), &QAbstractItemModel::dataChanged);
    ImportHex(w, path);
    EXPECT_TRUE(Tk.Messages.isEmpty()) << Tk.LastMessage().toStdString();
    // Compares all of memory, so the import must restore both ranges and also leave everything
    // outside them alone.
    EXPECT_TRUE(Machine().Memory == *saved);
    // One refresh for the whole import, although it stored two separate ranges.
    EXPECT_EQ(refreshed.count(), 1);
}

// Each chooser names its task, filters its files, starts in the folder any
// dialog used last with the program's name suggested, and the status bar
// says what was written or loaded.
TEST_F(WindowMachineCodeTest, ChoosersSuggestTheProgramsNameAndTheStatusConfirms) {
    MainWindow& w = Assembled(Program);
    const auto* status = Control<QLabel>(w, "lblRunStatus");
    // Saving as count.asm gives the program the name from which count.lst and count.hex are
    // suggested below.
    Tk.FileAnswers.enqueue(Path("count.asm"));
    Control<QAction>(w, "mnuSaveAs")->trigger();
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("out")));

    Tk.FileAnswers.enqueue(Path("out/listed.lst"));
    Control<QAction>(w, "mnuExportListing")->trigger();
    FileDialogState chooser = Tk.FileDialogs.last();
    EXPECT_EQ(chooser.Title, QStringLiteral("Export Listing"));
    EXPECT_EQ(chooser.Filters, (QStringList{QStringLiteral("Listings (*.lst *.txt)"),
                                            QStringLiteral("All files (*)")}));
    // The folder of the last dialog, still the one count.asm was saved in, with the program's base
    // name and the listing's extension.
    EXPECT_EQ(chooser.FileName, Path("count.lst"));
    // Six rows and the summary line make seven.
    EXPECT_EQ(status->text(), QStringLiteral("Wrote 7 listing lines to listed.lst"));

    // The listing went to out/: the next chooser starts there.
    QDialog* dialog = OpenExportHex(w);
    Tk.FileAnswers.enqueue(Path("out/count.hex"));
    Control<QPushButton>(*dialog, "cmdSave")->click();
    chooser = Tk.FileDialogs.last();
    const QStringList hexFilters = {QStringLiteral("Intel HEX (*.hex *.ihx)"),
                                    QStringLiteral("All files (*)")};
    EXPECT_EQ(chooser.Title, QStringLiteral("Export Intel HEX"));
    EXPECT_EQ(chooser.Filters, hexFilters);
    EXPECT_EQ(chooser.FileName, Path("out/count.hex"));
    // The end record counts too: one record holds the seven bytes, the other closes the file.
    EXPECT_EQ(status->text(), QStringLiteral("Wrote 2 records to count.hex"));

    ImportHex(w, Path("out/count.hex"));
    chooser = Tk.FileDialogs.last();
    EXPECT_EQ(chooser.Title, QStringLiteral("Import Intel HEX"));
    EXPECT_EQ(chooser.Filters, hexFilters);
    // A file to open gets no suggested name, so only the folder is checked.
    EXPECT_EQ(chooser.InitialFolder, Path("out"));
    EXPECT_EQ(status->text(), QStringLiteral("Loaded 7 bytes at 8000h-8006h"));
    EXPECT_TRUE(Tk.Messages.isEmpty()) << Tk.LastMessage().toStdString();
}

TEST_F(WindowMachineCodeTest, ExportHexDialogChecksRangesAsSaveToDataFileDoes) {
    MainWindow& w = Open(); // nothing assembled: the list starts empty
    QDialog* dialog = OpenExportHex(w);
    EXPECT_TRUE(Ranges(*dialog).isEmpty());
    EXPECT_FALSE(Control<QPushButton>(*dialog, "cmdSave")->isEnabled());

    // 1FFFF lies above FFFF, so the end is refused. In the next call the empty start is refused,
    // and the messages come in that order.
    AddRange(*dialog, "8000", "1FFFF");
    AddRange(*dialog, "", "8000");
    ASSERT_EQ(Tk.Messages.size(), 2);
    EXPECT_EQ(Tk.Messages[0].Text.toStdString(), RangeErrorMessage(RangeError::BadEnd));
    EXPECT_EQ(Tk.Messages[1].Text.toStdString(), RangeErrorMessage(RangeError::BadStart));
    EXPECT_TRUE(Ranges(*dialog).isEmpty());

    // Enter in an address box adds the range, and never saves.
    Control<QLineEdit>(*dialog, "txtStart")->setText(QStringLiteral("a000"));
    Control<QLineEdit>(*dialog, "txtEnd")->setText(QStringLiteral("a00f"));
    QTest::keyClick(Control<QLineEdit>(*dialog, "txtEnd"), Qt::Key_Return);
    EXPECT_EQ(Ranges(*dialog), QStringList{QStringLiteral("a000 - a00f")});
    EXPECT_TRUE(dialog->isVisible());

    // A cancelled chooser keeps the dialog and its ranges.
    Control<QPushButton>(*dialog, "cmdSave")->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Ranges(*dialog).size(), 1);
    Control<QPushButton>(*dialog, "cmdClearAll")->click();
    // Save follows the list: it is disabled whenever the list is empty, as it was when the dialog
    // opened.
    EXPECT_FALSE(Control<QPushButton>(*dialog, "cmdSave")->isEnabled());
}

TEST_F(WindowMachineCodeTest, ABadHexFileStoresNothingAndNamesItsLine) {
    // Fault is only the part of the message that names the line and the reason; the file name is
    // checked separately.
    struct Case {
        const char* Name;
        QByteArray Text;
        const char* Fault;
    };
    // A good first record each time: nothing of it may be stored either.
    const Case cases[] = {
        {"checksum", ":01900000115E\r\n:01900100AA00\r\n:00000001FF\r\n",
         "Line 2: checksum is 00, should be C4."},
        {"no end record", ":01900000115E\r\n", "Line 2: the end record is missing."},
        {"type 04", ":01900000115E\r\n:020000040001F9\r\n:00000001FF\r\n",
         "Line 2: type 04 base 0001 is beyond the 64 KiB address space."},
    };
    MainWindow& w = Open();
    // The expected texts can be worked out by hand. In the first case 01 + 90 + 01 + 00 + AA is
    // 13C hex, so the checksum should be C4. A missing end record is reported on the line after
    // the last one. Base 0001 in a type 04 record means address 10000 hex, the first one past 64
    // KiB.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Write(Path("bad.hex"), c.Text);
        QSignalSpy refreshed(&w.MemoryFrame().Model(), &QAbstractItemModel::dataChanged);
        Tk.Messages.clear();
        ImportHex(w, Path("bad.hex"));
        ASSERT_EQ(Tk.Messages.size(), 1);
        const QString message = Tk.Messages[0].Text;
        EXPECT_TRUE(
            message.startsWith(QStringLiteral("Nothing was loaded from ") + Path("bad.hex")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(c.Fault))) << message.toStdString();
        EXPECT_EQ(Tk.Messages[0].Icon, MsgIcon::Critical);
        // The good first record would have put 11 hex here. It stays 0 only if the whole file is
        // checked before a byte is stored.
        EXPECT_EQ(Machine().Memory[0x9000], 0);
        EXPECT_EQ(refreshed.count(), 0);
    }

    Tk.Messages.clear();
    ImportHex(w, Path("missing.hex"));
    ASSERT_EQ(Tk.Messages.size(), 1);
    EXPECT_EQ(Tk.Messages[0].Text, QStringLiteral("The file ") + Path("missing.hex") +
                                       QStringLiteral(" does not exist. Please verify the path."));
    Tk.Messages.clear();
    // A device that never runs out of bytes, so it has to be refused for its kind and not read to
    // its end.
    ImportHex(w, QStringLiteral("/dev/zero"));
    ASSERT_EQ(Tk.Messages.size(), 1);
    EXPECT_EQ(Tk.Messages[0].Text, QStringLiteral("The file /dev/zero is not a regular file."));
}

TEST_F(WindowMachineCodeTest, FailedExportsKeepTheOldFiles) {
    MainWindow& w = Assembled(Program);
    const QString listing = Path("old.lst");
    const QString hex = Path("old.hex");
    Write(listing, "old listing\r\n");
    Write(hex, ProgramHex);
    // Without this change a successful export would write the same bytes that the old file holds,
    // and the comparison below would prove nothing.
    Machine().Memory[0x8000] = 0x00; // a different export would show

    // Writes past 0 bytes fail as a full disk would.
    std::optional<FileSizeLimit> limit(std::in_place, 0);
    Tk.FileAnswers.enqueue(listing);
    Control<QAction>(w, "mnuExportListing")->trigger();
    QDialog* dialog = OpenExportHex(w);
    Tk.FileAnswers.enqueue(hex);
    Control<QPushButton>(*dialog, "cmdSave")->click();
    limit.reset();

    EXPECT_EQ(Contents(listing), QByteArray("old listing\r\n"));
    EXPECT_EQ(Contents(hex), QByteArray(ProgramHex));
    ASSERT_EQ(Tk.Messages.size(), 2);
    // In the order of the exports, which is also the order of the messages.
    const QString paths[] = {listing, hex};
    for (int i = 0; i < 2; ++i) {
        const QString text = Tk.Messages[i].Text;
        EXPECT_TRUE(
            text.startsWith(QStringLiteral("The file %1 could not be written: ").arg(paths[i])))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("File too large"))) << text.toStdString();
        EXPECT_EQ(Tk.Messages[i].Icon, MsgIcon::Critical);
    }
    // After a failed save the dialog stays open with its range, so the user can try again with
    // another file.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Ranges(*dialog).size(), 1);
    // Hidden files are listed too, so a temporary file left behind by a failed write would show
    // up. The entries come sorted by name.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("old.hex"), QStringLiteral("old.lst")}));
}

} // namespace
} // namespace pelmora::testing
