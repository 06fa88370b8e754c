// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowRunHost.h"

#include "app/RunScreen.h"
#include "app/WindowCommands.h"
#include "control/RunTimeNote.h"
#include "ui/AnnouncementThrottle.h"
#include "ui/Toolkit.h"

#include <QAccessible>
#include <QLocale>
#include <algorithm>
#include <thread>

namespace pelmora {

WindowRunHost::WindowRunHost(RunScreen& screen, WindowCommands& commands, Toolkit& toolkit,
                             MachineState& machine)
    : Screen(screen), Commands(commands), Tk(toolkit), Machine(machine) {
    Clock.start();
}

void WindowRunHost::BeginRun() {
    InRun = true;
    Clock.restart();
    LastCheck = LastEvents = 0;
    StatusShown = false;
    Paced = false;
    if (QAccessible::isActive())
        Questions.Listen();
}

void WindowRunHost::EndRun() {
    InRun = false;
    Questions.StopListening();
    if (StatusShown)
        Screen.ClearRunStatus();
}

std::int64_t WindowRunHost::PollEvents() {
    const std::int64_t now = Clock.nsecsElapsed();
    const std::int64_t since = now - LastCheck;
    // Scale the count towards one check a millisecond, but never by more
    // than four at a time: one slow stretch (a page fault, the machine
    // busy elsewhere) must not swing it wildly.
    if (since <= 0) {
        Instructions = std::min(Instructions * 4, MaxInterval);
    } else {
        const double scale =
            std::clamp(static_cast<double>(CheckEveryNs) / static_cast<double>(since), 0.25, 4.0);
        Instructions =
            std::clamp(static_cast<std::int64_t>(static_cast<double>(Instructions) * scale),
                       std::int64_t{1}, MaxInterval);
    }
    if (now - LastEvents >= EventsEveryNs) {
        HandEventsToQt(now, false);
    } else {
        LastCheck = now;
    }
    return Instructions;
}

void WindowRunHost::ShowPendingPhase() {
    if (PendingPhase) {
        ShowPhase(*PendingPhase);
        PendingPhase.reset();
    }
}

void WindowRunHost::ShowPhase(RunPhase phase) {
    Commands.Update([phase](WindowState& s) {
        s.Phase = phase;
        // However the run ended, its program may run again.
        if (phase == RunPhase::Idle)
            s.ProgramReady = true;
    });
}

void WindowRunHost::HandEventsToQt(std::int64_t now, bool statusNow) {
    ShowPendingPhase();
    // The status only shows once events are processed; a run that ends
    // before that never needed it.
    if (statusNow || !StatusShown || now - LastStatus >= StatusEveryNs) {
        if (Paced && Pace != nullptr) {
            const std::string separator = QLocale().decimalPoint().toStdString();
            Screen.ShowStatus(QString::fromStdString(
                PacedRunStatus(*Pace, Machine.TStates, Clock.nsecsElapsed(), separator)));
        } else {
            Screen.ShowRunStatus(Machine.TStates);
        }
        LastStatus = now;
        StatusShown = true;
    }
    Tk.ProcessEvents();
    // The time the handlers took is not the loop's: count from their end.
    LastEvents = LastCheck = Clock.nsecsElapsed();
}

void WindowRunHost::ProcessEvents() {
    // Slow Run has just refreshed the panel: whatever Qt paints now, the
    // status bar shows the panel's T-state count.
    HandEventsToQt(Clock.nsecsElapsed(), true);
    // A screen reader asking about what this step told it has its answers
    // before the next instruction.
    Questions.Answer();
}

void WindowRunHost::WaitFor(std::int64_t ns) {
    if (!Paced) {
        // The status bar tells the clock from the first wait on.
        Paced = true;
        StatusShown = false;
    }
    std::this_thread::sleep_for(std::chrono::nanoseconds(std::min(ns, WaitSliceNs)));
    const std::int64_t now = Clock.nsecsElapsed();
    if (now - LastEvents >= EventsEveryNs)
        HandEventsToQt(now, false);
}

void WindowRunHost::DisplayRegs() {
    Screen.DisplayRegs();
}

void WindowRunHost::RefreshRAMDisplay() {
    Screen.RefreshRAMDisplay();
}

void WindowRunHost::ShowTimingReport(const TimingReport& report) {
    LastReport = report;
    // The report comes while the run's buttons are still off.
    ShowPendingPhase();
    const std::string separator = QLocale().decimalPoint().toStdString();
    // A long run (an interrupt lab's minutes of button presses) is told in
    // seconds too; the line stays after the run.
    if (InRun) {
        if (const std::string note = RunTimeNote(report, Clock.nsecsElapsed(), separator);
            !note.empty()) {
            Screen.ShowStatus(QString::fromStdString(note));
            StatusShown = false;
        }
    }
    Tk.MessageBox(QString::fromStdString(report.Text(separator)), MsgButtons::Ok,
                  MsgIcon::Information);
}

void WindowRunHost::ClearSelection() {
    Screen.ClearSelection();
}

void WindowRunHost::EnterPhase(RunPhase phase) {
    // Nobody can see or press a button before events are handed to Qt (or
    // the report is shown), so a run's phase waits for that: a short run
    // that Stop ends never switches the commands off and on.
    if (phase != RunPhase::Idle) {
        PendingPhase = phase;
        return;
    }
    PendingPhase.reset();
    ShowPhase(RunPhase::Idle);
}

void WindowRunHost::GotoLine(int line) {
    Screen.FollowLine(line);
}

} // namespace pelmora
