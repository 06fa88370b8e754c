// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PdfExport.h"

#include "app/PrintCommands.h"
#include "assembler/AssemblyText.h"
#include "assembler/Listing.h"
#include "cli/CaseCheck.h"
#include "cli/Cases.h"
#include "control/Simulator.h"
#include "editor/SourcePrinter.h"
#include "editor/core/SourceText.h"
#include "files/FileRead.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

namespace pelmora {

namespace {

// Nothing has run here, and a program's run means little without its
// inputs: the timing comes from the runs of its own cases ("; Input" /
// "; Expect"), one line for each that ends by itself.
QStringList CaseTimings(const std::string& source, const std::string& path) {
    // A bare file name such as add.asm has an empty parent path, so "." stands in for its folder.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const auto read = cli::ReadCases(source, folder.empty() ? "." : folder.string());
    // The result holds either the cases or something else. Without cases the list stays empty, and
    // ListingText then adds no timing section.
    const auto* cases = std::get_if<std::vector<cli::TestCase>>(&read);
    QStringList timing;
    if (cases == nullptr)
        return timing;
    // The same limits go to each CheckCase call: no step count, and a time of ten seconds.
    const cli::CheckLimits limits{.MaxSteps = std::nullopt, .Time = std::chrono::seconds(10)};
    for (std::size_t i = 0; i < cases->size(); ++i) {
        const cli::CaseResult r = cli::CheckCase(source, (*cases)[i], limits);
        // Only an Error outcome or an end other than these two drops a case. Any other outcome is
        // still timed, since the T-states are what is wanted here.
        if (r.Outcome == cli::CaseResult::Status::Error ||
            (r.End != "halt" && r.End != "end of code"))
            continue;
        // The title gets the index in the full list, so skipped cases do not shift the positions
        // of later ones.
        timing << QStringLiteral("Timing of %1: %2")
                      .arg(QString::fromStdString(cli::CaseTitle((*cases)[i], i)),
                           QString::fromStdString(
                               TimingReport{r.TStates, RunMicrosecondsPerTState}.Text()));
    }
    return timing;
}

} // namespace

// Works in two passes. The first only looks for --export-pdf, so any other command line returns
// nullopt before anything is printed or refused. The second sorts options from names in any order:
// "--listing a.asm --export-pdf a.pdf" gives the names a.asm and a.pdf. The status is 1 when the
// listing cannot be assembled, 2 for wrong usage or a failed read or write, and 0 on success.
std::optional<int> ExportPdfFromCommandLine(int argc, char* argv[]) {
    bool asked = false, listing = false, colours = true;
    for (int i = 1; i < argc; ++i) {
        asked = asked || std::string_view(argv[i]) == "--export-pdf";
    }
    if (!asked) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--listing") {
            listing = true;
        } else if (arg == "--black-and-white") {
            colours = false;
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "--export-pdf") {
            // A lone "-" is one character long and so counts as a name. There is no "--" here, so
            // a file whose name starts with a dash has to be given with a folder, as in ./-a.asm.
            std::fprintf(stderr,
                         "pelmora: --export-pdf takes SOURCE OUT.pdf [--listing] "
                         "[--black-and-white], not %s\n",
                         argv[i]);
            return 2;
        } else if (arg != "--export-pdf") {
            names.emplace_back(arg);
        }
    }
    if (names.size() != 2) {
        std::fputs("pelmora: --export-pdf needs SOURCE and OUT.pdf\n", stderr);
        return 2;
    }
    // No window: the offscreen platform draws the pages without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // This has to come before the QApplication, which picks its platform as it is constructed.
        // A value already set in the environment is kept.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Qt sees only the program name, not the export options. QApplication keeps references to the
    // count and the array, so both are declared before it and outlive it.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);

    const FileContents file = ReadWholeFile(names[0]);
    if (file.Error != ReadError::None) {
        const std::string refusal = ReadErrorMessage(names[0], file);
        // When ReadErrorMessage returns an empty string, the message is built from the name and
        // the reason instead. That temporary string lives until fprintf has returned.
        std::fprintf(stderr, "pelmora: %s\n",
                     refusal.empty() ? ("cannot read " + names[0] + ": " + file.Reason).c_str()
                                     : refusal.c_str());
        return 2;
    }
    const std::string crlf = ToCrLfText(file.Bytes);
    const QString name = QFileInfo(QFile::decodeName(names[0].c_str())).fileName();
    PrintedText text;
    if (listing) {
        // A simulator made just for this listing, so no earlier program or memory contents can
        // show in it.
        auto sim = std::make_unique<Simulator>();
        LabelSplit split;
        // Assembling also fills split, whose text CaptureProgram needs below, so the order is
        // fixed.
        if (!AssembleEditorText(crlf, sim->Machine, sim->Assembler, split)) {
            std::fprintf(stderr, "pelmora: %s: cannot make the listing: line %d: %s\n",
                         names[0].c_str(), sim->Assembler.AsmErrorLine,
                         sim->Assembler.AsmErrorMessage.c_str());
            return 1;
        }
        // The rows come from the CR LF text, but the cases are read from the bytes as they are in
        // the file.
        text = PrintCommands::ListingText(
            name, FormatListing(CaptureProgram(split.Text, sim->Machine, sim->Assembler)), colours,
            CaseTimings(file.Bytes, names[0]));
    } else {
        text.Name = name;
        text.Date = PrintDate();
        QString all = QString::fromLatin1(crlf.data(), static_cast<qsizetype>(crlf.size()));
        all.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        // Without this, "NOP\n" would split into two lines and print an empty one at the end.
        if (all.endsWith(QLatin1Char('\n')))
            all.chop(1);
        text.Lines = all.split(QLatin1Char('\n'));
        text.Colours = colours;
    }
    // The output file is written last, so every earlier failure returns without touching it.
    if (const QString error = WritePdf(QFile::decodeName(names[1].c_str()), text);
        !error.isEmpty()) {
        std::fprintf(stderr, "pelmora: cannot write %s: %s\n", names[1].c_str(),
                     error.toLocal8Bit().constData());
        return 2;
    }
    return 0;
}

} // namespace pelmora
