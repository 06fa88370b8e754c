// SPDX-License-Identifier: GPL-3.0-or-later
// What the user waits for at start-up and on F1: the main window made whole
// (its Examples menu reads the title of every shipped example, its Recent
// Files list comes from the settings), the Examples menu alone, and the
// manual's window shown on its contents page, then moved from page to page.
#include "about/HelpWindow.h"
#include "app/ExampleCommands.h"
#include "app/MainWindow.h"
#include "control/Simulator.h"
#include "support/ScriptedToolkit.h"

#include <QApplication>
#include <QStringList>
#include <QTextBrowser>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void MainWindowStart(benchmark::State& state) {
    auto simulator = std::make_unique<pelmora::Simulator>();
    pelmora::testing::ScriptedToolkit toolkit;
    for (auto _ : state) {
        pelmora::MainWindow window(*simulator, toolkit);
        benchmark::DoNotOptimize(&window);
    }
}
BENCHMARK(MainWindowStart)->Unit(benchmark::kMillisecond);

void ExamplesMenu(benchmark::State& state) {
    auto simulator = std::make_unique<pelmora::Simulator>();
    pelmora::testing::ScriptedToolkit toolkit;
    pelmora::MainWindow window(*simulator, toolkit);
    for (auto _ : state) {
        pelmora::ExampleCommands examples(window.SourceFiles(), window.Commands(), nullptr);
        benchmark::DoNotOptimize(&examples);
    }
}
BENCHMARK(ExamplesMenu)->Unit(benchmark::kMicrosecond);

void HelpWindowFirstShown(benchmark::State& state) {
    pelmora::testing::ScriptedToolkit toolkit;
    for (auto _ : state) {
        pelmora::HelpWindow help(toolkit);
        help.ShowHelp();
        QApplication::processEvents();
    }
}
BENCHMARK(HelpWindowFirstShown)->Unit(benchmark::kMillisecond);

void HelpPageFollowed(benchmark::State& state) {
    pelmora::testing::ScriptedToolkit toolkit;
    pelmora::HelpWindow help(toolkit);
    help.ShowHelp();
    QApplication::processEvents();
    // The longest pages among them: the assembler's and the commands'.
    const QStringList pages = {QStringLiteral("assembler.html"), QStringLiteral("commands.html"),
                               QStringLiteral("index.html")};
    qsizetype next = 0;
    for (auto _ : state) {
        help.Browser().setSource(QUrl(QStringLiteral("qrc:/help/") + pages[next++ % pages.size()]));
        help.Browser().repaint();
    }
}
BENCHMARK(HelpPageFollowed)->Unit(benchmark::kMillisecond);

} // namespace
