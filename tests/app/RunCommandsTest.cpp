// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunFixture.h"
#include "panel/RegisterPanel.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QThread>
#include <utility>
#include <vector>

namespace pelmora::testing {
namespace {

// MVI A,05 (7) / ADD A (4) / HLT (5): lines start at 0, 10 and 17.
const std::string Halting = "MVI A,05\r\nADD A\r\nHLT";
// MVI A,01 (7) / INR A (4), then off the end of the code.
const std::string NoHalt = "MVI A,01\r\nINR A";
// INR A at 8000h (line 2), JMP LOOP at 8001h (line 3), for ever.
const std::string Endless = "LOOP: \r\nINR A\r\nJMP LOOP";

using RunCommandsTest = RunTest;

TEST_F(RunCommandsTest, RunToHltReportsAndResets) {
    MainWindow& w = Assembled(Halting);
    RunButtons duringReport;
    std::uint16_t pcAtReport = 0;
    // The hook runs while the report is being shown, the one moment when the state between the end
    // of the run and the reset can be seen.
    Tk.OnMessageBox = [&] {
        duringReport = Buttons(w);
        pcAtReport = Machine().PC;
    };
    Control<CommandButton>(w, "cmdRun")->click();
    // The report comes before the reset and before the buttons come back.
    EXPECT_EQ(duringReport, ButtonsRunning);
    EXPECT_NE(pcAtReport, 0x8000);

    ASSERT_EQ(Tk.Messages.size(), 1);
    // 7 + 4 + 5 = 16 T-states, and at Run's factor of 0.325 microseconds each that makes 5.2.
    EXPECT_EQ(Tk.Messages[0].Text, Report("5.2", 16));
    EXPECT_EQ(Tk.Messages[0].Icon, MsgIcon::Information);
    EXPECT_EQ(Tk.Messages[0].Title, QStringLiteral("Pelmora"));
    // The reset puts back PC, SP, the T-state count and the halt, but leaves the registers: A
    // keeps 05 + 05 = 0A.
    EXPECT_EQ(Machine().PC, 0x8000);
    EXPECT_EQ(Machine().SP, 0xFFF0);
    EXPECT_EQ(Machine().TStates, 0);
    EXPECT_FALSE(Machine().Halted);
    EXPECT_EQ(Machine().A, 0x0A);
    EXPECT_EQ(Control<QLineEdit>(w, "txtA")->text(), QStringLiteral("0A"));
    EXPECT_EQ(Control<QLineEdit>(w, "txtPC")->text(), QStringLiteral("8000"));
    EXPECT_EQ(Control<SourceEditor>(w, "txtCode")->SelLength(), 0);
    EXPECT_EQ(Buttons(w), ButtonsReady);
    EXPECT_TRUE(Control<QLabel>(w, "lblRunStatus")->text().isEmpty());
}

TEST_F(RunCommandsTest, RunOffTheEndOfTheCodeReports) {
    MainWindow& w = Assembled(NoHalt);
    QTest::keyClick(&w, Qt::Key_F5);
    ASSERT_EQ(Tk.Messages.size(), 1);
    // 7 + 4 = 11 T-states, and 11 x 0.325 = 3.575. No HLT is counted, as the code has none.
    EXPECT_EQ(Tk.LastMessage(), Report("3.575", 11));
    EXPECT_EQ(Machine().A, 0x02);
    EXPECT_EQ(Machine().PC, 0x8000);
}

TEST_F(RunCommandsTest, ReportUsesTheLocaleDecimalSeparator) {
    // A default QLocale is a copy of the current default, kept here to be put back.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    MainWindow& w = Assembled(Halting);
    Control<CommandButton>(w, "cmdRun")->click();
    // The default locale belongs to the whole process, so it is put back as soon as the report has
    // been made; later tests would otherwise see decimal commas.
    QLocale::setDefault(before);
    EXPECT_EQ(Tk.LastMessage(), Report("5,2", 16));
}

// A run that takes over a second of real time (here the first hand-over of
// events takes it) adds the 8085's time and the real time in seconds to the
// status bar; the report itself stays as it is.
TEST_F(RunCommandsTest, ARunOverASecondTellsItsTimesInSeconds) {
    // 32 x 65536 passes of a 24-T-state loop: long enough to hand events on.
    MainWindow& w = Assembled("MVI C,20\r\nOUTER: LXI H,0000\r\nINNER: DCX H\r\nMOV A,H\r\n"
                              "ORA L\r\nJNZ INNER\r\nDCR C\r\nJNZ OUTER\r\nHLT");
    bool slept = false;
    Tk.OnProcessEvents = [&] {
        // exchange gives the old value, so only the first hand-over sleeps and the later ones cost
        // nothing.
        if (!std::exchange(slept, true))
            QThread::msleep(1100);
    };
    QString whileReported;
    Tk.OnMessageBox = [&] { whileReported = Control<QLabel>(w, "lblRunStatus")->text(); };
    Control<CommandButton>(w, "cmdRun")->click();
    // Without a hand-over there would have been no delay, and the checks below would say nothing
    // about a slow run.
    ASSERT_TRUE(slept) << "the run never handed events on";
    ASSERT_EQ(Tk.Messages.size(), 1);
    EXPECT_TRUE(Tk.LastMessage().startsWith(QStringLiteral("End of code encountered.")));
    const QString status = Control<QLabel>(w, "lblRunStatus")->text();
    const QRegularExpression note(
        QStringLiteral("^([0-9]+\\.[0-9]) s of 8085 time in ([0-9]+\\.[0-9]) s$"));
    const QRegularExpressionMatch match = note.match(status);
    ASSERT_TRUE(match.hasMatch()) << status.toStdString();
    // The second group is the real time. The sleep alone takes 1.1 s, so the figure cannot be
    // lower, however fast the machine is.
    EXPECT_GE(match.captured(2).toDouble(), 1.1);
    // The times are already in the status bar when the report opens, and they stay there after it,
    // while a short run leaves the status bar empty.
    EXPECT_EQ(whileReported, status);
}

TEST_F(RunCommandsTest, StopEndsAnEndlessLoopWithoutReportAndRunContinues) {
    MainWindow& w = Assembled(Endless);
    RunButtons during;
    QString status;
    // The buttons and the status are taken before Stop is pressed, so they show the run and not
    // its end.
    Tk.OnProcessEvents = [&] {
        during = Buttons(w);
        status = Control<QLabel>(w, "lblRunStatus")->text();
        PressStop(w);
    };
    Control<CommandButton>(w, "cmdRun")->click();

    EXPECT_TRUE(Tk.Messages.isEmpty());
    // Stop takes effect at the hand-over in which it was pressed; a second one would mean that the
    // loop had gone on.
    EXPECT_EQ(Tk.ProcessEventsCalls, 1);
    EXPECT_EQ(during, ButtonsRunning);
    EXPECT_TRUE(status.startsWith(QStringLiteral("Running: "))) << status.toStdString();
    EXPECT_EQ(Buttons(w), ButtonsReady);
    EXPECT_TRUE(Control<QLabel>(w, "lblRunStatus")->text().isEmpty());
    const std::int64_t stoppedAt = Machine().TStates;
    EXPECT_GT(stoppedAt, 0);
    // A run stops between instructions, but how many it does before a hand-over is not fixed here.
    // Either address of the loop is therefore right.
    EXPECT_TRUE(Machine().PC == 0x8000 || Machine().PC == 0x8001);
    EXPECT_EQ(Control<QLineEdit>(w, "txtTstates")->text(), QString::number(stoppedAt));

    // The hook is still in place and presses Stop again, so this run ends too. The count goes on
    // from the old value because a stop does not reset.
    Control<CommandButton>(w, "cmdRun")->click(); // goes on from where it stopped
    EXPECT_TRUE(Tk.Messages.isEmpty());
    EXPECT_GT(Machine().TStates, stoppedAt);

    // The value of A depends on how many passes were made, so it is read here and not written into
    // the test.
    const std::uint8_t a = Machine().A;
    Control<CommandButton>(w, "cmdReset")->click();
    EXPECT_EQ(Machine().PC, 0x8000);
    EXPECT_EQ(Machine().SP, 0xFFF0);
    EXPECT_EQ(Machine().TStates, 0);
    EXPECT_EQ(Machine().A, a); // Reset leaves the registers
    EXPECT_EQ(Control<QLineEdit>(w, "txtTstates")->text(), QStringLiteral("0"));
}

TEST_F(RunCommandsTest, AnEditDuringARunLeavesStopOn) {
    MainWindow& w = Assembled(Endless);
    int calls = 0;
    RunButtons afterEdit;
    Tk.OnProcessEvents = [&] {
        // The edit comes at the first hand-over and Stop only at the second, so the run has to
        // survive the edit. Two calls in all show that it did.
        if (++calls == 1) {
            Control<SourceEditor>(w, "txtCode")->ReplaceSelection(QStringLiteral("; note"));
            afterEdit = Buttons(w);
        } else {
            PressStop(w);
        }
    };
    Control<CommandButton>(w, "cmdRun")->click();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(afterEdit, ButtonsRunning);
    EXPECT_EQ(Buttons(w), ButtonsReady); // the end of a run enables them all
}

TEST_F(RunCommandsTest, SlowRunFollowsEachInstructionAndEndsOnTheHlt) {
    MainWindow& w = Assembled(Halting);
    std::vector<int> highlighted;
    QStringList shownPC;
    RunButtons during;
    // Slow Run hands events on after each instruction, so the hook sees each stage once: the next
    // line highlighted and the PC already moved on.
    Tk.OnProcessEvents = [&] {
        highlighted.push_back(Control<SourceEditor>(w, "txtCode")->SelStart());
        shownPC << Control<QLineEdit>(w, "txtPC")->text();
        during = Buttons(w);
    };
    QTest::keyClick(&w, Qt::Key_F3);

    // Three instructions give three entries. After MVI the next line is ADD at 10, after ADD it is
    // HLT at 17, and the HLT stays on its own line and at its own address, hence the repeated last
    // values.
    EXPECT_EQ(highlighted, (std::vector<int>{10, 17, 17}));
    EXPECT_EQ(shownPC, (QStringList{"8002", "8003", "8003"}));
    EXPECT_EQ(during, ButtonsRunning);
    EXPECT_TRUE(Tk.Messages.isEmpty());
    EXPECT_EQ(Control<SourceEditor>(w, "txtCode")->SelLength(), 0);
    // Slow Run clears the halt but keeps the PC on the HLT and the count at 16. That is why the
    // Run below can execute the HLT once more.
    EXPECT_FALSE(Machine().Halted);
    EXPECT_EQ(Machine().PC, 0x8003);
    EXPECT_EQ(Machine().TStates, 16);
    EXPECT_EQ(Buttons(w), ButtonsReady);

    // Run executes the HLT again and reports the whole count.
    Tk.OnProcessEvents = nullptr;
    Control<CommandButton>(w, "cmdRun")->click();
    // The 16 T-states from Slow Run and 5 for the second HLT make 21, and 21 x 0.325 = 6.825.
    EXPECT_EQ(Tk.LastMessage(), Report("6.825", 21));
    EXPECT_EQ(Machine().PC, 0x8000);
}

// Whenever Qt paints during Slow Run, the status bar and the register panel
// show the same T-state count.
TEST_F(RunCommandsTest, SlowRunStatusBarShowsThePanelsCountAtEveryPaint) {
    // MVI C,30 / DCR C / JNZ back: 97 instructions, some 600 T-states.
    MainWindow& w = Assembled("MVI C,30\r\nLOOP: DCR C\r\nJNZ LOOP\r\nHLT");
    struct PaintCheck : QObject {
        MainWindow* W = nullptr;
        QStringList Mismatches;
        int Paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            // The filter sits on both widgets, so a paint of either one compares the two. An empty
            // status means that no run is on and there is nothing to compare.
            if (event->type() == QEvent::Paint &&
                !Control<QLabel>(*W, "lblRunStatus")->text().isEmpty()) {
                ++Paints;
                const QString status = Control<QLabel>(*W, "lblRunStatus")->text();
                const QString panel = Control<QLineEdit>(*W, "txtTstates")->text();
                if (status != QStringLiteral("Running: %1 T-states").arg(panel))
                    Mismatches << status + " / " + panel;
            }
            // False passes the event on; true would keep the widget from being painted.
            return false;
        }
    } check;
    check.W = &w;
    Control<QLabel>(w, "lblRunStatus")->installEventFilter(&check);
    Control<QLineEdit>(w, "txtTstates")->installEventFilter(&check);
    // The hook has to process real Qt events here, otherwise nothing would be painted during the
    // run.
    Tk.OnProcessEvents = [] { QApplication::processEvents(); };
    Control<CommandButton>(w, "cmdSlowRun")->click();

    EXPECT_EQ(Machine().Memory[Machine().PC], 0x76);
    // 30 is hex, so the loop makes 48 passes: 1 MVI, 48 DCR and 48 JNZ are the 97 instructions.
    // The lower limit keeps the test from passing just because hardly anything was painted.
    EXPECT_GT(check.Paints, 90);
    EXPECT_TRUE(check.Mismatches.isEmpty()) << check.Mismatches.join('\n').toStdString();
}

TEST_F(RunCommandsTest, StopDuringSlowRunKeepsTheNextLineHighlighted) {
    MainWindow& w = Assembled(Endless);
    int calls = 0;
    Tk.OnProcessEvents = [&] {
        // The third hand-over follows INR, JMP and INR, so the JMP is next. The true presses the
        // menu item in place of the button.
        if (++calls == 3)
            PressStop(w, true);
    };
    Control<CommandButton>(w, "cmdSlowRun")->click();

    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(Machine().Halted);
    EXPECT_TRUE(Tk.Messages.isEmpty());
    EXPECT_EQ(Machine().PC, 0x8001); // INR, JMP, INR
    EXPECT_EQ(Control<SourceEditor>(w, "txtCode")->SelText(), "JMP LOOP");
    // The second INR is the last one counted; the highlighted JMP has not been executed.
    EXPECT_EQ(Machine().TStates, 4 + 10 + 4);
    EXPECT_EQ(Buttons(w), ButtonsReady);
}

TEST_F(RunCommandsTest, SingleStepThroughHltThenReportWithItsOwnFactor) {
    MainWindow& w = Assembled(Halting);
    QTest::keyClick(&w, Qt::Key_F8);
    // "MVI A,05" and its CR LF take up 10 characters, so the next line starts at 10, and "ADD A"
    // is 5 long.
    EXPECT_EQ(Control<SourceEditor>(w, "txtCode")->SelStart(), 10);
    EXPECT_EQ(Control<SourceEditor>(w, "txtCode")->SelLength(), 5);
    EXPECT_EQ(Control<QLineEdit>(w, "txtPC")->text(), QStringLiteral("8002"));
    Control<CommandButton>(w, "cmdSingleStep")->click();
    Control<CommandButton>(w, "cmdSingleStep")->click(); // the HLT: its line stays highlighted
    // Unlike Slow Run, a single step leaves the machine halted, and the report waits for the next
    // step.
    EXPECT_TRUE(Machine().Halted);
    EXPECT_EQ(Control<SourceEditor>(w, "txtCode")->SelText(), "HLT");
    EXPECT_TRUE(Tk.Messages.isEmpty());
    EXPECT_EQ(Buttons(w), ReadyButtons);

    Control<CommandButton>(w, "cmdSingleStep")->click();
    ASSERT_EQ(Tk.Messages.size(), 1);
    // Single Step counts 0.33 microseconds for a T-state where Run counts 0.325: 16 x 0.33 = 5.28.
    // The count is still 16, so the step that reports does not execute the HLT again.
    EXPECT_EQ(Tk.LastMessage(), Report("5.28", 16));
    EXPECT_EQ(Machine().PC, 0x8000);
    EXPECT_EQ(Machine().TStates, 0);
    EXPECT_FALSE(Machine().Halted);
    EXPECT_EQ(Control<SourceEditor>(w, "txtCode")->SelLength(), 0);
    EXPECT_EQ(Buttons(w), ReadyButtons);
}

TEST_F(RunCommandsTest, RunWhileHaltedExecutesNothingAndReports) {
    MainWindow& w = Assembled(Halting);
    for (int i = 0; i < 3; ++i)
        Control<CommandButton>(w, "cmdSingleStep")->click();
    ASSERT_TRUE(Machine().Halted);
    // A marker value: MVI would make it 05 and ADD A would make it EE, so 77 afterwards shows that
    // neither was executed.
    Machine().A = 0x77;

    Control<CommandButton>(w, "cmdRun")->click();
    // The count stays at 16 because the machine is still halted. After Slow Run, which clears the
    // halt, the same click gives 21.
    EXPECT_EQ(Tk.LastMessage(), Report("5.2", 16));
    EXPECT_EQ(Machine().A, 0x77);
    EXPECT_EQ(Machine().PC, 0x8000);
    EXPECT_EQ(Buttons(w), ButtonsReady);
}

// Exit during a run: the save prompt, then the loop ends, then the program.
class ExitDuringRunTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        // Notes at the moment of quitting whether the loop was still going, so a test can tell the
        // right order from a quit in the middle of a run.
        Tk.OnQuit = [this] { RunningAtQuit = Window->IsRunning(); };
    }
    // Runs the endless loop; the first event processing does `exit`, any
    // later one presses Stop. Returns how many event processings came.
    int RunAndExit(const std::function<void(MainWindow&)>& exit) {
        MainWindow& w = Assembled(Endless);
        int calls = 0;
        Tk.OnProcessEvents = [&] {
            // A result of 1 means that the run ended with the exit itself, 2 that it went on and
            // needed Stop.
            if (++calls == 1)
                exit(w);
            else
                PressStop(w);
        };
        Control<CommandButton>(w, "cmdRun")->click();
        return calls;
    }
    // Starts as true so that a test in which the program never quits fails its check for false.
    bool RunningAtQuit = true;
};

TEST_F(ExitDuringRunTest, ExitEndsTheRunAndThenTheProgram) {
    // The answer to the save prompt has to be queued before the run, as the prompt comes up from
    // inside the loop.
    Tk.MessageAnswers.enqueue(MsgResult::No);
    EXPECT_EQ(RunAndExit([](MainWindow& w) { Control<QAction>(w, "mnuExit")->trigger(); }), 1);
    EXPECT_EQ(Tk.QuitCalls, 1);
    EXPECT_FALSE(RunningAtQuit);
    ASSERT_EQ(Tk.Messages.size(), 1); // the save prompt, no report
    EXPECT_EQ(Tk.Messages[0].Title, QStringLiteral("Save?"));
    // Leaving in the middle of a run still stores the column settings.
    EXPECT_EQ(ColumnStore()->value("colcount").toString(), QStringLiteral("3"));
}

TEST_F(ExitDuringRunTest, CancelledExitLetsTheRunGoOn) {
    // Cancel at the save prompt withdraws the exit, so a second hand-over comes, and the window
    // and its text stay as they were.
    Tk.MessageAnswers.enqueue(MsgResult::Cancel);
    EXPECT_EQ(RunAndExit([](MainWindow& w) { Control<QAction>(w, "mnuExit")->trigger(); }), 2);
    EXPECT_EQ(Tk.QuitCalls, 0);
    EXPECT_TRUE(Window->isVisible());
    EXPECT_EQ(Control<SourceEditor>(*Window, "txtCode")->Text(), Endless);
}

TEST_F(ExitDuringRunTest, CloseBoxWaitsForTheLoop) {
    Tk.MessageAnswers.enqueue(MsgResult::No);
    bool closedAtOnce = true;
    EXPECT_EQ(RunAndExit([&](MainWindow& w) { closedAtOnce = w.close(); }), 1);
    // The window refuses to close while the loop is running, since the loop still works with it.
    // The program quits once the loop has ended.
    EXPECT_FALSE(closedAtOnce);
    EXPECT_EQ(Tk.QuitCalls, 1);
    EXPECT_FALSE(RunningAtQuit);
}

TEST_F(ExitDuringRunTest, EndingSessionRefusesNothing) {
    // The same answer that keeps the program open in the cancelled exit above has no such effect
    // here: the run ends at once and the program quits.
    Tk.MessageAnswers.enqueue(MsgResult::Cancel);
    EXPECT_EQ(RunAndExit([](MainWindow& w) { w.SessionEnding(); }), 1);
    EXPECT_EQ(Tk.Messages.size(), 1); // still asked
    EXPECT_EQ(Tk.QuitCalls, 1);
    EXPECT_FALSE(RunningAtQuit);
}

} // namespace
} // namespace pelmora::testing
