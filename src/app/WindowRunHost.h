// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "control/ExecutionControl.h"
#include "control/Pacer.h"
#include "control/StopChanges.h"
#include "ui/ScreenReaderQuestions.h"

#include <QElapsedTimer>
#include <cstdint>
#include <optional>

namespace pelmora {

class RunScreen;
class Toolkit;
class WindowCommands;

// The main window as the host of the run loops (its screen and its
// commands). Full-speed Run asks it for
// events every so many instructions; handing them to Qt costs far more than
// an instruction, so it does that only when a few milliseconds have passed,
// and picks the count so that the clock is read about once a millisecond.
// Stop, edits and Exit thus arrive within a few milliseconds while the loop
// keeps close to the executor's own speed.
class WindowRunHost {
public:
    // How often the clock is read during Run, and how often events are handed to Qt.
    static constexpr std::int64_t CheckEveryNs = 1'000'000;
    static constexpr std::int64_t EventsEveryNs = 2'000'000;
    // The status bar's T-state count follows Run this often (Slow Run: at
    // every instruction).
    static constexpr std::int64_t StatusEveryNs = 250'000'000;
    static constexpr std::int64_t MaxInterval = std::int64_t{1} << 22;

    WindowRunHost(RunScreen& screen, WindowCommands& commands, Toolkit& toolkit,
                  MachineState& machine);

    // Around a Run or a Slow Run: the clocks and the status bar.
    void BeginRun();
    void EndRun();

    std::int64_t PollEvents();
    void ProcessEvents();
    void DisplayRegs();
    void RefreshRAMDisplay();
    void ShowTimingReport(const TimingReport& report);
    // The report of the last run that ended by itself, for the printed
    // listing; forgotten when another program is assembled.
    const std::optional<TimingReport>& LastTimingReport() const { return LastReport; }
    void ForgetTimingReport() { LastReport.reset(); }
    void ClearSelection();
    void EnterPhase(RunPhase phase);
    void GotoLine(int line);
    // Paced runs (CPU > Clock): the run's clock, and a wait that keeps
    // handing events to Qt; the status bar then tells the simulated and the
    // real time of the run.
    std::int64_t NowNs() const { return Clock.nsecsElapsed(); }
    void WaitFor(std::int64_t ns);
    void SetPacer(const Pacer* pacer) { Pace = pacer; }
    // The longest sleep of a wait: Stop and the window's events come between.
    static constexpr std::int64_t WaitSliceNs = 5'000'000;
    // Each stop, before its refresh: what it changed is shown until the next.
    void MarkStop() { Changed.Stop(Machine); }
    StopChanges& Changes() { return Changed; }

private:
    // statusNow: show the T-state count whatever the time since the last.
    void HandEventsToQt(std::int64_t now, bool statusNow);
    void ShowPendingPhase();
    void ShowPhase(RunPhase phase);

    RunScreen& Screen;
    WindowCommands& Commands;
    Toolkit& Tk;
    MachineState& Machine;
    StopChanges Changed;
    QElapsedTimer Clock;
    ScreenReaderQuestions Questions;
    std::int64_t Instructions = 1024;
    std::int64_t LastCheck = 0;
    std::int64_t LastEvents = 0;
    std::int64_t LastStatus = 0;
    bool StatusShown = false;
    const Pacer* Pace = nullptr;
    bool Paced = false;                   // this run has waited for the clock
    bool InRun = false;                   // between BeginRun and EndRun: Clock times the run
    std::optional<RunPhase> PendingPhase; // a run's phase not shown yet
    std::optional<TimingReport> LastReport;
};

} // namespace pelmora
