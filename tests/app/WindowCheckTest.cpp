// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > Check Program: the editor's program against its own cases or a
// chosen case file, and Load Inputs, ready to step through a case.

#include "app/RunFixture.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace pelmora::testing {
namespace {

// The sum of 9000 and 9001 into 9002; the second case expects it wrongly.
constexpr const char* Checked = "; Input  --mem 9000=01,02\r\n"
                                "; Expect 9002=03\r\n"
                                "; Case wrong on purpose\r\n"
                                "; Input  --mem 9000=10,20 --set B=07\r\n"
                                "; Expect 9002=31\r\n"
                                "LDA 9000\r\nMOV C,A\r\nLDA 9001\r\nADD C\r\nSTA 9002\r\nHLT\r\n";

class WindowCheckTest : public RunTest {
protected:
    QTableWidget* Check(MainWindow& w) {
        Control<QAction>(w, "mnuCheckProgram")->trigger();
        auto* window = w.findChild<QDialog*>(QStringLiteral("frmCheck"));
        return window ? window->findChild<QTableWidget*>(QStringLiteral("grdCases")) : nullptr;
    }
    static QString Cell(QTableWidget* grid, int row, int column) {
        return grid->item(row, column) ? grid->item(row, column)->text() : QString();
    }
};

TEST_F(WindowCheckTest, EachCaseShowsItsResultAndLoadInputsPreparesIt) {
    MainWindow& w = Load(Checked);
    QTableWidget* grid = Check(w);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(Cell(grid, 0, 0), QStringLiteral("case 1"));
    EXPECT_EQ(Cell(grid, 0, 1), QStringLiteral("PASS"));
    EXPECT_EQ(Cell(grid, 1, 0), QStringLiteral("case 2 (wrong on purpose)"));
    EXPECT_EQ(Cell(grid, 1, 1), QStringLiteral("FAIL"));
    EXPECT_EQ(Cell(grid, 1, 2), QStringLiteral("9002 is 30, expected 31"));
    auto* window = Control<QDialog>(w, "frmCheck");
    EXPECT_EQ(Control<QLabel>(*window, "lblSummary")->text(),
              QStringLiteral("1 of 2 cases passed"));
    // Checking runs copies: the window's machine is as it was.
    EXPECT_EQ(Machine().Memory[0x9002], 0);

    grid->selectRow(1);
    Control<QPushButton>(*window, "cmdLoadInputs")->click();
    EXPECT_TRUE(Tk.Messages.isEmpty()) << Tk.LastMessage().toStdString();
    EXPECT_EQ(Machine().Memory[0x9000], 0x10);
    EXPECT_EQ(Machine().Memory[0x9001], 0x20);
    EXPECT_EQ(Machine().B, 0x07);
    EXPECT_EQ(Machine().PC, 0x8000);
    EXPECT_TRUE(Control<QAction>(w, "mnuSingleStep")->isEnabled());
}

// The window's syntax and processor hold for the cases that set neither; a
// case that sets its own is loaded only once the window has it too.
TEST_F(WindowCheckTest, CasesRunWithTheWindowsSyntaxAndProcessor) {
    MainWindow& w = Load("; Input  --set A=7F\r\n"
                         "; Expect A=80\r\n"
                         "; Case the classic processor\r\n"
                         "; Input  --cpu classic --set A=7F\r\n"
                         "; Expect A=80\r\n"
                         "        ORG 8000H\r\n"
                         "        INR A\r\n"
                         "        RSTV        ; to 0040h, V set\r\n"
                         "        HLT\r\n"
                         "        ORG 0040H\r\n"
                         "        HLT\r\n");
    Control<QAction>(w, "mnuExtendedSyntax")->trigger();
    Control<QAction>(w, "mnuCpuIntel")->trigger();
    QTableWidget* grid = Check(w);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(Cell(grid, 0, 1), QStringLiteral("PASS")) << Cell(grid, 0, 2).toStdString();
    // RSTV is no instruction of the classic processor: a name, so no line.
    EXPECT_EQ(Cell(grid, 1, 1), QStringLiteral("ERROR"));

    auto* window = Control<QDialog>(w, "frmCheck");
    grid->selectRow(1);
    Control<QPushButton>(*window, "cmdLoadInputs")->click();
    ASSERT_EQ(Tk.Messages.size(), 1);
    EXPECT_EQ(Tk.LastMessage(),
              QStringLiteral("case 2 (the classic processor) runs on the processor \"Classic\": "
                             "choose it under CPU > Processor first."));
    EXPECT_FALSE(Control<QAction>(w, "mnuSingleStep")->isEnabled()) << "nothing assembled";
}

// Load Inputs raises the interrupts due before the first instruction and
// sets SID, as the runner does; those due later are the user's to raise.
TEST_F(WindowCheckTest, LoadInputsTakesTheInterruptsAndSid) {
    MainWindow& w = Load("; Input  --cpu full --interrupt TRAP@1 --interrupt RST7.5@3 --sid 1\r\n"
                         "; Expect A=80\r\n"
                         "RIM\r\nHLT\r\n");
    Control<QAction>(w, "mnuCpuFull")->trigger();
    QTableWidget* grid = Check(w);
    ASSERT_NE(grid, nullptr);
    grid->selectRow(0);
    Control<QPushButton>(*Control<QDialog>(w, "frmCheck"), "cmdLoadInputs")->click();
    EXPECT_TRUE(Tk.Messages.isEmpty()) << Tk.LastMessage().toStdString();
    EXPECT_TRUE(Machine().Int.Trap);
    EXPECT_FALSE(Machine().Int.Latch75);
    EXPECT_TRUE(Machine().Int.SID);
    EXPECT_EQ(Control<QLabel>(w, "lblRunStatus")->text(),
              QStringLiteral("case 1: its inputs are in the machine, the program at its start; "
                             "raise RST 7.5 before instruction 3 with CPU > Interrupts"));
}

TEST_F(WindowCheckTest, AProgramWithoutCasesIsCheckedAgainstAChosenFile) {
    MainWindow& w = Load("LDA 9000\r\nINR A\r\nSTA 9001\r\nHLT\r\n");
    // Cancelled: nothing is checked.
    EXPECT_EQ(Check(w), nullptr);
    ASSERT_EQ(Tk.FileDialogs.size(), 1);
    EXPECT_EQ(Tk.FileDialogs[0].Title, QStringLiteral("Choose the Cases"));

    QTemporaryDir dir;
    const QString cases = dir.filePath(QStringLiteral("lab.cases"));
    QFile file(cases);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Input --mem 9000=41\nExpect 9001=42 STEPS=4\n");
    file.close();
    Tk.FileAnswers.enqueue(cases);
    QTableWidget* grid = Check(w);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(Cell(grid, 0, 1), QStringLiteral("PASS"));

    // A case file with an error is told, with its line.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("Expect A=1G\n");
    file.close();
    Tk.FileAnswers.enqueue(cases);
    Control<QAction>(w, "mnuCheckProgram")->trigger();
    ASSERT_EQ(Tk.Messages.size(), 1);
    EXPECT_TRUE(
        Tk.Messages[0].Text.startsWith(QStringLiteral("The cases cannot be read: line 1: ")))
        << Tk.Messages[0].Text.toStdString();
    EXPECT_EQ(Tk.Messages[0].Title, QStringLiteral("Check Program"));
}

} // namespace
} // namespace pelmora::testing
