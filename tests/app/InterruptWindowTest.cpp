// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunFixture.h"
#include "app/StartFile.h"
#include "editor/SourceFileCommands.h"
#include "panel/InterruptsWindow.h"
#include "support/ToolWindowPlace.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>

namespace pelmora::testing {
namespace {

// B counts RST 7.5 edges; the main loop ends at 3 (examples/19).
const std::string Counter = "MVI A,C3\r\nSTA 003C\r\nLXI H,8018\r\nSHLD 003D\r\nMVI A,0B\r\n"
                            "SIM\r\nEI\r\nMVI B,00\r\nLOOP:\r\nMOV A,B\r\nCPI 03\r\nJNZ LOOP\r\n"
                            "HLT\r\nINR B\r\nEI\r\nRET";

using InterruptWindowTest = RunTest;

// Needs the full instruction set switched on first, since the menu item is disabled without it.
// The checks here record a failure but do not stop the test, so a caller that uses the result has
// to assert that it is not null.
InterruptsWindow* OpenInputs(MainWindow& w) {
    Control<QAction>(w, "mnuInterrupts")->trigger();
    auto* inputs = w.findChild<InterruptsWindow*>(QStringLiteral("frmInterrupts"));
    EXPECT_NE(inputs, nullptr);
    if (inputs != nullptr) {
        EXPECT_TRUE(inputs->isVisible());
    }
    return inputs;
}

TEST_F(InterruptWindowTest, TheOptionIsOffAtFirstAndRemembered) {
    MainWindow& w = Load(Counter);
    QAction* full = Control<QAction>(w, "mnuFullSet");
    EXPECT_TRUE(full->isCheckable());
    EXPECT_FALSE(full->isChecked());
    EXPECT_FALSE(Control<QAction>(w, "mnuInterrupts")->isEnabled());
    Control<CommandButton>(w, "cmdCompile")->click();
    // With the option off the program stops at SIM, one of the instructions that the full set
    // adds.
    ASSERT_EQ(Tk.Messages.size(), 1);
    EXPECT_EQ(Tk.LastMessage(), QStringLiteral("Bad opcode - SIM"));

    full->trigger();
    EXPECT_TRUE(Machine().Int.Full);
    EXPECT_TRUE(QSettings(QStringLiteral("Pelmora"), QStringLiteral("Pelmora"))
                    .value(QStringLiteral("InstructionSet/Full"))
                    .toBool());
    Window.reset();
    // A new simulator knows nothing of the option, so Full can be true below only because the new
    // window applied the stored setting.
    Sim = std::make_unique<Simulator>();
    MainWindow& again = Open();
    EXPECT_TRUE(Control<QAction>(again, "mnuFullSet")->isChecked());
    EXPECT_TRUE(Machine().Int.Full);
    EXPECT_TRUE(Control<QAction>(again, "mnuInterrupts")->isEnabled());
}

// The option changes no text: no changed mark, no save prompt, with the
// option switched in the window or remembered from the last run.
TEST_F(InterruptWindowTest, TheOptionNeverMarksTheProgramChanged) {
    QTemporaryDir dir;
    // The inner block closes the file, which writes its buffer out, before the window reads it.
    const QString file = dir.filePath(QStringLiteral("count.asm"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(Counter.c_str());
    }
    MainWindow& w = Open();
    // The list has the shape of a command line: the program's name first, then the file to open.
    OpenStartFile(w.SourceFiles(), {QStringLiteral("pelmora"), file});
    const QString caption = w.windowTitle();
    ASSERT_FALSE(caption.contains(QLatin1Char('*')));
    // The first pass switches the option on and the second switches it off again; neither may
    // leave an entry to undo.
    for (int i = 0; i < 2; ++i) {
        Control<QAction>(w, "mnuFullSet")->trigger();
        EXPECT_EQ(w.windowTitle(), caption);
        EXPECT_FALSE(w.SourceFiles().ProgramChanged());
        EXPECT_FALSE(Control<QAction>(w, "mnuUndo")->isEnabled());
    }

    // Remembered: the next start opens its file without a question.
    Control<QAction>(w, "mnuFullSet")->trigger();
    Window.reset();
    MainWindow& again = Open();
    ASSERT_TRUE(Control<QAction>(again, "mnuFullSet")->isChecked());
    EXPECT_FALSE(again.SourceFiles().ProgramChanged());
    OpenStartFile(again.SourceFiles(), {QStringLiteral("pelmora"), file});
    // New would ask about saving if the program counted as changed, so the absence of any message
    // is the proof.
    Control<QAction>(again, "mnuNew")->trigger();
    EXPECT_TRUE(Tk.Messages.isEmpty()) << Tk.LastMessage().toStdString();
}

// The interrupt-driven counter, its RST 7.5 pressed three times while it runs.
TEST_F(InterruptWindowTest, RstButtonsReachARunningProgram) {
    // The program writes C3 to 003C and 8018 to 003D, which makes JMP 8018 at the RST 7.5 address.
    // 8018 holds the INR B that follows the HLT at 8017.
    MainWindow& w = Load(Counter);
    Control<QAction>(w, "mnuFullSet")->trigger();
    Control<CommandButton>(w, "cmdCompile")->click();
    ASSERT_TRUE(Tk.Messages.isEmpty()) << Tk.LastMessage().toStdString();
    InterruptsWindow* inputs = OpenInputs(w);
    ASSERT_NE(inputs, nullptr);
    for (QWidget* control : std::initializer_list<QWidget*>{
             inputs->cmdTrap, inputs->cmdRst75, inputs->cmdRst65, inputs->cmdRst55, inputs->cmdIntr,
             inputs->IntrRstChooser, inputs->SidInput, inputs->lblSod})
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();

    // The run calls back here each time it processes events. Polls 1 to 3 press the button once
    // each, and from poll 1001 on the run is stopped.
    int polls = 0;
    Tk.OnProcessEvents = [&] {
        if (++polls <= 3)
            inputs->cmdRst75->click();
        else if (polls > 1000)
            w.StopCode(); // a failing test does not run for ever
    };
    // The click returns when the run has ended, so the handler above does its work inside this
    // call.
    Control<CommandButton>(w, "cmdRun")->click();
    ASSERT_EQ(Tk.Messages.size(), 1) << "the report of the HLT";
    // RST 7.5 latches an edge, so two presses before one service would count once. B and
    // TakenCount at 3 show that each press was taken by itself.
    EXPECT_EQ(Machine().B, 3);
    EXPECT_EQ(Machine().Int.TakenCount, 3u);
    // The status text gets time to be refreshed. Just the start of the address is compared, since
    // the interrupted instruction depends on where the loop stood.
    QTest::qWait(250);
    EXPECT_TRUE(w.statusBar()->currentMessage().startsWith(QStringLiteral("RST 7.5 taken at 80")))
        << w.statusBar()->currentMessage().toStdString();
}

TEST_F(InterruptWindowTest, LevelsAndSidFollowTheirControls) {
    MainWindow& w = Open();
    Control<QAction>(w, "mnuFullSet")->trigger();
    InterruptsWindow* inputs = OpenInputs(w);
    ASSERT_NE(inputs, nullptr);
    // The button holds a level: one click raises the line, the next one drops it.
    inputs->cmdRst65->click();
    EXPECT_TRUE(Machine().Int.Level65);
    inputs->cmdRst65->click();
    EXPECT_FALSE(Machine().Int.Level65);
    inputs->cmdRst55->click();
    EXPECT_TRUE(Machine().Int.Level55);
    inputs->SidInput->click();
    EXPECT_TRUE(Machine().Int.SID);
    // The number is chosen before the press, because INTR carries it along as the RST to execute.
    inputs->IntrRstChooser->setValue(3);
    inputs->cmdIntr->click();
    EXPECT_TRUE(Machine().Int.Intr);
    EXPECT_EQ(Machine().Int.IntrRst, 3);
    // SOD is an output set behind the window's back here, so the label follows only after Refresh.
    Machine().Int.SOD = true;
    inputs->Refresh();
    EXPECT_EQ(inputs->lblSod->text(), QStringLiteral("SOD: 1"));

    Control<QAction>(w, "mnuFullSet")->trigger(); // off: the inputs are gone
    // RST 5.5, SID, INTR with its number 3 and SOD were all still set, so equality with a fresh
    // state shows that switching off clears each of them, and Full too.
    EXPECT_TRUE(Machine().Int == InterruptState{});
    EXPECT_FALSE(inputs->isVisible());
}

// It opens beside the window, not over its menus, and closes from the keys.
TEST_F(InterruptWindowTest, OpensBesideTheMenusAndClosesByKeyOrButton) {
    MainWindow& w = Open();
    w.move(0, 0);
    Control<QAction>(w, "mnuFullSet")->trigger();
    InterruptsWindow* inputs = OpenInputs(w);
    ASSERT_NE(inputs, nullptr);
    ExpectBesideTheMenus(*inputs, w);
    EXPECT_EQ(inputs->cmdClose->accessibleName(), QStringLiteral("Close"));

    // The key goes to a button in the window, so Escape has to work from a focused control as
    // well.
    QTest::keyClick(inputs->cmdTrap, Qt::Key_Escape);
    EXPECT_FALSE(inputs->isVisible());
    // The pointer from the first opening is used again below: closing has to hide the window, not
    // delete it.
    OpenInputs(w);
    inputs->cmdClose->setFocus();
    QTest::keyClick(inputs->cmdClose, Qt::Key_Space);
    EXPECT_FALSE(inputs->isVisible());
}

} // namespace
} // namespace pelmora::testing
