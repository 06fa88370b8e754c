// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunFixture.h"
#include "ui/ElidedLabel.h"

#include <QAction>
#include <QSettings>

namespace pelmora::testing {
namespace {

using ClockWindowTest = RunTest;

// An endless loop of 17 T-states a round: MVI A,01 (7), JMP LOOP (10).
const std::string Loop = "LOOP: \r\nMVI A,01\r\nJMP LOOP";

// CPU > Clock at 10 Hz: the status bar tells both times, Stop ends the run
// in the middle of a wait, and the choice is remembered.
TEST_F(ClockWindowTest, APacedRunShowsItsTimesAndStopsAtOnce) {
    MainWindow& w = Assembled(Loop);
    EXPECT_TRUE(Control<QAction>(w, "mnuClockFull")->isChecked());
    Control<QAction>(w, "mnuClock10Hz")->trigger();
    EXPECT_TRUE(Control<QAction>(w, "mnuClock10Hz")->isChecked());
    EXPECT_FALSE(Control<QAction>(w, "mnuClockFull")->isChecked());

    QString status;
    int calls = 0;
    Tk.OnProcessEvents = [&] {
        const QString text = Control<ElidedLabel>(w, "lblRunStatus")->text();
        if (text.startsWith(QStringLiteral("Running at 10 Hz: ")) || ++calls > 400) {
            status = text;
            PressStop(w);
        }
    };
    Control<CommandButton>(w, "cmdRun")->click();
    Tk.OnProcessEvents = nullptr;
    EXPECT_TRUE(status.startsWith(QStringLiteral("Running at 10 Hz: 7 T-states, simulated 0")))
        << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral(", real 0"))) << status.toStdString();
    // At 10 Hz the JMP after the MVI would take a second: Stop came first.
    EXPECT_EQ(Machine().TStates, 7);
    EXPECT_EQ(QSettings(QStringLiteral("Pelmora"), QStringLiteral("Pelmora"))
                  .value(QStringLiteral("Clock/Hz"))
                  .toLongLong(),
              10);

    Window.reset();
    Sim = std::make_unique<Simulator>();
    MainWindow& again = Assembled(Loop);
    EXPECT_TRUE(Control<QAction>(again, "mnuClock10Hz")->isChecked());
    // Full speed again: Run as ever, a poll's worth of rounds before Stop.
    Control<QAction>(again, "mnuClockFull")->trigger();
    Tk.OnProcessEvents = [&] { PressStop(again); };
    Control<CommandButton>(again, "cmdRun")->click();
    Tk.OnProcessEvents = nullptr;
    EXPECT_GT(Machine().TStates, 1000);
}

} // namespace
} // namespace pelmora::testing
