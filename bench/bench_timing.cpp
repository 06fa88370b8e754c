// SPDX-License-Identifier: GPL-3.0-or-later
// What the Timing Diagram costs. BM_StepWithDiagram: one Single Step from
// the menu, with its refresh and repaint, with the diagram's window closed
// (0) and open (1); the difference is the diagram's refresh per step (the
// history's state ahead of the step, the cycles, the layout, the paint).
// BM_DiagramParts: the pieces alone, for CALL (the longest instruction):
// the waveform and its layout with the screen reader's description, the
// SVG text, and the PNG export's rendering at twice the size.

#include "app/CommandButton.h"
#include "app/MainWindow.h"
#include "control/Simulator.h"
#include "editor/SourceEditor.h"
#include "support/Controls.h"
#include "support/ScriptedToolkit.h"
#include "timing/DiagramCanvas.h"
#include "timing/DiagramPainter.h"
#include "timing/TimingDiagramWindow.h"
#include "timing/core/DiagramSteps.h"
#include "timing/core/DiagramSvg.h"
#include "timing/core/WaveformText.h"

#include <QAction>
#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace pelmora;
using pelmora::testing::Control;

// A loop that reads, writes, calls and returns: every kind of memory cycle.
const char* const Program = "LXI SP,F000\r\n"
                            "LOOP: LDA 9000\r\n"
                            "INR A\r\n"
                            "STA 9000\r\n"
                            "CALL SUB\r\n"
                            "JMP LOOP\r\n"
                            "SUB: PUSH B\r\n"
                            "POP B\r\n"
                            "RET\r\n";

void BM_StepWithDiagram(benchmark::State& state) {
    const bool open = state.range(0) != 0;
    auto sim = std::make_unique<Simulator>();
    pelmora::testing::ScriptedToolkit tk;
    MainWindow w(*sim, tk);
    w.show();
    Control<SourceEditor>(w, "txtCode")->SetText(Program);
    Control<CommandButton>(w, "cmdCompile")->click();
    if (open)
        Control<QAction>(w, "mnuTimingDiagram")->trigger();
    QApplication::processEvents();
    auto* diagram = w.findChild<TimingDiagramWindow*>();
    QAction* step = Control<QAction>(w, "mnuSingleStep");
    for (auto _ : state) {
        step->trigger();
        if (diagram)
            diagram->findChild<DiagramCanvas*>()->repaint();
        QApplication::processEvents();
    }
    state.SetLabel(open ? "diagram open" : "diagram closed");
    if (open && (!diagram || !diagram->Shown()))
        state.SkipWithError("the diagram showed nothing");
}
BENCHMARK(BM_StepWithDiagram)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DiagramParts(benchmark::State& state) {
    const ExecutedCycles call = SampleStep(0xCD, true);
    const Waveform wave = WaveformOf(call);
    const DiagramPicture picture = LayOutDiagram(wave);
    const std::string description = DescribeWaveform(wave);
    std::size_t bytes = 0;
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0: {
            const Waveform w = WaveformOf(call);
            benchmark::DoNotOptimize(LayOutDiagram(w));
            benchmark::DoNotOptimize(DescribeWaveform(w));
            break;
        }
        case 1:
            bytes = DiagramSvg(picture, LightInks(), "CALL", description).size();
            break;
        default:
            benchmark::DoNotOptimize(DiagramImage(picture, LightInks(), 2));
        }
    }
    const char* labels[] = {"waveform, layout, description", "SVG text", "PNG image at 2x"};
    state.SetLabel(labels[state.range(0)]);
    if (bytes)
        state.counters["svg_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DiagramParts)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

} // namespace
