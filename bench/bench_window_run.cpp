// SPDX-License-Identifier: GPL-3.0-or-later
// Run from the main window against the bare fast path and against
// pelmora-run, and Stop's latency. The window is really shown and events
// really go to Qt; run it offscreen (the default) or on a screen with
// QT_QPA_PLATFORM=xcb. Pin it for steady figures:
//   taskset -c 3 build-bench/bench/bench_window_run

#include "app/CommandButton.h"
#include "app/MainWindow.h"
#include "app/WindowRunHost.h"
#include "control/ExecutionControl.h"
#include "control/History.h"
#include "control/Simulator.h"
#include "editor/SourceEditor.h"
#include "panel/RegisterPanel.h"
#include "processor/Burst.h"
#include "support/Controls.h"
#include "support/ScriptedToolkit.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <sys/resource.h>
#include <thread>
#include <time.h>
#include <vector>

#ifdef PELMORA_BENCH_X11
#include <dlfcn.h>
// Xlib's names clash with Qt's; they are only needed in XServer below.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Bool
#undef None
#undef Status
#undef KeyPress
#undef KeyRelease
#undef FocusIn
#undef FocusOut
#undef FontChange
#undef Expose
#undef CursorShape
#undef Unsorted
#endif

namespace {

using namespace pelmora;
using Clock = std::chrono::steady_clock;
using testing::Control;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// A block copy with a per-byte checksum subroutine that keeps a BCD sum and
// spins a short delay loop: a short run, some 53,000 instructions.
const char* const CopyProgram = "LXI SP,FFF0\r\n"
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

// Three nested delay loops, some 670 million instructions: a run of a
// second or more.
const char* const LongProgram = "MVI C,0A\r\n"
                                "OUTER2: MVI B,00\r\n"
                                "OUTER: LXI D,0000\r\n"
                                "INNER: DCX D\r\n"
                                "MOV A,D\r\n"
                                "ORA E\r\n"
                                "JNZ INNER\r\n"
                                "DCR B\r\n"
                                "JNZ OUTER\r\n"
                                "DCR C\r\n"
                                "JNZ OUTER2\r\n"
                                "HLT";

// The same loops for some 100 million instructions: four passes of 96
// times 65,536 turns of the four-instruction loop (100,664,462 in all).
const char* const HundredMillionProgram = "MVI C,04\r\n"
                                          "OUTER2: MVI B,60\r\n"
                                          "OUTER: LXI D,0000\r\n"
                                          "INNER: DCX D\r\n"
                                          "MOV A,D\r\n"
                                          "ORA E\r\n"
                                          "JNZ INNER\r\n"
                                          "DCR B\r\n"
                                          "JNZ OUTER\r\n"
                                          "DCR C\r\n"
                                          "JNZ OUTER2\r\n"
                                          "HLT";

const char* const EndlessProgram = "LOOP: INR A\r\nJMP LOOP";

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
        for (int a = 0; a < 65536; ++a)
            (*Stops)[a] = Sim->Assembler.LineMap[a] == 0 ? 1 : 0;
    }
    std::unique_ptr<Simulator> Sim = std::make_unique<Simulator>();
    testing::ScriptedToolkit Tk;
    std::unique_ptr<MainWindow> Window;
    std::unique_ptr<StopMap> Stops = std::make_unique<StopMap>();
    bool Assembled = false;
};

// The bare fast path: the window's bursts up to the HLT, with nothing
// between them. The instructions it ran.
std::int64_t BareRun(MachineState& m, const StopMap& stops) {
    m.ResetForRun();
    std::int64_t n = 0;
    while (!m.Halted) {
        const BurstResult b = RunBurst(m, std::int64_t{1} << 20, stops);
        n += b.Steps;
        if (stops[m.PC] != 0)
            break;
    }
    return n;
}

// Each iteration is one click on Run: buttons, the loop with its polls, the
// panel and grid refresh, the (scripted) report and Reset. vs_bare sets the
// click against bare runs timed in the same process; loop_vs_bare counts
// only up to the panel's first refresh after the loop, leaving out the
// end-of-run work that a short program pays on every click.
void WindowAgainstBare(benchmark::State& state, const char* source) {
    Bench bench(source);
    if (!bench.Assembled) {
        state.SkipWithError("the program did not assemble");
        return;
    }
    auto bare = std::make_unique<MachineState>(bench.Sim->Machine);
    const std::int64_t perRun = BareRun(*bare, *bench.Stops);

    MainWindow& w = *bench.Window;
    Clock::time_point refreshed;
    bool first = true;
    QObject::connect(Control<QLineEdit>(w, "txtTstates"), &QLineEdit::textChanged, &w, [&] {
        if (first)
            refreshed = Clock::now();
        first = false;
    });

    std::int64_t runs = 0;
    Clock::duration windowTime{}, loopTime{}, bareTime{};
    std::vector<double> ratios;
    for (auto _ : state) {
        first = true;
        const auto start = Clock::now();
        w.RunCode();
        const auto clicked = Clock::now() - start;
        windowTime += clicked;
        loopTime += refreshed - start;
        ++runs;
        // The same run bare, then the event loop as between two clicks of a
        // user; neither counts as the click's time.
        state.PauseTiming();
        const auto bareStart = Clock::now();
        benchmark::DoNotOptimize(BareRun(*bare, *bench.Stops));
        const auto bareRun = Clock::now() - bareStart;
        bareTime += bareRun;
        ratios.push_back(Seconds(bareRun) / Seconds(clicked));
        QApplication::processEvents();
        state.ResumeTiming();
    }
    if (bench.Tk.Messages.size() != runs) {
        state.SkipWithError("a run did not end with its report");
        return;
    }
    std::nth_element(ratios.begin(),
                     ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2), ratios.end());
    state.counters["instructions/run"] = static_cast<double>(perRun);
    state.counters["window_ips"] = static_cast<double>(perRun * runs) / Seconds(windowTime);
    state.counters["bare_ips"] = static_cast<double>(perRun * runs) / Seconds(bareTime);
    state.counters["vs_bare"] = ratios[ratios.size() / 2];
    state.counters["loop_vs_bare"] = Seconds(bareTime) / Seconds(loopTime);
}

void BM_WindowRun(benchmark::State& state) {
    WindowAgainstBare(state, CopyProgram);
}
BENCHMARK(BM_WindowRun)->Unit(benchmark::kMicrosecond);

void BM_LongWindowRun(benchmark::State& state) {
    WindowAgainstBare(state, LongProgram);
}
BENCHMARK(BM_LongWindowRun)->Iterations(5)->Unit(benchmark::kMillisecond);

double Median(std::vector<double> values) {
    std::nth_element(values.begin(),
                     values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// A click on Run, which keeps the history for Step Back, against the same
// run through the window's host with no history kept: the run loop, its
// polls and event processing, the report and Reset, all as the click has
// them. Pairs in turn, a fresh assembly before each run; with_vs_without is
// the median of the pairs' speed with history over speed without (1 is the
// same speed).
void BM_WindowRunHistory(benchmark::State& state) {
    Bench bench(HundredMillionProgram);
    if (!bench.Assembled) {
        state.SkipWithError("the program did not assemble");
        return;
    }
    MainWindow& w = *bench.Window;
    auto* compile = Control<CommandButton>(w, "cmdCompile");
    std::vector<double> ratios;
    Clock::duration withTime{}, withoutTime{};
    for (auto _ : state) {
        compile->click();
        const auto start = Clock::now();
        w.RunCode();
        const auto with = Clock::now() - start;
        QApplication::processEvents();

        compile->click();
        ExecutionControl plain(*bench.Sim);
        NoRunObserver none;
        const auto plainStart = Clock::now();
        w.RunHost().BeginRun();
        plain.RunCode(w.RunHost(), RunRequest{}, none);
        w.RunHost().EndRun();
        const auto without = Clock::now() - plainStart;
        QApplication::processEvents();

        withTime += with;
        withoutTime += without;
        ratios.push_back(Seconds(without) / Seconds(with));
        state.SetIterationTime(Seconds(with));
    }
    if (bench.Tk.Messages.size() != 2 * state.iterations()) {
        state.SkipWithError("a run did not end with its report");
        return;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["with_s"] = Seconds(withTime) / n;
    state.counters["without_s"] = Seconds(withoutTime) / n;
    state.counters["with_vs_without"] = Median(ratios);
    state.counters["history_peak_MiB"] =
        static_cast<double>(w.Past().Log.PeakMemoryBytes()) / (1 << 20);
}
BENCHMARK(BM_WindowRunHistory)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Step Back (F7) after a click on Run of 100 million instructions: the
// first undoes the report's Reset, the second the HLT, replayed from the
// nearest snapshot; each with the panel, grid, line and explanation
// refreshed. Then Run Back (Shift+F7) to the state after assembly.
// Iteration time: the second Step Back.
void BM_StepBackAfterLongRun(benchmark::State& state) {
    Bench bench(HundredMillionProgram);
    if (!bench.Assembled) {
        state.SkipWithError("the program did not assemble");
        return;
    }
    MainWindow& w = *bench.Window;
    auto* compile = Control<CommandButton>(w, "cmdCompile");
    auto* stepBack = Control<QAction>(w, "mnuStepBack");
    auto* runBack = Control<QAction>(w, "mnuRunBack");
    double reset = 0, instruction = 0, toStart = 0, run = 0, worst = 0;
    for (auto _ : state) {
        compile->click();
        const auto runStart = Clock::now();
        w.RunCode();
        run += Seconds(Clock::now() - runStart);
        QApplication::processEvents();
        const auto first = Clock::now();
        stepBack->trigger();
        const auto second = Clock::now();
        stepBack->trigger();
        const auto third = Clock::now();
        runBack->trigger();
        const auto end = Clock::now();
        if (bench.Sim->Machine.PC != 0x8000 || bench.Sim->Machine.TStates != 0) {
            state.SkipWithError("Run Back did not reach the start");
            return;
        }
        reset += Seconds(second - first);
        instruction += Seconds(third - second);
        worst = std::max(worst, Seconds(third - second));
        toStart += Seconds(end - third);
        state.SetIterationTime(Seconds(third - second));
        QApplication::processEvents();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["run_s"] = run / n;
    state.counters["back_over_reset_ms"] = reset / n * 1000;
    state.counters["back_one_instruction_ms"] = instruction / n * 1000;
    state.counters["worst_back_ms"] = worst * 1000;
    state.counters["run_back_to_start_ms"] = toStart / n * 1000;
}
BENCHMARK(BM_StepBackAfterLongRun)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// pelmora-run on the long program, a whole process from start to exit,
// against a click on Run in the window, in pairs. runner_vs_window above 1
// means the runner is faster: the median over the pairs of the window's
// time divided by the runner's, by the clock (wall) and by the processor
// time each used (cpu), which a busy machine disturbs less.
double CpuSecondsOfChildren() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

double CpuSecondsOfThisThread() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_RunnerVsWindow(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.asm"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(LongProgram) < 0) {
        state.SkipWithError("cannot write the program");
        return;
    }
    file.close();
    Bench bench(LongProgram);
    if (!bench.Assembled) {
        state.SkipWithError("the program did not assemble");
        return;
    }
    Clock::duration runnerTime{}, windowTime{};
    std::vector<double> wall, cpu;
    for (auto _ : state) {
        QProcess runner;
        const double runnerCpu = CpuSecondsOfChildren();
        const auto start = Clock::now();
        runner.start(QStringLiteral(PELMORA_RUN_PROGRAM),
                     {QStringLiteral("--max-steps"), QStringLiteral("2000000000"), path});
        const bool ended = runner.waitForFinished(60'000);
        const auto ran = Clock::now() - start;
        const double ranCpu = CpuSecondsOfChildren() - runnerCpu;
        if (!ended || runner.exitCode() != 0) {
            state.SkipWithError("pelmora-run failed");
            return;
        }
        const double windowCpu = CpuSecondsOfThisThread();
        const auto clickStart = Clock::now();
        bench.Window->RunCode();
        const auto clicked = Clock::now() - clickStart;
        const double clickedCpu = CpuSecondsOfThisThread() - windowCpu;
        QApplication::processEvents();
        runnerTime += ran;
        windowTime += clicked;
        wall.push_back(Seconds(clicked) / Seconds(ran));
        cpu.push_back(clickedCpu / ranCpu);
        state.SetIterationTime(Seconds(ran));
    }
    state.counters["runner_s"] = Seconds(runnerTime) / static_cast<double>(state.iterations());
    state.counters["window_s"] = Seconds(windowTime) / static_cast<double>(state.iterations());
    state.counters["runner_vs_window"] = Median(wall);
    state.counters["runner_vs_window_cpu"] = Median(cpu);
}
BENCHMARK(BM_RunnerVsWindow)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

#ifdef PELMORA_BENCH_X11
// A connection of its own to the X server: the mouse through the XTest
// extension (found at run time, as only its library may be installed) and
// the screen's pixels.
class XServer {
public:
    using Pixels = std::vector<unsigned long>;

    XServer() : Connection(XOpenDisplay(nullptr)), XTest(dlopen("libXtst.so.6", RTLD_NOW)) {
        if (XTest != nullptr) {
            Motion = reinterpret_cast<MotionFn>(dlsym(XTest, "XTestFakeMotionEvent"));
            Button = reinterpret_cast<ButtonFn>(dlsym(XTest, "XTestFakeButtonEvent"));
        }
    }
    ~XServer() {
        if (Connection != nullptr)
            XCloseDisplay(Connection);
        if (XTest != nullptr)
            dlclose(XTest);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Usable() const { return Connection != nullptr && Motion != nullptr && Button != nullptr; }

    void Press(QPoint at) const {
        Motion(Connection, -1, at.x(), at.y(), 0);
        Button(Connection, 1, True, 0);
        XFlush(Connection);
    }
    void Release() const {
        Button(Connection, 1, False, 0);
        XFlush(Connection);
    }
    Pixels Read(QRect r) const {
        Pixels pixels;
        XImage* image = XGetImage(Connection, DefaultRootWindow(Connection), r.x(), r.y(),
                                  static_cast<unsigned>(r.width()),
                                  static_cast<unsigned>(r.height()), AllPlanes, ZPixmap);
        if (image == nullptr)
            return pixels;
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x)
                pixels.push_back(XGetPixel(image, x, y));
        XDestroyImage(image);
        return pixels;
    }

private:
    using MotionFn = int (*)(Display*, int, int, int, unsigned long);
    using ButtonFn = int (*)(Display*, unsigned, int, unsigned long);
    Display* Connection;
    void* XTest;
    MotionFn Motion = nullptr;
    ButtonFn Button = nullptr;
};
#endif

// Stop pressed while an endless loop runs at full speed: from the moment
// the mouse button is released over Stop until the window has painted the
// run's buttons enabled again, the end-of-run refresh included. The release
// is due 15 ms into the run; like a real one it is read at the loop's next
// event processing. Iterations: 30; worst_ms is the worst of them, and the
// means of its three parts are given: the release read (click_ms), the end
// of the run up to the return to the event loop (end_ms), the paint
// (paint_ms).
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* window, QWidget* button) : Window(window), Button(button) {
        Window->installEventFilter(this);
    }
    bool Painted = false;
    Clock::time_point PaintedAt;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != Window || event->type() != QEvent::UpdateRequest || Painted ||
            !Button->isEnabled())
            return false;
        // The window paints and flushes in its own handling of the event.
        static_cast<QObject*>(Window)->event(event);
        Painted = true;
        PaintedAt = Clock::now();
        return true;
    }

private:
    QWidget* Window;
    QWidget* Button;
};

void BM_StopToUsableButtons(benchmark::State& state) {
    Bench bench(EndlessProgram);
    if (!bench.Assembled) {
        state.SkipWithError("the program did not assemble");
        return;
    }
    MainWindow& w = *bench.Window;
    CommandButton* halt = Control<CommandButton>(w, "cmdHalt");
    PaintWatch watch(&w, Control<CommandButton>(w, "cmdRun"));
    Clock::time_point clicked, returned;
    QObject::connect(halt, &QPushButton::clicked, &w, [&] { clicked = Clock::now(); });
    std::vector<double> latencies;
    double click = 0, end = 0, paint = 0;
    for (auto _ : state) {
        constexpr auto delay = std::chrono::milliseconds(15);
        const auto due = Clock::now() + delay;
        QTimer::singleShot(delay, Qt::PreciseTimer, &w,
                           [halt] { QTest::mouseClick(halt, Qt::LeftButton); });
        watch.Painted = false;
        w.RunCode();
        returned = Clock::now();
        // Back in the event loop, as the handler returns to it.
        QElapsedTimer guard;
        guard.start();
        while (!watch.Painted && guard.elapsed() < 1000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (!watch.Painted) {
            state.SkipWithError("the buttons were never painted");
            return;
        }
        latencies.push_back(Seconds(watch.PaintedAt - due));
        click += Seconds(clicked - due);
        end += Seconds(returned - clicked);
        paint += Seconds(watch.PaintedAt - returned);
        state.SetIterationTime(std::max(latencies.back(), 0.0));
    }
    if (!bench.Tk.Messages.isEmpty()) {
        state.SkipWithError("the endless loop ended by itself");
        return;
    }
    const double n = static_cast<double>(latencies.size());
    std::sort(latencies.begin(), latencies.end());
    state.counters["median_ms"] = latencies[latencies.size() / 2] * 1000;
    state.counters["worst_ms"] = latencies.back() * 1000;
    state.counters["click_ms"] = click / n * 1000;
    state.counters["end_ms"] = end / n * 1000;
    state.counters["paint_ms"] = paint / n * 1000;
}
BENCHMARK(BM_StopToUsableButtons)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

#ifdef PELMORA_BENCH_X11
// The same from outside the program, on an X display (QT_QPA_PLATFORM=xcb):
// a second thread with a connection of its own presses the real mouse over
// Stop through the X server (XTest), releases it, and reads the Run
// button's pixels back from the server until they change, as a camera on
// the screen would see the button come back. The release is due 15 ms
// after the press, the press 15 ms into the run. Iterations: 30.
void BM_StopFromOutside(benchmark::State& state) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        state.SkipWithError("needs an X display: QT_QPA_PLATFORM=xcb");
        return;
    }
    const XServer x;
    if (!x.Usable()) {
        state.SkipWithError("cannot reach the X server or its XTest extension");
        return;
    }
    Bench bench(EndlessProgram);
    if (!bench.Assembled) {
        state.SkipWithError("the program did not assemble");
        return;
    }
    MainWindow& w = *bench.Window;
    w.raise();
    w.activateWindow();
    if (!QTest::qWaitForWindowExposed(&w)) {
        state.SkipWithError("the window is not on the screen");
        return;
    }
    const CommandButton* halt = Control<CommandButton>(w, "cmdHalt");
    const CommandButton* runButton = Control<CommandButton>(w, "cmdRun");
    const QPoint stop = halt->mapToGlobal(halt->rect().center());
    const QRect run(runButton->mapToGlobal(QPoint(0, 0)), runButton->size());

    std::vector<double> latencies;
    for (auto _ : state) {
        std::atomic<bool> seen{false};
        double latency = -1;
        std::thread camera([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
            x.Press(stop);
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
            const XServer::Pixels before = x.Read(run);
            const auto released = Clock::now();
            x.Release();
            while (Seconds(Clock::now() - released) < 1.0) {
                if (x.Read(run) != before) {
                    latency = Seconds(Clock::now() - released);
                    break;
                }
            }
            seen = true;
        });
        w.RunCode();
        while (!seen)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        camera.join();
        if (latency < 0) {
            state.SkipWithError("the Run button never came back");
            return;
        }
        latencies.push_back(latency);
        state.SetIterationTime(latency);
    }
    if (!bench.Tk.Messages.isEmpty()) {
        state.SkipWithError("the endless loop ended by itself");
        return;
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["median_ms"] = latencies[latencies.size() / 2] * 1000;
    state.counters["worst_ms"] = latencies.back() * 1000;
}
BENCHMARK(BM_StopFromOutside)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
#endif

} // namespace
