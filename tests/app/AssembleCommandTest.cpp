// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunFixture.h"
#include "base/Hex.h"
#include "panel/MemoryPanel.h"
#include "panel/RegisterPanel.h"

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>

namespace pelmora::testing {
namespace {

using AssembleCommandTest = RunTest;

// PC, SP and the T-state count get values a ready machine would not show, so the three field
// checks pass only if assembling resets them. B is set as well, to show that the reset stops short
// of the registers.
TEST_F(AssembleCommandTest, SuccessMakesTheMachineReady) {
    MainWindow& w = Load("MVI A,05\r\nHLT");
    Machine().PC = 0x1234;
    Machine().SP = 0x2222;
    Machine().TStates = 99;
    Machine().B = 0x42;
    Control<CommandButton>(w, "cmdCompile")->click();

    EXPECT_TRUE(Tk.Messages.isEmpty());
    EXPECT_EQ(Buttons(w), ReadyButtons);
    // MVI A,05 assembles to the two bytes 3E 05 at 8000h and 8001h, which puts the HLT opcode 76h
    // at 8002h.
    EXPECT_EQ(Machine().Memory[0x8000], 0x3E);
    EXPECT_EQ(Machine().Memory[0x8002], 0x76);
    EXPECT_EQ(Control<QLineEdit>(w, "txtPC")->text(), QStringLiteral("8000"));
    EXPECT_EQ(Control<QLineEdit>(w, "txtSP")->text(), QStringLiteral("FFF0"));
    EXPECT_EQ(Control<QLineEdit>(w, "txtTstates")->text(), QStringLiteral("0"));
    EXPECT_EQ(Machine().B, 0x42); // registers keep their values
}

TEST_F(AssembleCommandTest, ErrorSelectsTheLineAndShowsTheMessage) {
    MainWindow& w = Assembled("MVI A,05\r\nHLT");
    ASSERT_EQ(Buttons(w), ReadyButtons);

    Control<SourceEditor>(w, "txtCode")->SetText("MVI A,05\r\nFOO B\r\nHLT");
    // Focus is moved out of the editor first, otherwise the hasFocus check below could pass
    // without the error bringing it back.
    Control<QLineEdit>(w, "txtA")->setFocus();
    Control<CommandButton>(w, "cmdCompile")->click();

    ASSERT_EQ(Tk.Messages.size(), 1);
    EXPECT_EQ(Tk.Messages[0].Text, QStringLiteral("Bad opcode - FOO"));
    EXPECT_EQ(Tk.Messages[0].Title, QStringLiteral("Error"));
    EXPECT_EQ(Tk.Messages[0].Icon, MsgIcon::Critical);
    EXPECT_EQ(Tk.Messages[0].Buttons, MsgButtons::Ok);
    EXPECT_EQ(Control<SourceEditor>(w, "txtCode")->SelStart(),
              10); // line 2, without its line break
    EXPECT_EQ(Control<SourceEditor>(w, "txtCode")->SelLength(), 5);
    EXPECT_TRUE(Control<SourceEditor>(w, "txtCode")->hasFocus());
    EXPECT_EQ(Buttons(w), ButtonsAtStart);
}

TEST_F(AssembleCommandTest, AFullLabelTableSelectsTheLineBeingRead) {
    // A longer program first, so that the line map holds its lines where the
    // next program's operand bytes stand.
    QStringList longer;
    for (int i = 0; i < 400; ++i)
        longer << QStringLiteral("NOP");
    MainWindow& w = Assembled(longer.join(QStringLiteral("\r\n")).toStdString());

    QStringList lines{QStringLiteral("L0:")};
    // The definition of L0 and these 99 references make 100 label entries.
    for (int i = 0; i < 99; ++i)
        lines << QStringLiteral("JMP L0");
    lines << QStringLiteral("NEXT:"); // the 101st label entry, on line 101
    Control<SourceEditor>(w, "txtCode")->SetText(lines.join(QStringLiteral("\r\n")).toStdString());
    Control<CommandButton>(w, "cmdCompile")->click();

    ASSERT_EQ(Tk.Messages.size(), 1);
    EXPECT_EQ(Tk.Messages[0].Text, QStringLiteral("Bad operand"));
    // "L0:" with its line break takes 5 characters and each "JMP L0" takes 8, so "NEXT:" starts at
    // 5 + 792 = 797.
    EXPECT_EQ(Control<SourceEditor>(w, "txtCode")->SelStart(), 5 + 99 * 8);
    EXPECT_EQ(Control<SourceEditor>(w, "txtCode")->SelLength(), 5);
}

TEST_F(AssembleCommandTest, LabelsGoOnLinesOfTheirOwnAsOneEdit) {
    const std::string source = "LOOP: MOV A,B\r\nJMP LOOP\r\n; wait: here";
    MainWindow& w = Load(source);
    Control<CommandButton>(w, "cmdCompile")->click();

    // The colon in the comment counts too, so "here" becomes an instruction.
    EXPECT_EQ(Control<SourceEditor>(w, "txtCode")->Text(),
              "LOOP: \r\nMOV A,B\r\nJMP LOOP\r\n; wait: \r\nhere");
    ASSERT_EQ(Tk.Messages.size(), 1);
    EXPECT_EQ(Tk.LastMessage(), QStringLiteral("Bad opcode - HERE"));
    // The offending line is the last one, so its start is the text length less the 4 letters of
    // "here". The message shows the word in capitals while the text keeps its own case.
    EXPECT_EQ(Control<SourceEditor>(w, "txtCode")->SelStart(),
              Control<SourceEditor>(w, "txtCode")->TextLength() - 4);
    EXPECT_EQ(Control<SourceEditor>(w, "txtCode")->SelLength(), 4);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Pelmora - [Untitled*]"));

    // Two labels were split, and a single undo must take back both breaks.
    Control<SourceEditor>(w, "txtCode")->undo();
    EXPECT_EQ(Control<SourceEditor>(w, "txtCode")->Text(), source);

    // Once split, assembling again changes nothing more.
    Control<SourceEditor>(w, "txtCode")->SetText("LOOP: \r\nMOV A,B\r\nJMP LOOP");
    Control<CommandButton>(w, "cmdCompile")->click();
    EXPECT_EQ(Control<SourceEditor>(w, "txtCode")->Text(), "LOOP: \r\nMOV A,B\r\nJMP LOOP");
    // The one message is still that of the first assembly; this one succeeded and added none.
    EXPECT_EQ(Tk.Messages.size(), 1);
    EXPECT_EQ(Sim->Assembler.LineMap[0x8000], 2);
    EXPECT_EQ(Sim->Assembler.LineMap[0x8001], 3);
}

// Every assembly, from the button, the menu item or F4, and a failed one
// too, refreshes the grid and the register panel: the screen shows what
// memory holds, as a screen reader hears it.
TEST_F(AssembleCommandTest, EveryAssemblyRefreshesTheGridAndThePanel) {
    MainWindow& w = Load("MVI A,05\r\nHLT");
    QSignalSpy refreshed(&w.MemoryFrame().Model(), &QAbstractItemModel::dataChanged);

    Control<QAction>(w, "mnuCompile")->trigger();
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(Buttons(w), ReadyButtons);
    EXPECT_EQ(w.MemoryFrame().Model().index(0, 1).data().toString(), QStringLiteral("3E"));

    Control<CommandButton>(w, "cmdCompile")->click();
    EXPECT_EQ(refreshed.count(), 2);
    QTest::keyClick(&w, Qt::Key_F4);
    EXPECT_EQ(refreshed.count(), 3);

    // A failed assembly: refreshed before its message, the panel too.
    Machine().PC = 0x8123;
    Control<SourceEditor>(w, "txtCode")->SetText("MVI A,");
    refreshed.clear(); // the new text's own refresh
    // Stays at -1 if no message box opens, which tells that case from zero refreshes.
    int seenRefreshes = -1;
    QString seenPC;
    // The hook samples the grid and the panel while the message is being shown; checks made after
    // the trigger returns could not tell which came first.
    Tk.OnMessageBox = [&] {
        seenRefreshes = static_cast<int>(refreshed.count());
        seenPC = Control<QLineEdit>(w, "txtPC")->text();
    };
    Control<QAction>(w, "mnuCompile")->trigger();
    ASSERT_EQ(Tk.Messages.size(), 1);
    EXPECT_EQ(seenRefreshes, 1);
    // PC was changed directly in the machine, so the panel matches it here only if the failed
    // assembly refreshed the field.
    EXPECT_EQ(seenPC, QString::fromStdString(FormatHexLong(Machine().PC)));
}

// One typed character is enough to put the buttons back to their state before any assembly and to
// mark the title with a star.
TEST_F(AssembleCommandTest, AnEditDisablesTheRunCommands) {
    MainWindow& w = Assembled("MVI A,05\r\nHLT");
    Control<SourceEditor>(w, "txtCode")->setFocus();
    QTest::keyClick(Control<SourceEditor>(w, "txtCode"), Qt::Key_Space);
    EXPECT_EQ(Buttons(w), ButtonsAtStart);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Pelmora - [Untitled*]"));
}

} // namespace
} // namespace pelmora::testing
