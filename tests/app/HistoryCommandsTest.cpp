// SPDX-License-Identifier: GPL-3.0-or-later
// Step Back, Run Back and the flag explanations, through the window.
#include "app/HistoryCommands.h"

#include "app/RunFixture.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <vector>

namespace pelmora::testing {
namespace {

// A loop that writes memory and pushes: three passes, then HLT.
const std::string Loop = "LXI SP,9100\r\n"
                         "MVI B,03\r\n"
                         "LOOP: MVI A,0F\r\n"
                         "ADD B\r\n"
                         "STA 9000\r\n"
                         "PUSH PSW\r\n"
                         "DCR B\r\n"
                         "JNZ LOOP\r\n"
                         "HLT";

// ADD B with A = 3A, B = C6 sets every flag but S.
const std::string Adding = "MVI A,3A\r\nMVI B,C6\r\nADD B\r\nHLT";

// What the user sees of one state, and the machine behind it.
struct Seen {
    std::vector<QString> Boxes; // the register panel's boxes and flag buttons
    int SelStart = 0;
    int SelLength = 0;
    std::vector<std::uint8_t> Bytes; // memory and ports
    std::string Registers;
    // Member by member, so two states are equal only when boxes, selection, bytes and registers
    // all agree.
    friend bool operator==(const Seen&, const Seen&) = default;
};

// GoogleTest calls this to print a state in a failed comparison. It leaves out the boxes and
// bytes, so two states that differ only in memory print alike.
void PrintTo(const Seen& s, std::ostream* os) {
    *os << s.Registers << " selection " << s.SelStart << "+" << s.SelLength;
}

class HistoryCommandsTest : public RunTest {
protected:
    // Reads the widgets as well as the machine, so a step that restores the machine but leaves the
    // panel stale still fails. D, E, H and L are compared through their boxes; Halted is not part
    // of the result, so tests check it themselves.
    Seen Look(const MainWindow& w) {
        Seen s;
        for (const char* box : {"txtA", "txtF", "txtB", "txtC", "txtD", "txtE", "txtH", "txtL",
                                "txtPC", "txtSP", "txtTstates"})
            s.Boxes.push_back(Control<QLineEdit>(w, box)->text());
        for (const char* flag : {"txtSf", "txtZf", "txtACf", "txtPf", "txtCyf"})
            s.Boxes.push_back(Control<QPushButton>(w, flag)->text());
        const auto* editor = Control<SourceEditor>(w, "txtCode");
        s.SelStart = editor->SelStart();
        s.SelLength = editor->SelLength();
        const MachineState& m = Machine();
        s.Bytes.assign(m.Memory.begin(), m.Memory.end());
        // The ports follow the memory in the same vector, so one comparison covers both.
        s.Bytes.insert(s.Bytes.end(), m.Ports.begin(), m.Ports.end());
        char line[96];
        std::snprintf(line, sizeof line, "A=%02X F=%02X BC=%02X%02X SP=%04X PC=%04X T=%lld", m.A,
                      m.GetFlags(), m.B, m.C, m.SP, m.PC, static_cast<long long>(m.TStates));
        s.Registers = line;
        return s;
    }

    // The states Single Step goes through from the assembly to the HLT.
    std::vector<Seen> SteppedForward(MainWindow& w) {
        // The state before any step is element 0, so element i is the state after i steps. For
        // Loop that makes 22 states: 2 instructions, 3 passes of 6, and the HLT.
        std::vector<Seen> states{Look(w)};
        // Stops on the HLT itself, because one more Single Step would report and Reset. The limit
        // of 100 ends the walk if the program never halts, which is why callers assert Halted
        // afterwards.
        while (!Machine().Halted && states.size() < 100) {
            QTest::keyClick(&w, Qt::Key_F8);
            states.push_back(Look(w));
        }
        return states;
    }

    static QString Status(const MainWindow& w) {
        return Control<QLabel>(w, "lblRunStatus")->text();
    }

    // The same start again: a fresh machine, assembled.
    void Reassemble(MainWindow& w) {
        // Assembling sets PC, SP and the T-states but keeps registers such as B, so an earlier
        // walk would leak into the next one. The machine is replaced first, as the program has to
        // be assembled into the new memory.
        Machine() = MachineState{};
        Control<CommandButton>(w, "cmdCompile")->click();
    }
    // The state after assembly shows no line yet; going back to it shows
    // the first, as a step that ends there would.
    static void ExpectStart(const Seen& got, const Seen& start) {
        EXPECT_EQ(got.Boxes, start.Boxes);
        EXPECT_EQ(got.Bytes, start.Bytes);
        EXPECT_EQ(got.Registers, start.Registers);
        EXPECT_EQ(got.SelStart, 0);
        EXPECT_GT(got.SelLength, 0);
    }
};

// How the run went forward, and how many positions its end adds after the
// HLT (Run's Reset after the report).
struct Forward {
    const char* Name;
    Qt::Key Key;
    // Run needs one extra Step Back, from the Reset to the HLT; Slow Run and Single Step end at
    // the HLT's machine state already.
    int AfterHlt;
};

void PrintTo(const Forward& f, std::ostream* os) {
    *os << f.Name;
}

class StepBackAfterTest : public HistoryCommandsTest,
                          public ::testing::WithParamInterface<Forward> {};

// Records the program once with Single Step, then runs it again with the command under test and
// walks back through the recording. All three commands are held to the same states, so Run and
// Slow Run must keep a history as fine as single steps.
TEST_P(StepBackAfterTest, EveryStateComesBackAsItWasShownGoingForward) {
    MainWindow& w = Load(Loop);
    Reassemble(w);
    const std::vector<Seen> forward = SteppedForward(w);
    ASSERT_TRUE(Machine().Halted);
    Reassemble(w);
    ASSERT_EQ(Look(w).Registers, forward.front().Registers);
    ASSERT_EQ(Look(w).Bytes, forward.front().Bytes);

    // Single Step needs one key for each recorded state after the first; Run and Slow Run reach
    // the end with one key.
    if (GetParam().Key == Qt::Key_F8) {
        for (std::size_t i = 1; i < forward.size(); ++i)
            QTest::keyClick(&w, Qt::Key_F8);
    } else {
        QTest::keyClick(&w, GetParam().Key);
    }
    for (int i = 0; i < GetParam().AfterHlt; ++i)
        QTest::keyClick(&w, Qt::Key_F7);
    // Slow Run clears the HLT's highlight and Halted as it ends; the
    // machine is the one Single Step left.
    EXPECT_EQ(Look(w).Registers, forward.back().Registers);
    EXPECT_EQ(Look(w).Bytes, forward.back().Bytes);

    // The decrement happens in the condition, so with 22 states the body sees i from 20 down to 1.
    // State 21 was compared above, and state 0 is left to ExpectStart because its selection
    // differs.
    for (std::size_t i = forward.size() - 1; i-- > 1;) {
        QTest::keyClick(&w, Qt::Key_F7);
        ASSERT_EQ(Look(w), forward[i]) << "state " << i;
    }
    QTest::keyClick(&w, Qt::Key_F7);
    ExpectStart(Look(w), forward.front());
    // One step too many must leave the machine at the start and only say so in the status.
    QTest::keyClick(&w, Qt::Key_F7);
    ExpectStart(Look(w), forward.front());
    EXPECT_EQ(Status(w), QStringLiteral("Nothing to step back to"));
    EXPECT_EQ(Buttons(w), ButtonsReady);
}

// The last argument puts the command's name in the test name. GoogleTest accepts only letters,
// digits and underscores there, hence "SlowRun" without a space.
INSTANTIATE_TEST_SUITE_P(Commands, StepBackAfterTest,
                         ::testing::Values(Forward{"Run", Qt::Key_F5, 1},
                                           Forward{"SlowRun", Qt::Key_F3, 0},
                                           Forward{"SingleStep", Qt::Key_F8, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(HistoryCommandsTest, TheFirstStepBackAfterAFinishedRunShowsTheEndBeforeTheReset) {
    MainWindow& w = Assembled(Adding);
    QTest::keyClick(&w, Qt::Key_F5);
    ASSERT_EQ(Tk.Messages.size(), 1);
    ASSERT_EQ(Machine().PC, 0x8000);
    QTest::keyClick(&w, Qt::Key_F7);
    EXPECT_EQ(Machine().PC, 0x8005); // on the HLT
    // Two MVI at 7 each, ADD B at 4 and HLT at 5 make 23.
    EXPECT_EQ(Machine().TStates, 23);
    EXPECT_EQ(Control<QLineEdit>(w, "txtPC")->text(), QStringLiteral("8005"));
    EXPECT_EQ(Status(w), QStringLiteral("HLT: flags unchanged"));
    // Single Step from there: Halted came back too, so the report and Reset.
    QTest::keyClick(&w, Qt::Key_F8);
    EXPECT_EQ(Tk.Messages.size(), 2);
    EXPECT_EQ(Machine().PC, 0x8000);
}

// Builds a history of steps with two groups of edits between them, then walks back over it. Each
// group must count as one position, however many edits it holds, and stepping forward again must
// not bring the edits back.
TEST_F(HistoryCommandsTest, StepBackUndoesTheEditsBetweenTwoStepsAsOne) {
    MainWindow& w = Assembled(Loop);
    QTest::keyClick(&w, Qt::Key_F8);
    QTest::keyClick(&w, Qt::Key_F8); // MVI B,03
    const Seen beforeEdits = Look(w);

    auto* boxB = Control<QLineEdit>(w, "txtB");
    boxB->setFocus();
    boxB->setText(QStringLiteral("07"));
    // Setting the text alone does not go through the user's way of entering a value; moving the
    // focus away completes the entry.
    Control<SourceEditor>(w, "txtCode")->setFocus(); // the box is left: B taken
    ASSERT_EQ(Machine().B, 0x07);
    QAbstractItemModel* grid = Control<QTableView>(w, "grdRAM")->model();
    // Row 40h of the first memory column, which starts at 8000, is address 8040.
    ASSERT_TRUE(grid->setData(grid->index(0x40, 1), QStringLiteral("AB")));
    ASSERT_EQ(Machine().Memory[0x8040], 0xAB);
    QTest::keyClick(&w, Qt::Key_F8); // MVI A,0F
    QTest::keyClick(&w, Qt::Key_F8); // ADD B, with the new B
    // 0F + 07 = 16h; with the B of 03 that the program loaded it would be 12h.
    EXPECT_EQ(Machine().A, 0x16);
    // A data file loaded and a flag toggled, between two steps.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bytes.dat"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("9000 : 11 22 \r\n");
    file.close();
    // Queued before the command is triggered, as the file dialog's answer is taken from here.
    Tk.FileAnswers.enqueue(path);
    Control<QAction>(w, "mnuLoadData")->trigger();
    ASSERT_EQ(Machine().Memory[0x9001], 0x22);
    Control<QPushButton>(w, "txtCyf")->click();
    ASSERT_TRUE(Machine().CY);
    QTest::keyClick(&w, Qt::Key_F8); // STA 9000
    const Seen afterLoad = Look(w);

    QTest::keyClick(&w, Qt::Key_F7); // STA
    QTest::keyClick(&w, Qt::Key_F7); // the load and the flag
    // 9001 is the byte to watch: the file put 22 there and the program never writes it, whereas
    // STA overwrites the file's 11 at 9000.
    EXPECT_EQ(Machine().Memory[0x9001], 0x00);
    EXPECT_FALSE(Machine().CY);
    EXPECT_EQ(Control<QPushButton>(w, "txtCyf")->text(), QStringLiteral("0"));
    QTest::keyClick(&w, Qt::Key_F8); // STA again, without the load
    EXPECT_EQ(Machine().Memory[0x9001], 0x00);
    EXPECT_NE(Look(w), afterLoad);
    QTest::keyClick(&w, Qt::Key_F7);

    // These two take back ADD B and MVI A,0F. B is still 07 here, since the edits lie one position
    // further back.
    QTest::keyClick(&w, Qt::Key_F7);
    QTest::keyClick(&w, Qt::Key_F7);
    EXPECT_EQ(Machine().B, 0x07);
    // An edit came last: nothing to explain.
    EXPECT_TRUE(Status(w).isEmpty());
    QTest::keyClick(&w, Qt::Key_F7); // both edits
    EXPECT_EQ(Look(w), beforeEdits);
    EXPECT_EQ(boxB->text(), QStringLiteral("03"));
    EXPECT_EQ(Machine().Memory[0x8040], 0x00);
    EXPECT_EQ(Status(w), QStringLiteral("MVI B,03: flags unchanged"));
    // Forward again without the edits: the first future.
    QTest::keyClick(&w, Qt::Key_F8);
    QTest::keyClick(&w, Qt::Key_F8);
    // 0F + 03 = 12h, so B is the program's own value again and not the edited 07.
    EXPECT_EQ(Machine().A, 0x12);
}

TEST_F(HistoryCommandsTest, RunBackGoesToTheStateAfterAssembly) {
    MainWindow& w = Assembled(Loop);
    const Seen start = Look(w);
    QTest::keyClick(&w, Qt::Key_F5);
    ASSERT_EQ(Tk.Messages.size(), 1);
    // Shift+F7 passes over every step and the Reset at once, where F7 would stop at each.
    QTest::keyClick(&w, Qt::Key_F7, Qt::ShiftModifier);
    ExpectStart(Look(w), start);
    EXPECT_TRUE(Status(w).isEmpty());
    QTest::keyClick(&w, Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_EQ(Status(w), QStringLiteral("Nothing to run back to"));
    EXPECT_EQ(Look(w).Registers, start.Registers);
}

TEST_F(HistoryCommandsTest, TheLastInstructionsFlagsAreExplainedAfterEachStep) {
    MainWindow& w = Assembled(Adding);
    auto* z = Control<QPushButton>(w, "txtZf");
    auto* s = Control<QPushButton>(w, "txtSf");
    // The low digits A + 6 = 10h carry into the high digit, and 3 + C + 1 = 10h carries out of bit
    // 7. That leaves A = 00, which has no 1 bits, an even number.
    const QString add = QStringLiteral(
        "ADD B: 3A + C6 = 100h, A = 00; Z=1 result 0; CY=1 carry out of bit 7; AC=1 low "
        "digits A + 6 = 10h \u2265 10; P=1 even number of 1 bits; S=0 bit 7 clear");
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&w, Qt::Key_F8);
    EXPECT_EQ(Status(w), add);
    EXPECT_EQ(z->toolTip(), QStringLiteral("Z=1 result 0"));
    EXPECT_EQ(z->accessibleDescription(), QStringLiteral("1, changed, Z=1 result 0"));
    EXPECT_EQ(s->toolTip(), QStringLiteral("S=0 bit 7 clear"));
    EXPECT_EQ(Control<QPushButton>(w, "txtCyf")->toolTip(),
              QStringLiteral("CY=1 carry out of bit 7"));

    QTest::keyClick(&w, Qt::Key_F8); // HLT
    EXPECT_EQ(Status(w), QStringLiteral("HLT: flags unchanged"));
    EXPECT_EQ(z->toolTip(), QStringLiteral("Z unchanged"));
    // The explanation goes back along with the state: it describes the instruction that led to the
    // state shown, not the one just undone.
    QTest::keyClick(&w, Qt::Key_F7);
    EXPECT_EQ(Status(w), add);
    EXPECT_EQ(z->toolTip(), QStringLiteral("Z=1 result 0"));
    QTest::keyClick(&w, Qt::Key_F7);
    EXPECT_EQ(Status(w), QStringLiteral("MVI B,C6: flags unchanged"));

    // A flag the user sets has no reason from the program.
    z->click();
    EXPECT_TRUE(z->toolTip().isEmpty());
    EXPECT_EQ(z->accessibleDescription(), z->text());
    // A new assembly: nothing ran yet.
    Control<CommandButton>(w, "cmdCompile")->click();
    EXPECT_TRUE(Status(w).isEmpty());
    EXPECT_TRUE(s->toolTip().isEmpty());
    EXPECT_EQ(s->accessibleDescription(), s->text());
}

TEST_F(HistoryCommandsTest, TheCommandsStandInTheCpuMenuAndAreOnBetweenRunsOfTheAssembledText) {
    MainWindow& w = Load(Adding);
    auto* back = Control<QAction>(w, "mnuStepBack");
    auto* runBack = Control<QAction>(w, "mnuRunBack");
    EXPECT_EQ(back->shortcut(), QKeySequence(Qt::Key_F7));
    EXPECT_EQ(runBack->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F7));
    const QList<QAction*> items = Control<QMenu>(w, "mnuCPU")->actions();
    const auto at = items.indexOf(back);
    // Also guards the neighbours read below: an action not in the menu has index -1, which can't
    // be greater than Single Step's.
    ASSERT_GT(at, items.indexOf(Control<QAction>(w, "mnuSingleStep")));
    EXPECT_TRUE(items.value(at - 1)->isSeparator());
    EXPECT_EQ(items.value(at + 1), runBack);

    // Checks that both commands agree before returning the state of one, so each use below covers
    // the pair.
    const auto on = [&] {
        EXPECT_EQ(back->isEnabled(), runBack->isEnabled());
        return back->isEnabled();
    };
    EXPECT_FALSE(on());
    Control<CommandButton>(w, "cmdCompile")->click();
    EXPECT_TRUE(on());
    // Starts as true so that the check after Slow Run also fails if the hook is never called.
    bool duringRun = true;
    Tk.OnProcessEvents = [&] { duringRun = back->isEnabled() || runBack->isEnabled(); };
    Control<CommandButton>(w, "cmdSlowRun")->click();
    EXPECT_FALSE(duringRun);
    EXPECT_TRUE(on());
    // Clear stops the program, not the way back to it.
    Control<QAction>(w, "mnuMemoryClear")->trigger();
    EXPECT_FALSE(Buttons(w).SingleStep);
    EXPECT_TRUE(on());
    Control<SourceEditor>(w, "txtCode")->SetText("NOP");
    EXPECT_FALSE(on());
    Control<CommandButton>(w, "cmdCompile")->click();
    EXPECT_TRUE(on());
    // A failed assembly leaves its own attempt in memory.
    Control<SourceEditor>(w, "txtCode")->SetText("MVI Q,1");
    Control<CommandButton>(w, "cmdCompile")->click();
    ASSERT_EQ(Tk.Messages.size(), 1);
    EXPECT_FALSE(on());
    Control<SourceEditor>(w, "txtCode")->SetText(Adding);
    Control<CommandButton>(w, "cmdCompile")->click();
    EXPECT_TRUE(on());
}

TEST_F(HistoryCommandsTest, StepBackAcrossClearRestoresMemoryAndTheWayForward) {
    MainWindow& w = Load(Loop);
    Reassemble(w);
    const std::vector<Seen> forward = SteppedForward(w);
    ASSERT_TRUE(Machine().Halted);
    Reassemble(w);
    // LXI, MVI B, MVI A, ADD B, STA, PUSH PSW: six steps, so memory holds data written by the
    // program when Clear wipes it.
    constexpr std::size_t taken = 6; // past STA 9000 and PUSH PSW
    for (std::size_t i = 0; i < taken; ++i)
        QTest::keyClick(&w, Qt::Key_F8);
    ASSERT_EQ(Look(w), forward[taken]);

    Control<QAction>(w, "mnuMemoryClear")->trigger();
    Control<QPushButton>(w, "txtCyf")->click(); // an edit after Clear goes back with it
    // Clear wipes the program too, so the steps forward below work only if Step Back has restored
    // the code along with the data.
    ASSERT_TRUE(std::all_of(Machine().Memory.begin(), Machine().Memory.end(),
                            [](std::uint8_t b) { return b == 0; }));
    ASSERT_FALSE(Buttons(w).SingleStep);
    QTest::keyClick(&w, Qt::Key_F7);
    EXPECT_EQ(Look(w), forward[taken]);
    EXPECT_EQ(Buttons(w), ButtonsReady);
    EXPECT_TRUE(Control<QAction>(w, "mnuStepOver")->isEnabled());

    // Goes on to the HLT against the recording, which shows that the restored state can be run and
    // not just looked at.
    for (std::size_t i = taken + 1; i < forward.size(); ++i) {
        QTest::keyClick(&w, Qt::Key_F8);
        ASSERT_EQ(Look(w), forward[i]) << "state " << i;
    }
}

TEST_F(HistoryCommandsTest, RunBackAcrossClearGoesToTheStartAndRunsAgain) {
    MainWindow& w = Assembled(Loop);
    const Seen start = Look(w);
    QTest::keyClick(&w, Qt::Key_F5);
    ASSERT_EQ(Tk.Messages.size(), 1);
    // The last pass has B = 01 and stores 0F + 01 = 10h. Being nonzero, it can be told from
    // cleared memory, and the second run must store it again.
    const std::uint8_t stored = Machine().Memory[0x9000];
    ASSERT_NE(stored, 0);
    Control<QAction>(w, "mnuMemoryClear")->trigger();

    QTest::keyClick(&w, Qt::Key_F7, Qt::ShiftModifier);
    ExpectStart(Look(w), start);
    EXPECT_EQ(Buttons(w), ButtonsReady);
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(Tk.Messages.size(), 2);
    EXPECT_EQ(Tk.Messages.last().Text, Tk.Messages.first().Text);
    EXPECT_EQ(Machine().Memory[0x9000], stored);
}

TEST_F(HistoryCommandsTest, AfterClearAndAnEditOfTheSourceNothingGoesBack) {
    MainWindow& w = Assembled(Loop);
    QTest::keyClick(&w, Qt::Key_F8);
    Control<QAction>(w, "mnuMemoryClear")->trigger();
    Control<SourceEditor>(w, "txtCode")->SetText(Adding);
    QTest::keyClick(&w, Qt::Key_F7);
    QTest::keyClick(&w, Qt::Key_F7, Qt::ShiftModifier);
    // Calls the handler directly, past the disabled menu action and its key, so the handler itself
    // has to refuse.
    w.findChild<HistoryCommands*>()->mnuStepBack_Click();
    EXPECT_EQ(Machine().Memory[0x8000], 0);
    // The one step taken was LXI SP, 3 bytes long. PC still at 8003 shows that neither command
    // went back to 8000, just as the zero at 8000 shows that the old program did not return.
    EXPECT_EQ(Machine().PC, 0x8003);
    EXPECT_EQ(Buttons(w), ButtonsAfterInvalidation(ButtonsReady));
}

} // namespace
} // namespace pelmora::testing
