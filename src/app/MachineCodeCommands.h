// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"
#include "assembler/AssemblerState.h"
#include "ui/Toolkit.h"

#include <QPointer>
#include <optional>
#include <span>
#include <string>

namespace pelmora {

class HexExportDialog;
class ListingWindow;
class RunScreen;
class SourceFileCommands;
struct AssembledProgram;
struct MachineState;

// The program as machine code for trainer kits and EPROMs: CPU > Listing,
// File > Export Listing..., Memory > Export Intel HEX... and Import Intel
// HEX..., placed into the other groups' menus.
class MachineCodeCommands final : public CommandGroup {
    Q_OBJECT
public:
    // program: the last successful assembly's, as the run path keeps it.
    MachineCodeCommands(const std::optional<AssembledProgram>& program,
                        SourceFileCommands& sourceFiles, MachineState& machine, RunScreen& screen,
                        Toolkit& toolkit, WindowCommands& commands, QWidget* parent);

    void mnuListing_Click();
    // The errors of a failed assembly in the Listing window, in place of the
    // listing (which needs a successful one).
    void ShowErrors(std::span<const AssemblyError> errors);
    void mnuExportListing_Click();
    void mnuExportHex_Click();
    void mnuImportHex_Click();

Q_SIGNALS:
    // The Listing window's Print... and Export PDF..., with the listing.
    void PrintListingRequested(const std::string& listing);
    void ExportListingPdfRequested(const std::string& listing);

private:
    // The listing text, or empty (after telling why) before an assembly.
    // text (CR LF rows) in the Listing window, in front.
    void Present(const std::string& text);
    std::string ListingOrTell();
    // The chooser starts in the folder any dialog last used, with the
    // program's name and extension suggested.
    FileDialogState& Chooser(FileDialogState& own, const QString& extension);

    const std::optional<AssembledProgram>& Program;
    SourceFileCommands& Files;
    MachineState& Machine;
    RunScreen& Screen;
    QWidget* Parent;
    Toolkit& Tk;
    FileDialogState ListingFile, HexOutFile, HexInFile;
    QPointer<ListingWindow> Listing;
    QPointer<HexExportDialog> ExportHex;
};

} // namespace pelmora
