// SPDX-License-Identifier: GPL-3.0-or-later
// What the Values, Stack and Watch views add to a step: Single Step in the
// whole window with no view open (the panel and the grid alone), and with
// the three open (the Watch view with a range, a register and a condition).
// Each step repaints what changed, as the window does.
#include "app/MainWindow.h"
#include "control/Simulator.h"
#include "editor/SourceEditor.h"
#include "support/ScriptedToolkit.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A loop that pushes, calls and writes memory for ever.
const QString Program = QStringLiteral("LXI SP,9100\r\nLXI H,9000\r\nLOOP: INR M\r\nPUSH H\r\n"
                                       "CALL SUB\r\nPOP H\r\nJMP LOOP\r\nSUB: MOV A,M\r\nRET");

void SingleStep(benchmark::State& state) {
    auto simulator = std::make_unique<pelmora::Simulator>();
    pelmora::testing::ScriptedToolkit toolkit;
    pelmora::MainWindow window(*simulator, toolkit);
    window.show();
    window.findChild<pelmora::SourceEditor*>(QStringLiteral("txtCode"))
        ->SetText(Program.toStdString());
    window.AssembleCode();
    if (state.range(0) != 0) {
        for (const char* item : {"mnuValues", "mnuStack", "mnuWatch"})
            window.findChild<QAction*>(QString::fromLatin1(item))->trigger();
        auto* entry = window.findChild<QLineEdit*>(QStringLiteral("txtWatch"));
        auto* add = window.findChild<QPushButton*>(QStringLiteral("cmdAddWatch"));
        for (const char* text : {"9000h..900Fh", "HL", "[9000h] = FF"}) {
            entry->setText(QString::fromLatin1(text));
            add->click();
        }
    }
    QApplication::processEvents();
    QAction* step = window.findChild<QAction*>(QStringLiteral("mnuSingleStep"));
    for (auto _ : state) {
        step->trigger();
        QApplication::processEvents();
    }
    state.SetLabel(state.range(0) != 0 ? "Values, Stack and Watch open" : "no view open");
}
BENCHMARK(SingleStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
