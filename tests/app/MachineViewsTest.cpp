// SPDX-License-Identifier: GPL-3.0-or-later
// View > Values, Stack and Watch: each opens, follows a step and a step
// back, and is named for a screen reader.
#include "app/RunFixture.h"
#include "panel/StackWindow.h"
#include "panel/ValuesWindow.h"
#include "panel/WatchWindow.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>

namespace pelmora::testing {
namespace {

const std::string Pushing = "MVI A,3C\r\n"
                            "LXI B,12FC\r\n"
                            "LXI H,9000\r\n"
                            "PUSH B\r\n"
                            "CALL SUB\r\n"
                            "HLT\r\n"
                            "SUB: MOV M,A\r\n"
                            "RET";

using MachineViewsTest = RunTest;

template <class View> View* OpenView(MainWindow& w, const char* item, const char* name) {
    QAction* action = Control<QAction>(w, item);
    EXPECT_TRUE(action->isEnabled());
    action->trigger();
    auto* view = Control<View>(w, name);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->windowTitle(), action->text().remove(QLatin1Char('&')));
    EXPECT_EQ(view->accessibleName(), view->windowTitle());
    return view;
}

QString Cell(const QTableView* table, int row, int column) {
    return table->model()->index(row, column).data().toString();
}

void Step(MainWindow& w, int count = 1) {
    for (int i = 0; i < count; ++i)
        Control<QAction>(w, "mnuSingleStep")->trigger();
}

TEST_F(MachineViewsTest, ValuesFollowAStepAndAStepBack) {
    MainWindow& w = Assembled(Pushing);
    auto* values = OpenView<ValuesWindow>(w, "mnuValues", "frmValues");
    const QTableView* table = values->grdValues;
    EXPECT_EQ(table->accessibleName(), QStringLiteral("Values"));
    // Row A: hexadecimal, unsigned, signed, binary, ASCII.
    EXPECT_EQ(Cell(table, 0, 0), QStringLiteral("00"));
    Step(w, 2);
    EXPECT_EQ(Cell(table, 0, 0), QStringLiteral("3C"));
    EXPECT_EQ(Cell(table, 0, 1), QStringLiteral("60"));
    EXPECT_EQ(Cell(table, 0, 2), QStringLiteral("+60"));
    EXPECT_EQ(Cell(table, 0, 3), QStringLiteral("0011 1100"));
    EXPECT_EQ(Cell(table, 0, 4), QStringLiteral("'<'"));
    // Row BC as a word and C as a signed byte.
    EXPECT_EQ(Cell(table, 7, 0), QStringLiteral("12FC"));
    EXPECT_EQ(Cell(table, 2, 2), QStringLiteral("-4"));
    EXPECT_EQ(table->model()->index(0, 0).data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("A hexadecimal 3C"));
    Control<QAction>(w, "mnuStepBack")->trigger();
    EXPECT_EQ(Cell(table, 7, 0), QStringLiteral("0000"));
    EXPECT_EQ(Cell(table, 0, 0), QStringLiteral("3C"));
}

// A value typed in any base reaches the machine and the register panel.
TEST_F(MachineViewsTest, AValueTypedInAnyBaseIsStored) {
    MainWindow& w = Assembled(Pushing);
    auto* values = OpenView<ValuesWindow>(w, "mnuValues", "frmValues");
    QAbstractItemModel* model = values->grdValues->model();
    EXPECT_TRUE(model->setData(model->index(0, 2), QStringLiteral("-1")));
    EXPECT_EQ(Machine().A, 0xFF);
    EXPECT_EQ(Control<QLineEdit>(w, "txtA")->text(), QStringLiteral("FF"));
    EXPECT_TRUE(model->setData(model->index(9, 3), QStringLiteral("1001 0000 0000 0001")));
    EXPECT_EQ(Machine().HL(), 0x9001);
    EXPECT_EQ(Cell(values->grdValues, 5, 0), QStringLiteral("90"));
    EXPECT_EQ(Control<QLineEdit>(w, "txtH")->text(), QStringLiteral("90"));
    // No value: the register keeps what it had.
    EXPECT_FALSE(model->setData(model->index(1, 1), QStringLiteral("300")));
    EXPECT_EQ(Machine().B, 0);
    EXPECT_FALSE(model->flags(model->index(9, 4)).testFlag(Qt::ItemIsEditable));
}

// Typed through the real editor: the value is stored when the cell is left.
TEST_F(MachineViewsTest, TheTypedCellIsStoredWhenLeft) {
    MainWindow& w = Assembled(Pushing);
    auto* values = OpenView<ValuesWindow>(w, "mnuValues", "frmValues");
    QTableView* table = values->grdValues;
    QApplication::setActiveWindow(values);
    table->setFocus();
    table->setCurrentIndex(table->model()->index(1, 1));
    // The first key opens the cell's editor, which takes the rest.
    QTest::keyClick(table, Qt::Key_2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, table);
    QTest::keyClicks(editor, QStringLiteral("00"));
    EXPECT_EQ(Machine().B, 0);
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(Machine().B, 200);
    EXPECT_EQ(Cell(table, 1, 0), QStringLiteral("C8"));
}

TEST_F(MachineViewsTest, TheStackFollowsStepsAndStepBackWithItsNotes) {
    MainWindow& w = Assembled(Pushing);
    auto* stack = OpenView<StackWindow>(w, "mnuStack", "frmStack");
    const QTableView* table = stack->grdStack;
    EXPECT_EQ(table->accessibleName(), QStringLiteral("Stack"));
    QAbstractItemModel* model = table->model();
    EXPECT_EQ(model->headerData(0, Qt::Vertical).toString(), QStringLiteral("SP"));
    EXPECT_EQ(Cell(table, 0, 0), QStringLiteral("FFF0"));
    Step(w, 5);
    EXPECT_EQ(Cell(table, 0, 0), QStringLiteral("FFEC"));
    EXPECT_EQ(Cell(table, 0, 1), QStringLiteral("800C"));
    EXPECT_EQ(Cell(table, 0, 2), QStringLiteral("return address of CALL at 8009h (line 5)"));
    EXPECT_EQ(Cell(table, 1, 1), QStringLiteral("12FC"));
    EXPECT_EQ(Cell(table, 1, 2), QStringLiteral("PUSH B at 8008h (line 4)"));
    EXPECT_EQ(model->headerData(1, Qt::Vertical).toString(), QStringLiteral("SP+2"));
    EXPECT_EQ(model->index(1, 2).data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("SP+2, FFEEh: PUSH B at 8008h (line 4)"));
    Control<QAction>(w, "mnuStepBack")->trigger();
    EXPECT_EQ(Cell(table, 0, 0), QStringLiteral("FFEE"));
    EXPECT_EQ(Cell(table, 0, 2), QStringLiteral("PUSH B at 8008h (line 4)"));
    // A Run to the end: the notes come from the history, the view shows the
    // stack after the run's Reset (SP at FFF0 again).
    Control<QAction>(w, "mnuRun")->trigger();
    EXPECT_EQ(Cell(table, 0, 0), QStringLiteral("FFF0"));
    Control<QAction>(w, "mnuStepBack")->trigger();
    Control<QAction>(w, "mnuStepBack")->trigger();
    Control<QAction>(w, "mnuStepBack")->trigger();
    EXPECT_EQ(Cell(table, 0, 0), QStringLiteral("FFEC"));
    EXPECT_EQ(Cell(table, 0, 2), QStringLiteral("return address of CALL at 8009h (line 5)"));
}

// Sixteen words at first, more when the view scrolls to its end.
TEST_F(MachineViewsTest, TheStackShowsMoreOnScroll) {
    MainWindow& w = Assembled("LXI SP,9000\r\nHLT");
    auto* stack = OpenView<StackWindow>(w, "mnuStack", "frmStack");
    Step(w);
    QAbstractItemModel* model = stack->grdStack->model();
    EXPECT_EQ(model->rowCount(), 16);
    ASSERT_TRUE(model->canFetchMore({}));
    model->fetchMore({});
    EXPECT_EQ(model->rowCount(), 32);
    EXPECT_EQ(Cell(stack->grdStack, 31, 0), QStringLiteral("903E"));
}

// B counts down from 3 into 9000h: a watch on it follows every step.
const std::string Counting = "MVI B,03\r\n"
                             "LOOP: MOV A,B\r\n"
                             "STA 9000\r\n"
                             "DCR B\r\n"
                             "JNZ LOOP\r\n"
                             "HLT";

void AddWatch(WatchWindow* view, const QString& text) {
    view->txtWatch->setText(text);
    QTest::keyClick(view->txtWatch, Qt::Key_Return);
}

TEST_F(MachineViewsTest, WatchesFollowStepsAndStepBackWithTheirChangedMark) {
    MainWindow& w = Assembled(Counting);
    auto* watch = OpenView<WatchWindow>(w, "mnuWatch", "frmWatch");
    EXPECT_EQ(watch->grdWatch->accessibleName(), QStringLiteral("Watches"));
    EXPECT_EQ(watch->txtWatch->accessibleName(), QStringLiteral("New watch"));
    AddWatch(watch, QStringLiteral("9000"));
    AddWatch(watch, QStringLiteral("loop+1..loop+2"));
    AddWatch(watch, QStringLiteral("9000.."));
    EXPECT_EQ(watch->lblWatchError->text(), QStringLiteral("An address is missing"));
    EXPECT_EQ(watch->txtWatch->text(), QStringLiteral("9000.."));
    const QTableView* table = watch->grdWatch;
    ASSERT_EQ(table->model()->rowCount(), 2);
    EXPECT_EQ(Cell(table, 0, 1), QStringLiteral("00"));
    // LOOP+1: STA 9000's opcode and its low byte.
    EXPECT_EQ(Cell(table, 1, 1), QStringLiteral("32 00"));
    Step(w, 3);
    EXPECT_EQ(Cell(table, 0, 1), QStringLiteral("03"));
    EXPECT_EQ(Cell(table, 0, 5), QStringLiteral("changed"));
    EXPECT_EQ(table->model()->index(0, 5).data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("9000, changed: changed"));
    EXPECT_EQ(Cell(table, 1, 5), QString());
    Step(w);
    EXPECT_EQ(Cell(table, 0, 5), QString());
    Control<QAction>(w, "mnuStepBack")->trigger();
    Control<QAction>(w, "mnuStepBack")->trigger();
    EXPECT_EQ(Cell(table, 0, 1), QStringLiteral("00"));
    // Kept for the next start.
    EXPECT_EQ(QSettings(QStringLiteral("Pelmora"), QStringLiteral("Pelmora"))
                  .value(QStringLiteral("Watch/Items"))
                  .toStringList(),
              (QStringList{QStringLiteral("9000"), QStringLiteral("loop+1..loop+2")}));
    watch->grdWatch->setCurrentIndex(table->model()->index(0, 0));
    watch->cmdRemoveWatch->click();
    ASSERT_EQ(table->model()->rowCount(), 1);
    EXPECT_EQ(Cell(table, 0, 0), QStringLiteral("loop+1..loop+2"));
}

TEST_F(MachineViewsTest, AConditionStopsARunAndSaysWhere) {
    MainWindow& w = Assembled(Counting);
    auto* watch = OpenView<WatchWindow>(w, "mnuWatch", "frmWatch");
    AddWatch(watch, QStringLiteral("stop when [9000h] = 02"));
    Control<QAction>(w, "mnuRun")->trigger();
    EXPECT_TRUE(Tk.Messages.isEmpty()) << Tk.LastMessage().toStdString();
    EXPECT_EQ(Machine().Memory[0x9000], 0x02);
    EXPECT_EQ(Machine().PC, 0x8006);
    EXPECT_EQ(w.statusBar()->findChild<QLabel*>(QStringLiteral("lblRunStatus"))->text(),
              QStringLiteral("Stopped when [9000h] = 02 at line 5 (8006h)"));
    EXPECT_EQ(Cell(watch->grdWatch, 0, 4), QStringLiteral("true"));
    // Removed, the condition stops nothing: the run ends with its report.
    watch->grdWatch->setCurrentIndex(watch->grdWatch->model()->index(0, 0));
    watch->cmdRemoveWatch->click();
    Control<QAction>(w, "mnuRun")->trigger();
    EXPECT_EQ(Tk.Messages.size(), 1);
}

// Watches come back at the next start, their labels found by the first
// assembly. Each run stops where a condition becomes true again.
TEST_F(MachineViewsTest, WatchesAreKeptBetweenRuns) {
    QSettings(QStringLiteral("Pelmora"), QStringLiteral("Pelmora"))
        .setValue(QStringLiteral("Watch/Items"),
                  QStringList{QStringLiteral("B = 01"), QStringLiteral("PC = LOOP")});
    MainWindow& w = Assembled(Counting);
    const std::pair<int, int> stops[] = {{3, 0x8002}, {2, 0x8002}, {1, 0x8007}};
    for (const auto& [b, pc] : stops) {
        Control<QAction>(w, "mnuRun")->trigger();
        EXPECT_EQ(Machine().B, b);
        EXPECT_EQ(Machine().PC, pc);
    }
    EXPECT_TRUE(Tk.Messages.isEmpty());
}

} // namespace
} // namespace pelmora::testing
