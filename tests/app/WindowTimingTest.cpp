// SPDX-License-Identifier: GPL-3.0-or-later
// View > Timing Diagram: the window opens from the menu and follows the
// machine after every step, step back and run end, and the editor's caret.

#include "app/RunFixture.h"
#include "timing/TimingDiagramWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>

namespace pelmora::testing {
namespace {

constexpr const char* Program = "LXI H,9000\r\n" // line 1
                                "MOV A,M\r\n"    // 2
                                "INR A\r\n"      // 3
                                "STA 9001\r\n"   // 4
                                "OUT 05\r\n"     // 5
                                "HLT\r\n";       // 6

class WindowTimingTest : public RunTest {
protected:
    TimingDiagramWindow* OpenDiagram(MainWindow& w) {
        Control<QAction>(w, "mnuTimingDiagram")->trigger();
        return w.findChild<TimingDiagramWindow*>(QStringLiteral("frmTimingDiagram"));
    }
    static std::string Shown(const TimingDiagramWindow& d) {
        return d.Shown() ? d.Shown()->Text : std::string("(nothing)");
    }
    void Step(MainWindow& w) { Control<QAction>(w, "mnuSingleStep")->trigger(); }
};

TEST_F(WindowTimingTest, FollowsEveryStepAndStepBack) {
    MainWindow& w = Assembled(Program);
    EXPECT_EQ(Control<QAction>(w, "mnuTimingDiagram")->text(), QStringLiteral("&Timing Diagram"));
    TimingDiagramWindow* d = OpenDiagram(w);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Timing Diagram"));
    EXPECT_EQ(d->accessibleName(), QStringLiteral("Timing Diagram"));
    EXPECT_EQ(Shown(*d), "(nothing)");
    EXPECT_TRUE(Control<QLabel>(*d, "lblTimingNote")
                    ->text()
                    .startsWith(QStringLiteral("No instruction has been executed")));

    Machine().Memory[0x9000] = 0x41;
    Step(w);
    EXPECT_EQ(Shown(*d), "LXI H,9000");
    Step(w);
    Step(w);
    Step(w);
    ASSERT_EQ(Shown(*d), "STA 9001");
    // The values of this execution: the byte written is INR's 42.
    EXPECT_EQ(d->Shown()->Cycles.back().Cycle.Data, 0x42);
    EXPECT_EQ(d->Shown()->Cycles.back().Cycle.Address, 0x9001);
    const QWidget* canvas = Control<QWidget>(*d, "picTimingDiagram");
    EXPECT_EQ(canvas->accessibleName(), QStringLiteral("Timing diagram"));
    EXPECT_TRUE(canvas->accessibleDescription().contains(
        QStringLiteral("M4 Memory Write, T11 to T13, address 9001h, data written 42h.")));
    EXPECT_EQ(canvas->focusPolicy(), Qt::StrongFocus);

    Control<QAction>(w, "mnuStepBack")->trigger();
    EXPECT_EQ(Shown(*d), "INR A");
    Control<QAction>(w, "mnuStepBack")->trigger();
    EXPECT_EQ(Shown(*d), "MOV A,M");
    // Back at the start there is no step before.
    Control<QAction>(w, "mnuStepBack")->trigger();
    Control<QAction>(w, "mnuStepBack")->trigger();
    EXPECT_EQ(Shown(*d), "(nothing)");
}

TEST_F(WindowTimingTest, ShowsTheLastInstructionOfARunThatStopped) {
    MainWindow& w = Assembled(Program);
    TimingDiagramWindow* d = OpenDiagram(w);
    ASSERT_NE(d, nullptr);
    Control<SourceEditor>(w, "txtCode")->ToggleBreakpoint(5);
    Control<QAction>(w, "mnuRun")->trigger();
    EXPECT_EQ(Machine().PC, 0x8008);
    EXPECT_EQ(Shown(*d), "STA 9001");
}

// Slow Run shows every instruction: the diagram follows each, drawn when
// the loop hands events to Qt.
TEST_F(WindowTimingTest, FollowsEachInstructionOfASlowRun) {
    MainWindow& w = Assembled(Program);
    TimingDiagramWindow* d = OpenDiagram(w);
    ASSERT_NE(d, nullptr);
    std::vector<std::string> seen;
    Tk.OnProcessEvents = [&] {
        QApplication::processEvents();
        seen.push_back(Shown(*d));
    };
    Control<QAction>(w, "mnuSlowRun")->trigger();
    Tk.OnProcessEvents = nullptr;
    // The first instruction runs before the window shows the slow run.
    ASSERT_GE(seen.size(), 6U);
    EXPECT_EQ(std::vector<std::string>(seen.end() - 5, seen.end()),
              (std::vector<std::string>{"MOV A,M", "INR A", "STA 9001", "OUT 05", "HLT"}));
}

TEST_F(WindowTimingTest, FollowsTheCursorLineAndAChosenOpcode) {
    MainWindow& w = Assembled(Program);
    TimingDiagramWindow* d = OpenDiagram(w);
    ASSERT_NE(d, nullptr);
    d->SetSource(DiagramSource::CursorLine);
    auto* editor = Control<SourceEditor>(w, "txtCode");
    editor->GotoLine(5);
    EXPECT_EQ(Shown(*d), "OUT 05");
    EXPECT_EQ(d->Shown()->Address, 0x8008);
    editor->GotoLine(2);
    EXPECT_EQ(Shown(*d), "MOV A,M");
    // The machine was not touched by showing them.
    EXPECT_EQ(Machine().PC, 0x8000);
    EXPECT_EQ(Machine().TStates, 0);

    d->SetSource(DiagramSource::Chosen);
    EXPECT_TRUE(Control<QComboBox>(*d, "cboTimingOpcode")->isEnabled());
    d->ChooseOpcode(0xC2); // JNZ
    EXPECT_EQ(Shown(*d), "JNZ 9050");
    EXPECT_TRUE(d->Shown()->Taken);
}

} // namespace
} // namespace pelmora::testing
