// Full-speed Run from the main window (offscreen) against the bare executor
// on the same assembled program, and how soon Stop ends an endless loop.
#include "control/Simulator.h"
#include "editor/SourceEditor.h"
#include "app/CommandButton.h"
#include "app/MainWindow.h"
#include "panel/RegisterPanel.h"
#include "processor/Executor.h"
#include "support/Controls.h"
#include "support/ScriptedToolkit.h"

#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

using namespace pelmora;
using Clock = std::chrono::steady_clock;
using testing::Control;

// The executor benchmark's program: a block copy with a per-byte checksum
// subroutine that keeps a BCD sum and spins a short delay loop.
const char* const kCopyProgram = "LXI SP,FFF0\r\n"
                                 "MVI C,20\r\n"
                                 "OUTER: LXI H,9000\r\n"
                                 "LXI D,A000\r\n"
                                 "MVI B,40\r\n"
                                 "COPY: MOV A,M\r\n"
                                 "XCHG\r\n"
                                 "MOV M,A\r\n"
                                 "XCHG\r\n"
                                 "INX H\r\n"
                                 "INX D\r\n"
                                 "CALL SUM\r\n"
                                 "DCR B\r\n"
                                 "JNZ COPY\r\n"
                                 "DCR C\r\n"
                                 "JNZ OUTER\r\n"
                                 "HLT\r\n"
                                 "SUM: PUSH PSW\r\n"
                                 "PUSH B\r\n"
                                 "MOV B,A\r\n"
                                 "LDA B000\r\n"
                                 "ADD B\r\n"
                                 "DAA\r\n"
                                 "STA B000\r\n"
                                 "MVI A,03\r\n"
                                 "DELAY: DCR A\r\n"
                                 "JNZ DELAY\r\n"
                                 "POP B\r\n"
                                 "POP PSW\r\n"
                                 "RET";

const char* const kEndlessProgram = "LOOP: INR A\r\nJMP LOOP";

// A shown main window with an assembled program; events really go to Qt.
struct Bench {
    explicit Bench(const char* source) {
        Tk.OnProcessEvents = [] { QApplication::processEvents(); };
        for (int i = 0; i < 0x40; ++i)
            Sim->Machine.Memory[0x9000 + i] = static_cast<std::uint8_t>(i * 37 + 11);
        Window = std::make_unique<MainWindow>(*Sim, Tk);
        Window->show();
        Control<SourceEditor>(*Window, "txtCode")->SetText(source);
        Control<CommandButton>(*Window, "cmdCompile")->click();
        QApplication::processEvents();
        Assembled = Tk.Messages.isEmpty() && Control<CommandButton>(*Window, "cmdRun")->isEnabled();
    }
    std::unique_ptr<Simulator> Sim = std::make_unique<Simulator>();
    testing::ScriptedToolkit Tk;
    std::unique_ptr<MainWindow> Window;
    bool Assembled = false;
};

// Instructions of one bare run, and its time.
std::int64_t BareRun(MachineState& m) {
    m.ResetForRun();
    std::int64_t n = 0;
    while (!m.Halted) {
        ExecuteInstruction(m);
        ++n;
    }
    return n;
}

void BM_BareExecutor(benchmark::State& state) {
    Bench bench(kCopyProgram);
    if (!bench.Assembled) {
        state.SkipWithError("the program did not assemble");
        return;
    }
    auto m = std::make_unique<MachineState>(bench.Sim->Machine);
    std::int64_t instructions = 0;
    for (auto _ : state) {
        instructions += BareRun(*m);
        benchmark::DoNotOptimize(m->A);
    }
    state.counters["instructions/s"] =
        benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareExecutor)->Unit(benchmark::kMicrosecond);

// Each iteration is one click on Run: buttons, the loop with its event
// checks, the panel and grid refresh, the (scripted) report and Reset.
// vs_bare sets the click against bare runs timed in the same process;
// loop_vs_bare counts only up to the panel's first refresh after the loop,
// leaving out the end-of-run work that a short program pays on every click.
void BM_WindowRun(benchmark::State& state) {
    Bench bench(kCopyProgram);
    if (!bench.Assembled) {
        state.SkipWithError("the program did not assemble");
        return;
    }
    auto bare = std::make_unique<MachineState>(bench.Sim->Machine);
    const std::int64_t perRun = BareRun(*bare);

    MainWindow& w = *bench.Window;
    Clock::time_point refreshed;
    bool first = true;
    QObject::connect(Control<QLineEdit>(w, "txtTstates"), &QLineEdit::textChanged, &w, [&] {
        if (first)
            refreshed = Clock::now();
        first = false;
    });

    std::int64_t runs = 0;
    Clock::duration windowTime{};
    Clock::duration loopTime{};
    for (auto _ : state) {
        first = true;
        const auto start = Clock::now();
        w.RunCode();
        windowTime += Clock::now() - start;
        loopTime += refreshed - start;
        ++runs;
        // Between two clicks the event loop runs and repaints, as it does
        // for a user.
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    if (bench.Tk.Messages.size() != runs ||
        bench.Sim->Machine.Memory[0xA03F] != (0x3F * 37 + 11) % 256) {
        state.SkipWithError("a run did not end with its report");
        return;
    }
    const auto bareStart = Clock::now();
    for (std::int64_t i = 0; i < runs; ++i)
        benchmark::DoNotOptimize(BareRun(*bare));
    const double bareSeconds = std::chrono::duration<double>(Clock::now() - bareStart).count();

    state.counters["instructions/s"] =
        benchmark::Counter(static_cast<double>(perRun * runs), benchmark::Counter::kIsRate);
    state.counters["instructions/run"] = static_cast<double>(perRun);
    state.counters["vs_bare"] = bareSeconds / std::chrono::duration<double>(windowTime).count();
    state.counters["loop_vs_bare"] = bareSeconds / std::chrono::duration<double>(loopTime).count();
}
BENCHMARK(BM_WindowRun)->Unit(benchmark::kMicrosecond);

// Stop pressed while an endless loop runs at full speed: the time from the
// moment the click is due until Run has returned, display refreshed.
void BM_StopLatency(benchmark::State& state) {
    Bench bench(kEndlessProgram);
    if (!bench.Assembled) {
        state.SkipWithError("the program did not assemble");
        return;
    }
    MainWindow& w = *bench.Window;
    CommandButton* stop = Control<CommandButton>(w, "cmdHalt");
    double worst = 0;
    int late = 0;
    for (auto _ : state) {
        constexpr auto delay = std::chrono::milliseconds(15);
        const auto due = Clock::now() + delay;
        QTimer::singleShot(delay, Qt::PreciseTimer, &w, [stop] { stop->click(); });
        w.RunCode();
        const double latency = std::chrono::duration<double>(Clock::now() - due).count();
        worst = std::max(worst, latency);
        if (latency > 0.006)
            ++late;
        state.SetIterationTime(std::max(latency, 0.0));
    }
    if (!bench.Tk.Messages.isEmpty()) {
        state.SkipWithError("the endless loop ended by itself");
        return;
    }
    state.counters["worst_ms"] = worst * 1000;
    state.counters["over_6ms"] = late;
}
BENCHMARK(BM_StopLatency)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

} // namespace
