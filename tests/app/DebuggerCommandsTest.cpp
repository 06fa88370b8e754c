// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunFixture.h"
#include "editor/LineGutter.h"
#include "panel/MemoryPanel.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>

namespace pelmora::testing {
namespace {

class DebuggerCommandsTest : public RunTest {
protected:
    static SourceEditor& Editor(MainWindow& w) { return *Control<SourceEditor>(w, "txtCode"); }
    static void Trigger(MainWindow& w, const char* action) {
        QAction* a = Control<QAction>(w, action);
        ASSERT_TRUE(a->isEnabled()) << action;
        a->trigger();
    }
    static QString Status(MainWindow& w) { return Control<QLabel>(w, "lblRunStatus")->text(); }
    // The line the editor highlights, from 1; 0 when nothing is selected.
    static int Highlighted(MainWindow& w) {
        const QTextCursor cursor = Editor(w).textCursor();
        return cursor.hasSelection() ? cursor.block().blockNumber() + 1 : 0;
    }
    static void CaretTo(MainWindow& w, int line) {
        QTextCursor cursor(Editor(w).document()->findBlockByNumber(line - 1));
        Editor(w).setTextCursor(cursor);
    }
};

// The label goes onto a line of its own when assembled: line 2 "LOOP:",
// line 3 "DCR B" at 8002.
constexpr auto Loop = "MVI B,03\r\nLOOP: DCR B\r\nJNZ LOOP\r\nHLT";

TEST_F(DebuggerCommandsTest, ABreakpointInALoopStopsRunOnEveryPass) {
    MainWindow& w = Load(Loop);
    // Set before the first assembly, on the line the label split keeps.
    EXPECT_TRUE(Editor(w).ToggleBreakpoint(2));
    Control<CommandButton>(w, "cmdCompile")->click();
    ASSERT_EQ(Editor(w).BreakpointLines(), std::vector<int>{2});

    for (const int b : {3, 2, 1}) {
        Control<CommandButton>(w, "cmdRun")->click();
        EXPECT_TRUE(Tk.Messages.isEmpty()) << "no report at a breakpoint";
        EXPECT_EQ(Machine().PC, 0x8002);
        EXPECT_EQ(Machine().B, b) << "before the DCR of this pass";
        EXPECT_EQ(Status(w), QStringLiteral("Breakpoint at line 3 (8002h)"));
        EXPECT_EQ(Highlighted(w), 3);
        EXPECT_EQ(Control<QLineEdit>(w, "txtPC")->text(), QStringLiteral("8002"));
        EXPECT_EQ(Buttons(w), ButtonsReady);
    }
    // The last pass leaves the loop: the program ends as Run ends.
    Control<CommandButton>(w, "cmdRun")->click();
    EXPECT_EQ(Tk.Messages.size(), 1);
    EXPECT_EQ(Machine().PC, 0x8000);
    EXPECT_TRUE(Status(w).isEmpty());

    // Slow Run stops there too, and Single Step goes on from it.
    Control<CommandButton>(w, "cmdSlowRun")->click();
    EXPECT_EQ(Machine().PC, 0x8002);
    EXPECT_FALSE(Machine().Halted);
    EXPECT_EQ(Status(w), QStringLiteral("Breakpoint at line 3 (8002h)"));
    EXPECT_EQ(Highlighted(w), 3);
    Control<CommandButton>(w, "cmdSingleStep")->click();
    EXPECT_EQ(Machine().B, 2);
    EXPECT_FALSE(Status(w).startsWith(QStringLiteral("Breakpoint")));
}

TEST_F(DebuggerCommandsTest, ABreakpointSetDuringARunStopsIt) {
    MainWindow& w = Assembled("LOOP: INR A\r\nJMP LOOP"); // 1 LOOP:, 2 INR A, 3 JMP
    Tk.OnProcessEvents = [&] {
        CaretTo(w, 3);
        Trigger(w, "mnuToggleBreakpoint");
        Tk.OnProcessEvents = [&] { PressStop(w); }; // should the breakpoint not stop it
    };
    Control<CommandButton>(w, "cmdRun")->click();
    EXPECT_EQ(Machine().PC, 0x8001);
    EXPECT_EQ(Status(w), QStringLiteral("Breakpoint at line 3 (8001h)"));
}

TEST_F(DebuggerCommandsTest, BreakpointsFollowTheirLinesAcrossEditsAndAssemblies) {
    MainWindow& w = Assembled(Loop); // 1 MVI, 2 LOOP:, 3 DCR B, 4 JNZ, 5 HLT
    CaretTo(w, 4);
    QTest::keyClick(&Editor(w), Qt::Key_F9); // the key works from the editor
    ASSERT_EQ(Editor(w).BreakpointLines(), std::vector<int>{4});
    EXPECT_EQ(Editor(w).accessibleDescription(), QStringLiteral("breakpoint"));

    // Two lines above it: the breakpoint goes down with its JNZ.
    CaretTo(w, 1);
    Editor(w).ReplaceSelection(QStringLiteral("NOP\nNOP\n"));
    EXPECT_EQ(Editor(w).BreakpointLines(), std::vector<int>{6});
    EXPECT_FALSE(Control<QAction>(w, "mnuStepOver")->isEnabled()) << "an edit stales the program";
    Control<CommandButton>(w, "cmdCompile")->click();
    Control<CommandButton>(w, "cmdRun")->click();
    EXPECT_EQ(Machine().PC, 0x8005) << "NOP, NOP, MVI, DCR: before the JNZ";
    EXPECT_EQ(Status(w), QStringLiteral("Breakpoint at line 6 (8005h)"));

    // A deleted line takes its breakpoint along.
    QTextCursor line(Editor(w).document()->findBlockByNumber(5));
    line.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    line.removeSelectedText();
    EXPECT_TRUE(Editor(w).BreakpointLines().empty());

    // Clear All removes every one, and a new text has none.
    for (const int l : {1, 3})
        Editor(w).ToggleBreakpoint(l);
    Trigger(w, "mnuClearBreakpoints");
    EXPECT_TRUE(Editor(w).BreakpointLines().empty());
    Editor(w).ToggleBreakpoint(1);
    Editor(w).SetText("NOP");
    EXPECT_TRUE(Editor(w).BreakpointLines().empty());
}

TEST_F(DebuggerCommandsTest, StepOverRunsARecursiveCallUntilItReturnsAtItsOwnLevel) {
    // REC counts B down, calling itself; each level returns to 800D.
    MainWindow& w = Assembled("MVI B,03\r\n"   // 8000
                              "CALL REC\r\n"   // 8002
                              "HLT\r\n"        // 8005
                              "REC: DCR B\r\n" // 8006
                              "JZ OUT\r\n"     // 8007
                              "CALL REC\r\n"   // 800A
                              "OUT: RET");     // 800D
    for (int i = 0; i < 4; ++i)                // MVI, CALL, DCR, JZ: at the inner CALL, B=2
        Control<CommandButton>(w, "cmdSingleStep")->click();
    ASSERT_EQ(Machine().PC, 0x800A);
    ASSERT_EQ(Machine().SP, 0xFFEE);

    Trigger(w, "mnuStepOver");
    // A deeper level passes 800D first; only the call's own level stops.
    EXPECT_EQ(Machine().PC, 0x800D);
    EXPECT_EQ(Machine().SP, 0xFFEE);
    EXPECT_EQ(Machine().B, 0);
    EXPECT_TRUE(Tk.Messages.isEmpty());
    EXPECT_EQ(Highlighted(w), 9) << "OUT: on line 8, the RET on 9";
    EXPECT_EQ(Buttons(w), ButtonsReady);

    // Anything but a call is one Single Step.
    Trigger(w, "mnuStepOver");
    EXPECT_EQ(Machine().PC, 0x8005);
    EXPECT_EQ(Machine().SP, 0xFFF0);
}

// Step Over on anything but a call is a Single Step, explained as one: the
// status line and the flags' tooltips; a call stepped over explains nothing.
TEST_F(DebuggerCommandsTest, StepOverOfAnInstructionExplainsItsFlags) {
    MainWindow& w = Assembled("MVI A,3A\r\nMVI B,C6\r\nADD B\r\nCALL SUB\r\nHLT\r\n"
                              "SUB: RET");
    for (int i = 0; i < 3; ++i)
        Trigger(w, "mnuStepOver");
    EXPECT_TRUE(Status(w).startsWith(QStringLiteral("ADD B: 3A + C6 = 100h, A = 00; Z=1")))
        << Status(w).toStdString();
    EXPECT_EQ(Control<QPushButton>(w, "txtZf")->toolTip(), QStringLiteral("Z=1 result 0"));

    Trigger(w, "mnuStepOver"); // the call, run until it returns
    EXPECT_EQ(Machine().PC, 0x8008);
    EXPECT_TRUE(Status(w).isEmpty()) << Status(w).toStdString();
}

TEST_F(DebuggerCommandsTest, StepOutLeavesOneSubroutineAtATime) {
    MainWindow& w = Assembled("CALL A1\r\n"     // 8000
                              "HLT\r\n"         // 8003
                              "A1: CALL A2\r\n" // 8004
                              "RET\r\n"         // 8007
                              "A2: NOP\r\n"     // 8008
                              "RET");           // 8009
    Control<CommandButton>(w, "cmdSingleStep")->click();
    Control<CommandButton>(w, "cmdSingleStep")->click();
    ASSERT_EQ(Machine().PC, 0x8008);

    Trigger(w, "mnuStepOut");
    EXPECT_EQ(Machine().PC, 0x8007);
    EXPECT_EQ(Machine().SP, 0xFFEE);
    Trigger(w, "mnuStepOut");
    EXPECT_EQ(Machine().PC, 0x8003);
    EXPECT_EQ(Machine().SP, 0xFFF0);
    EXPECT_TRUE(Tk.Messages.isEmpty());
    // At the top the program ends first: as Run ends, report and Reset.
    Trigger(w, "mnuStepOut");
    EXPECT_EQ(Tk.Messages.size(), 1);
    EXPECT_EQ(Machine().PC, 0x8000);
}

TEST_F(DebuggerCommandsTest, RunToCursorStopsAtTheCaretsLineUnlessABreakpointComesFirst) {
    MainWindow& w = Assembled(Loop);
    CaretTo(w, 5);
    Trigger(w, "mnuRunToCursor");
    EXPECT_EQ(Machine().PC, 0x8006) << "the HLT, not yet executed";
    EXPECT_EQ(Machine().B, 0);
    EXPECT_TRUE(Tk.Messages.isEmpty());
    EXPECT_EQ(Highlighted(w), 5);

    Control<CommandButton>(w, "cmdReset")->click();
    Editor(w).ToggleBreakpoint(4);
    CaretTo(w, 5);
    Trigger(w, "mnuRunToCursor");
    EXPECT_EQ(Machine().PC, 0x8003);
    EXPECT_EQ(Status(w), QStringLiteral("Breakpoint at line 4 (8003h)"));

    // Past the last instruction there is nowhere to stop: nothing runs.
    Editor(w).ClearBreakpoints();
    Editor(w).moveCursor(QTextCursor::End);
    Editor(w).ReplaceSelection(QStringLiteral("\n"));
    Control<CommandButton>(w, "cmdCompile")->click();
    Control<CommandButton>(w, "cmdSingleStep")->click();
    Editor(w).moveCursor(QTextCursor::End);
    Trigger(w, "mnuRunToCursor");
    EXPECT_EQ(Machine().PC, 0x8002);
    EXPECT_EQ(Status(w), QStringLiteral("No instruction on line 6 or after it"));
}

TEST_F(DebuggerCommandsTest, SteppingCommandsAreOnExactlyWhenSingleStepIs) {
    MainWindow& w = Load(Loop);
    const auto stepping = [&w] {
        const bool on = Control<QAction>(w, "mnuSingleStep")->isEnabled();
        for (const char* name : {"mnuStepOver", "mnuStepOut", "mnuRunToCursor"})
            EXPECT_EQ(Control<QAction>(w, name)->isEnabled(), on) << name;
        return on;
    };
    EXPECT_FALSE(stepping());
    EXPECT_TRUE(Control<QAction>(w, "mnuToggleBreakpoint")->isEnabled()) << "lines, at any time";
    Control<CommandButton>(w, "cmdCompile")->click();
    EXPECT_TRUE(stepping());
    bool during = true;
    Tk.OnProcessEvents = [&] {
        during = stepping();
        PressStop(w);
    };
    Editor(w).SetText("LOOP: JMP LOOP");
    Control<CommandButton>(w, "cmdCompile")->click();
    Control<CommandButton>(w, "cmdRun")->click();
    EXPECT_FALSE(during);
    EXPECT_TRUE(stepping()) << "Stop ends it";
    Editor(w).ReplaceSelection(QStringLiteral(" "));
    EXPECT_FALSE(stepping());
}

TEST_F(DebuggerCommandsTest, AClickInTheGutterTogglesTheLinesBreakpoint) {
    MainWindow& w = Load(Loop);
    auto* gutter = Control<LineGutter>(w, "gutCode");
    ASSERT_NE(gutter, nullptr);
    const QRect second =
        Editor(w).cursorRect(QTextCursor(Editor(w).document()->findBlockByNumber(1)));
    QTest::mouseClick(gutter, Qt::LeftButton, {}, QPoint(4, second.center().y()));
    EXPECT_EQ(Editor(w).BreakpointLines(), std::vector<int>{2});
    QTest::mouseClick(gutter, Qt::LeftButton, {}, QPoint(4, second.center().y()));
    EXPECT_TRUE(Editor(w).BreakpointLines().empty());

    // As wide as the largest number, in the editor's font as it is now.
    const int narrow = gutter->width();
    Editor(w).SetText(std::string(120, '\n'));
    const int wider = gutter->width();
    EXPECT_GT(wider, narrow);
    QFont zoomed = Editor(w).font();
    zoomed.setPointSizeF(zoomed.pointSizeF() * 2);
    Editor(w).setFont(zoomed);
    EXPECT_GT(gutter->width(), wider);
}

TEST_F(DebuggerCommandsTest, WhatAStopChangedIsShownUntilTheNextStop) {
    MainWindow& w = Assembled("MVI A,05\r\nSTA 8050\r\nNOP\r\nHLT");
    auto* a = Control<QLineEdit>(w, "txtA");
    auto* b = Control<QLineEdit>(w, "txtB");
    auto* z = Control<QPushButton>(w, "txtZf");
    const QColor black(Qt::black);
    // The first memory column starts at 8000: 8050 is its row 50h.
    const MemoryGridModel& grid = w.MemoryFrame().Model();
    const QModelIndex cell = grid.index(0x50, 1);
    ASSERT_EQ(grid.Target(cell).Index, 0x8050u);

    Control<CommandButton>(w, "cmdSingleStep")->click(); // MVI A,05
    EXPECT_NE(a->palette().color(QPalette::Text), black);
    EXPECT_EQ(a->accessibleDescription(), QStringLiteral("changed"));
    EXPECT_EQ(b->palette().color(QPalette::Text), black);
    EXPECT_TRUE(b->accessibleDescription().isEmpty());
    EXPECT_EQ(z->accessibleDescription(), QStringLiteral("0, Z unchanged"));
    EXPECT_FALSE(cell.data(Qt::AccessibleDescriptionRole).toString().startsWith("changed"));

    Control<CommandButton>(w, "cmdSingleStep")->click(); // STA 8050
    EXPECT_EQ(a->palette().color(QPalette::Text), black) << "A is as at the last stop";
    EXPECT_TRUE(a->accessibleDescription().isEmpty());
    // The mark, then the byte in every base and the word it starts.
    EXPECT_EQ(cell.data(Qt::AccessibleDescriptionRole).toString(),
              QStringLiteral("changed, 05h = 5 = +5 = 0000 0101b; word 0005h = 5"));
    EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(),
              QStringLiteral("05h = 5 = +5 = 0000 0101b; word 0005h = 5"));
    EXPECT_NE(cell.data(Qt::ForegroundRole).value<QBrush>().color(), black);
    EXPECT_EQ(grid.index(0x51, 1).data(Qt::ForegroundRole).value<QBrush>().color(), black);

    // A flag the user toggles is no change of a stop; the next stop shows it.
    z->click();
    EXPECT_EQ(z->accessibleDescription(), QStringLiteral("1"));
    Control<CommandButton>(w, "cmdSingleStep")->click(); // NOP
    EXPECT_FALSE(cell.data(Qt::AccessibleDescriptionRole).toString().startsWith("changed"));
    EXPECT_EQ(z->accessibleDescription(), QStringLiteral("1, changed, Z unchanged"));
    EXPECT_NE(Control<QLabel>(w, "lblZf")->palette().color(QPalette::WindowText), black);

    // Stop is a stop too: a run shows what it changed in all.
    Control<CommandButton>(w, "cmdReset")->click();
    Machine().A = 0;
    Tk.OnProcessEvents = [&] { PressStop(w); };
    Editor(w).SetText("MVI A,07\r\nLOOP: JMP LOOP");
    Control<CommandButton>(w, "cmdCompile")->click();
    Control<CommandButton>(w, "cmdRun")->click();
    EXPECT_EQ(a->accessibleDescription(), QStringLiteral("changed"));
}

} // namespace
} // namespace pelmora::testing
