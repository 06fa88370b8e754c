// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PrintCommands.h"

#include "app/RunScreen.h"
#include "app/WindowRunHost.h"
#include "editor/SourceEditor.h"
#include "editor/SourceFileCommands.h"
#include "ui/DialogFolder.h"

#include <QAction>
#include <QFileInfo>
#include <QLocale>
#include <QPrinter>

namespace pelmora {

namespace {

// Turns the source or a listing into a PrintedText and sends it to the printer, the preview or a
// PDF file. Source and ListingText build the pages' content, and Print and ExportPdf take either
// kind, so both share the same dialogs and status messages. The colour choice lives in the
// checkable menu action and is read each time a text is built. This helper makes the lines:
// "A\r\nB\r\n" becomes A and B, with no empty third line.
QStringList CrLfLines(const std::string& text) {
    QString all = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    all.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (all.endsWith(QLatin1Char('\n')))
        all.chop(1);
    return all.split(QLatin1Char('\n'));
}

} // namespace

PrintCommands::PrintCommands(SourceEditor& editor, SourceFileCommands& sourceFiles,
                             RunScreen& screen, const WindowRunHost& runs, Toolkit& toolkit,
                             WindowCommands& commands, QWidget* parent)
    : CommandGroup(commands, parent), Editor(editor), Files(sourceFiles), Screen(screen),
      Runs(runs), Tk(toolkit) {
    Handle(CommandId::Print, this, &PrintCommands::mnuPrint_Click);
    Handle(CommandId::PrintPreview, this, &PrintCommands::mnuPrintPreview_Click);
    Handle(CommandId::ExportPdf, this, &PrintCommands::mnuExportPdf_Click);
    QAction* colour = Commands.Action(CommandId::PrintInColour);
    colour->setCheckable(true);
    colour->setChecked(true);
    // The filter and title are set once. The member is kept between exports, and each export
    // renews the file name in it.
    PdfFile.Filters = {QStringLiteral("PDF files (*.pdf)")};
    PdfFile.Title = QStringLiteral("Export PDF");
}

bool PrintCommands::Colours() const {
    return Commands.Action(CommandId::PrintInColour)->isChecked();
}

PrintedText PrintCommands::Source() const {
    PrintedText text;
    text.Name = QFileInfo(Files.CurrentFileName()).fileName();
    text.Date = PrintDate();
    text.Lines = CrLfLines(Editor.Text());
    text.Colours = Colours();
    return text;
}

// Static and free of any window state, so the command line export can call it with its own name,
// colours and timings.
PrintedText PrintCommands::ListingText(const QString& name, const std::string& listing,
                                       bool colours, const QStringList& timing) {
    PrintedText text;
    text.Name = name + QStringLiteral(" (listing)");
    text.Date = PrintDate();
    text.Lines = CrLfLines(listing);
    if (!timing.isEmpty())
        text.Lines << QString() << timing;
    // The listing's rows bring their own columns before the source, which starts 6 + 10 + 7 = 23
    // characters in, as the heading shows.
    text.LineNumbers = false;
    text.Highlight = false;
    text.Colours = colours;
    // Over the columns of the rows: address 4 + 2, bytes 8 + 2, T-states 5 + 2.
    text.Headings = QStringLiteral("Addr  Bytes     T      Source");
    return text;
}

// Takes a copy because the dialog may turn its colours off. Cancelling returns before anything is
// painted or reported.
void PrintCommands::Print(PrintedText text) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(text.Name);
    // Set before the dialog, so that it opens with the menu's choice. Afterwards both must say
    // colour: with the menu on black and white, choosing colour in the dialog changes nothing.
    printer.setColorMode(text.Colours ? QPrinter::Color : QPrinter::GrayScale);
    if (!Tk.ShowPrint(printer))
        return;
    // The dialog's own choice of grey wins over the menu's colour.
    text.Colours = text.Colours && printer.colorMode() == QPrinter::Color;
    PaintPrintedText(printer, text);
    Screen.ShowStatus(QStringLiteral("Printed ") + text.Name);
}

void PrintCommands::mnuPrint_Click() {
    Print(Source());
}

void PrintCommands::mnuPrintPreview_Click() {
    const PrintedText text = Source();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(text.Name);
    // The callback holds text by reference, so it may run only until this method returns.
    Tk.ShowPrintPreview(printer, [&text](QPrinter& p) { PaintPrintedText(p, text); });
}

void PrintCommands::ExportPdf(const PrintedText& text, const QString& suffix) {
    const QString program = Files.CurrentFileName();
    // The name of an unsaved program is a placeholder and not a path, so an empty string is passed
    // for it.
    SuggestBesideProgram(PdfFile, program == SourceFileCommands::Untitled ? QString() : program,
                         QStringLiteral("pdf"));
    if (!suffix.isEmpty() && !PdfFile.FileName.isEmpty()) {
        // With the suffix "-listing", a suggested /labs/add.pdf becomes /labs/add-listing.pdf.
        // Only the last extension is taken off, so lab.1.pdf becomes lab.1-listing.pdf.
        QFileInfo suggested(PdfFile.FileName);
        PdfFile.FileName = suggested.path() + QLatin1Char('/') + suggested.completeBaseName() +
                           suffix + QStringLiteral(".pdf");
    }
    if (!Tk.ShowSave(PdfFile))
        return;
    // An empty string from WritePdf means success. On an error the message box is shown and the
    // status bar is left alone.
    if (const QString error = WritePdf(PdfFile.FileName, text); !error.isEmpty()) {
        Tk.MessageBox(QStringLiteral("Cannot write ") + PdfFile.FileName + QStringLiteral(": ") +
                          error,
                      MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Export PDF"));
        return;
    }
    Screen.ShowStatus(QStringLiteral("Exported ") + QFileInfo(PdfFile.FileName).fileName());
}

void PrintCommands::mnuExportPdf_Click() {
    ExportPdf(Source(), {});
}

// The report as the window showed it at the end of the last run.
QStringList PrintCommands::LastTiming() const {
    const std::optional<TimingReport>& report = Runs.LastTimingReport();
    if (!report)
        return {};
    // The decimal point follows the user's locale here, while the command line export calls Text
    // without one.
    return {QStringLiteral("Timing of the last run: ") +
            QString::fromStdString(report->Text(QLocale().decimalPoint().toStdString()))};
}

// The rows come from the caller, but the name, colours and timing are read now, at the moment of
// printing.
void PrintCommands::PrintListing(const std::string& text) {
    Print(
        ListingText(QFileInfo(Files.CurrentFileName()).fileName(), text, Colours(), LastTiming()));
}

void PrintCommands::ExportListingPdf(const std::string& text) {
    // The suffix keeps the suggested name apart from the one suggested for the source's own PDF.
    ExportPdf(
        ListingText(QFileInfo(Files.CurrentFileName()).fileName(), text, Colours(), LastTiming()),
        QStringLiteral("-listing"));
}

} // namespace pelmora
