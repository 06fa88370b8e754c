// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MachineCodeCommands.h"

#include "app/RunScreen.h"
#include "assembler/AssembledProgram.h"
#include "assembler/Listing.h"
#include "datafiles/ExportListingCommand.h"
#include "datafiles/HexExportDialog.h"
#include "datafiles/ImportHexCommand.h"
#include "datafiles/ListingWindow.h"
#include "datafiles/core/IntelHex.h"
#include "editor/SourceEditor.h"
#include "editor/SourceFileCommands.h"
#include "ui/DialogFolder.h"

#include <QAction>
#include <QMenu>

namespace pelmora {

// Offers the last assembled program as a listing and as Intel HEX, and reads HEX back into the
// machine. Program is a reference to the run path's optional, so each use sees the state of the
// latest assembly. Listing requests go through ListingOrTell, whose empty result stops the caller
// after the user has been told; file choosers are prepared by Chooser. The listing and export
// windows are made when first needed and then brought to the front, and finished file work is
// reported in the status bar.
MachineCodeCommands::MachineCodeCommands(const std::optional<AssembledProgram>& program,
                                         SourceFileCommands& sourceFiles, MachineState& machine,
                                         RunScreen& screen, Toolkit& toolkit,
                                         WindowCommands& commands, QWidget* parent)
    : CommandGroup(commands, parent), Program(program), Files(sourceFiles), Machine(machine),
      Screen(screen), Parent(parent), Tk(toolkit) {
    Handle(CommandId::Listing, this, &MachineCodeCommands::mnuListing_Click);
    Handle(CommandId::ExportListing, this, &MachineCodeCommands::mnuExportListing_Click);
    Handle(CommandId::ExportHex, this, &MachineCodeCommands::mnuExportHex_Click);
    Handle(CommandId::ImportHex, this, &MachineCodeCommands::mnuImportHex_Click);
}

// Formats the listing anew on each call, so no stale copy is held. Callers must test for an empty
// result and then stop quietly, since the message has already been shown.
std::string MachineCodeCommands::ListingOrTell() {
    if (Program)
        return FormatListing(*Program);
    Tk.MessageBox(QStringLiteral("There is no listing yet. Assemble the program first."),
                  MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Listing"));
    return {};
}

// Each command passes its own state, which keeps the names chosen for listing, HEX export and HEX
// import apart. An untitled program is passed on as an empty name, so its placeholder is not taken
// for a file.
FileDialogState& MachineCodeCommands::Chooser(FileDialogState& own, const QString& extension) {
    const QString program = Files.CurrentFileName();
    SuggestBesideProgram(own, program == SourceFileCommands::Untitled ? QString() : program,
                         extension);
    return own;
}

void MachineCodeCommands::mnuListing_Click() {
    const std::string text = ListingOrTell();
    if (!text.empty())
        Present(text);
}

void MachineCodeCommands::ShowErrors(std::span<const AssemblyError> errors) {
    Present(FormatErrorList(errors));
}

void MachineCodeCommands::Present(const std::string& text) {
    // The QPointer turns null if the window is destroyed; the next call then builds a new one and
    // connects it again.
    if (!Listing) {
        Listing = new ListingWindow(SourceFont(), Parent);
        // Printing and PDF export fetch the listing at the time of the request rather than the
        // text on show, which may be an error list.
        connect(Listing, &ListingWindow::PrintRequested, this, [this] {
            if (const std::string text = ListingOrTell(); !text.empty())
                Q_EMIT PrintListingRequested(text);
        });
        connect(Listing, &ListingWindow::ExportPdfRequested, this, [this] {
            if (const std::string text = ListingOrTell(); !text.empty())
                Q_EMIT ExportListingPdfRequested(text);
        });
        connect(Listing, &ListingWindow::ExportRequested, this,
                &MachineCodeCommands::mnuExportListing_Click);
    }
    // The source's Latin-1 text, one row per line.
    QString shown = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    // Must come before the chop, which removes a single character: "A\r\nB\r\n" becomes "A\nB\n"
    // and then "A\nB". The text has to end in a line break, or its last real character would be
    // lost.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.chop(1); // the last row's break would show an empty row
    Listing->SetListing(shown);
    Listing->show();
    Listing->raise();
    Listing->activateWindow();
}

void MachineCodeCommands::mnuExportListing_Click() {
    const std::string text = ListingOrTell();
    QString done;
    // The order of the tests matters: without a listing, no file chooser is prepared or opened.
    if (!text.empty() &&
        ExportListingCommand(Tk, Chooser(ListingFile, ListingExtension), text, &done))
        Screen.ShowStatus(done);
}

void MachineCodeCommands::mnuExportHex_Click() {
    if (!ExportHex) {
        // Without an assembled program the ranges stay empty and the dialog still opens, unlike
        // the listing commands. They are gathered only when the dialog is made.
        std::vector<DataRange> program;
        if (Program)
            program = ProgramRanges(*Program);
        ExportHex =
            new HexExportDialog(Machine, Tk, Chooser(HexOutFile, HexExtension), program, Parent);
        connect(ExportHex, &HexExportDialog::Written, this,
                [this](const QString& done) { Screen.ShowStatus(done); });
    }
    ExportHex->show();
    ExportHex->raise();
    ExportHex->activateWindow();
}

void MachineCodeCommands::mnuImportHex_Click() {
    QString done;
    // Needs no assembled program. The memory grid is redrawn only after a successful import, as
    // the command works on the machine and not on the panel.
    if (ImportHexCommand(Tk, Chooser(HexInFile, HexExtension), Machine, &done)) {
        Screen.RefreshRAMDisplay();
        Screen.ShowStatus(done);
    }
}

} // namespace pelmora
