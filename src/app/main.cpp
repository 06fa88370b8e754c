// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/AppIcon.h"
#include "app/MainWindow.h"
#include "app/PdfExport.h"
#include "app/StartFile.h"
#include "control/Simulator.h"
#include "ui/ProgramSettings.h"
#include "ui/QtToolkit.h"

#include <QApplication>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

namespace {

// Starts the program in two stages: options that only print text are answered first and end it at
// once; otherwise the application, the simulator and the window are built in that order and the
// event loop runs until exit.
const char* const HelpText = R"(Usage: pelmora [options] [FILE]

Pelmora simulates the Intel 8085 microprocessor in a window, with its own
editor and assembler. pelmora-run assembles and runs a program without one.
FILE, an 8085 program, is opened at start.

Options:
  -h, --help     show this help and exit
  --version      show the version and exit
  --export-pdf SOURCE OUT.pdf [--listing] [--black-and-white]
                 write SOURCE (or with --listing its listing) to OUT.pdf as
                 File > Export PDF... does, without a window, and exit

Qt's standard options, such as -platform NAME, are accepted as well.
)";

// Answered before QApplication exists, so that they need no display. The exit
// status, or nothing when the window is to start.
std::optional<int> AnswerInfoOption(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // What follows "--" is a file name, so "-- --help" does not print the help.
        if (arg == "--") {
            break;
        }
        if (arg == "--help" || arg == "-h") {
            std::fputs(HelpText, stdout);
        } else if (arg == "--version") {
            std::printf("pelmora %s\n", PELMORA_VERSION);
        } else {
            // Other arguments are passed over, so "a.asm --version" still prints the version.
            continue;
        }
        // Output is buffered, so a failed write, as on a full disk, may show only when flushed.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fputs("pelmora: cannot write to standard output\n", stderr);
            return 1;
        }
        return 0;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = AnswerInfoOption(argc, argv)) {
        return *status;
    }
    if (const std::optional<int> status = pelmora::ExportPdfFromCommandLine(argc, argv)) {
        return *status;
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Pelmora"));
    QApplication::setApplicationName(QStringLiteral("Pelmora"));
    QApplication::setApplicationVersion(QStringLiteral(PELMORA_VERSION));
    pelmora::InstallDesktopIdentity();
    // Before anything reads a setting; the window tells what it found.
    pelmora::GuardSettingsFiles();

    // Heap-held: the machine's 64 KiB memory and the line map are too big
    // for a comfortable stack frame.
    auto simulator = std::make_unique<pelmora::Simulator>();
    pelmora::QtToolkit toolkit;
    pelmora::MainWindow window(*simulator, toolkit);
    pelmora::OpenStartFile(window.SourceFiles(), QApplication::arguments());
    window.ShowWithSplash();
    return QApplication::exec();
}
