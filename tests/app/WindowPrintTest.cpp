// SPDX-License-Identifier: GPL-3.0-or-later
// File > Export PDF... and Print..., and the Listing window's own, through
// the scripted toolkit; the PDF read back with pdftotext.

#include "app/RunFixture.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

namespace pelmora::testing {
namespace {

// Exports PDFs from the main window and the Listing window, then has pdftotext turn them back into
// text that the tests compare. A file name is queued in the scripted toolkit before the export is
// triggered, since the dialog opened by the trigger takes its answer from there. Both windows
// write under the fixture's temporary folder, and later exports in one test show whether the
// Listing window followed a run or a new assembly.
QString PdfText(const QString& pdf) {
    QProcess reader;
    // With -layout the columns of a row stay on one text line, which patterns such as "8003 +C2 02
    // 80" need. The last argument, a dash, sends the text to standard output.
    reader.start(QStringLiteral("pdftotext"),
                 {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Also false when the program could not be started, so the text then shows up in the message
    // of a failed check.
    if (!reader.waitForFinished(30000))
        return QStringLiteral("<pdftotext did not finish>");
    return QString::fromUtf8(reader.readAllStandardOutput());
}

class WindowPrintTest : public RunTest {
protected:
    QTemporaryDir Dir;
    QString Path(const char* name) const { return Dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(WindowPrintTest, ExportPdfWritesTheSourceAndTheListingWindowItsListing) {
    MainWindow& w = Assembled("MVI A,05\r\nLOOP: DCR A\r\nJNZ LOOP\r\nHLT");
    for (const char* name : {"mnuPrint", "mnuPrintPreview", "mnuExportPdf", "mnuPrintInColour"})
        EXPECT_TRUE(Control<QAction>(w, name)->isEnabled()) << name;
    EXPECT_TRUE(Control<QAction>(w, "mnuPrintInColour")->isChecked());

    Tk.FileAnswers.enqueue(Path("lab.pdf"));
    Control<QAction>(w, "mnuExportPdf")->trigger();
    ASSERT_TRUE(QFile::exists(Path("lab.pdf")));
    EXPECT_EQ(Tk.FileDialogs.last().Filters, QStringList{QStringLiteral("PDF files (*.pdf)")});
    const QString text = PdfText(Path("lab.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Untitled"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\b4 +JNZ LOOP"))))
        << text.toStdString();

    // A cancelled print dialog (the scripted toolkit's answer) prints nothing.
    Control<QAction>(w, "mnuPrint")->trigger();
    EXPECT_TRUE(Tk.Messages.isEmpty());

    Control<QAction>(w, "mnuListing")->trigger();
    auto* listing = Control<QDialog>(w, "frmListing");
    Tk.FileAnswers.enqueue(Path("listing.pdf"));
    Control<QPushButton>(*listing, "cmdExportPdf")->click();
    const QString listed = PdfText(Path("listing.pdf"));
    // MVI takes 8000h-8001h and DCR 8002h, so JNZ is at 8003h and its target 8002h is stored low
    // byte first.
    EXPECT_TRUE(
        listed.contains(QRegularExpression(QStringLiteral("8003 +C2 02 80 +10/7 +JNZ LOOP"))))
        << listed.toStdString();
    // 2 + 1 + 3 + 1 bytes.
    EXPECT_TRUE(listed.contains(QStringLiteral("7 bytes, 8000h-8006h")));
}

// The printed listing ends with the timing report of the last run, until
// another assembly; before a run it has none.
TEST_F(WindowPrintTest, TheListingPdfCarriesTheLastRunsTiming) {
    MainWindow& w = Assembled("MVI A,05\r\nLOOP: DCR A\r\nJNZ LOOP\r\nHLT");
    Control<QAction>(w, "mnuListing")->trigger();
    auto* listing = Control<QDialog>(w, "frmListing");
    // Exports again from the same open window, so a change in the text comes from the window
    // following the machine.
    const auto exported = [&](const char* name) {
        Tk.FileAnswers.enqueue(Path(name));
        Control<QPushButton>(*listing, "cmdExportPdf")->click();
        return PdfText(Path(name));
    };
    EXPECT_FALSE(exported("before.pdf").contains(QStringLiteral("Timing")));

    Control<CommandButton>(w, "cmdRun")->click();
    ASSERT_EQ(Tk.Messages.size(), 1);
    const QString ran = exported("after.pdf");
    // MVI 7, five DCR 4 each, four JNZ taken 10 and one not 7, HLT 5.
    EXPECT_TRUE(ran.contains(QStringLiteral("Timing of the last run: End of code encountered. "
                                            "The program would take")))
        << ran.toStdString();
    // 7 + 5*4 + 4*10 + 7 + 5 = 79.
    EXPECT_TRUE(ran.contains(QStringLiteral("(79 T-States)"))) << ran.toStdString();

    // The same source is assembled again, so the new assembly alone removes the report.
    Control<CommandButton>(w, "cmdCompile")->click();
    EXPECT_FALSE(exported("again.pdf").contains(QStringLiteral("Timing")));
}

TEST_F(WindowPrintTest, AnUnwritablePdfIsToldAndLeavesNothing) {
    MainWindow& w = Assembled("HLT");
    // The folder is not created, so the file cannot be opened.
    Tk.FileAnswers.enqueue(Path("missing-folder/lab.pdf"));
    Control<QAction>(w, "mnuExportPdf")->trigger();
    ASSERT_EQ(Tk.Messages.size(), 1);
    EXPECT_TRUE(Tk.Messages[0].Text.startsWith(QStringLiteral("Cannot write ")))
        << Tk.Messages[0].Text.toStdString();
    EXPECT_EQ(Tk.Messages[0].Title, QStringLiteral("Export PDF"));
}

} // namespace
} // namespace pelmora::testing
