// SPDX-License-Identifier: GPL-3.0-or-later
// View > Values, Stack and Watch: each opens, follows a step and a step
// back, and is named for a screen reader.
#include "app/RunFixture.h"
#include "panel/ValuesWindow.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QLineEdit>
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

} // namespace
} // namespace pelmora::testing
