// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"
#include "editor/SourcePrinter.h"
#include "ui/Toolkit.h"

#include <optional>
#include <string>

namespace pelmora {

class RunScreen;
class SourceEditor;
class SourceFileCommands;
class WindowRunHost;
struct AssembledProgram;

// Lab records: File > Print..., Print Preview... and Export PDF... of the
// source, and the same of the listing from the Listing window. Print in
// Colour (on at first) chooses the editor's colours or black and white.
class PrintCommands final : public CommandGroup {
    Q_OBJECT
public:
    PrintCommands(SourceEditor& editor, SourceFileCommands& sourceFiles, RunScreen& screen,
                  const WindowRunHost& runs, Toolkit& toolkit, WindowCommands& commands,
                  QWidget* parent);

    void mnuPrint_Click();
    void mnuPrintPreview_Click();
    void mnuExportPdf_Click();
    // The listing (text: its CR LF rows) printed or written as a PDF, with
    // the timing report of the last run after it, if one ended by itself.
    void PrintListing(const std::string& text);
    void ExportListingPdf(const std::string& text);

    // The source as it is printed.
    PrintedText Source() const;
    // The listing as it is printed; timing, when not empty, follows it after
    // a blank line ("Timing: End of code encountered. ...").
    static PrintedText ListingText(const QString& name, const std::string& text, bool colours,
                                   const QStringList& timing = {});

private:
    void Print(PrintedText text);
    void ExportPdf(const PrintedText& text, const QString& suffix);
    bool Colours() const;
    QStringList LastTiming() const;

    SourceEditor& Editor;
    SourceFileCommands& Files;
    RunScreen& Screen;
    const WindowRunHost& Runs;
    Toolkit& Tk;
    FileDialogState PdfFile;
};

} // namespace pelmora
