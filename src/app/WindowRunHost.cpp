// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowRunHost.h"

#include "app/MainWindow.h"
#include "ui/AnnouncementThrottle.h"
#include "ui/Toolkit.h"

#include <QAccessible>
#include <QLocale>
#include <algorithm>

namespace pelmora {

WindowRunHost::WindowRunHost(MainWindow& window, Toolkit& toolkit, MachineState& machine)
    : Window(window), Tk(toolkit), Machine(machine) {
    Clock.start();
}

void WindowRunHost::BeginRun() {
    Clock.restart();
    LastCheck = LastEvents = 0;
    StatusShown = false;
    if (QAccessible::isActive())
        Questions.Listen();
}

void WindowRunHost::EndRun() {
    Questions.StopListening();
    if (StatusShown)
        Window.ClearRunStatus();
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

void WindowRunHost::ShowPendingButtons() {
    if (RunningPending) {
        RunningPending = false;
        Window.ApplyButtons(ButtonsRunning);
    }
}

void WindowRunHost::HandEventsToQt(std::int64_t now, bool statusNow) {
    ShowPendingButtons();
    // The status only shows once events are processed; a run that ends
    // before that never needed it.
    if (statusNow || !StatusShown || now - LastStatus >= StatusEveryNs) {
        Window.ShowRunStatus(Machine.TStates);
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

void WindowRunHost::DisplayRegs() {
    Window.DisplayRegs();
}

void WindowRunHost::RefreshRAMDisplay() {
    Window.RefreshRAMDisplay();
}

void WindowRunHost::ShowTimingReport(const TimingReport& report) {
    // The report comes while the run's buttons are still off.
    ShowPendingButtons();
    const std::string separator = QLocale().decimalPoint().toStdString();
    Tk.MessageBox(QString::fromStdString(report.Text(separator)), MsgButtons::Ok,
                  MsgIcon::Information);
}

void WindowRunHost::ClearSelection() {
    Window.ClearSelection();
}

void WindowRunHost::SetButtons(const RunButtons& buttons) {
    // Nobody can see or press a button before events are handed to Qt (or
    // the report is shown), so the running state waits for that: a short run
    // that Stop ends never switches the buttons and menu items off and on.
    if (buttons == ButtonsRunning) {
        RunningPending = true;
        return;
    }
    RunningPending = false;
    Window.ApplyButtons(buttons);
}

void WindowRunHost::GotoLine(int line) {
    Window.Announcements().Refresh(
        [this, line] { Window.GotoLine(static_cast<std::int16_t>(line)); });
}

} // namespace pelmora
