// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/MemoryPanel.h"

#include "app/CommandButton.h"
#include "app/WindowFixture.h"
#include "panel/ByteEditor.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

namespace pelmora::testing {
namespace {

// Drives the memory grid through an open window: the tests press its buttons, click cells and send
// keys, then compare the machine's bytes and the column list with what the grid shows. The model
// gives each start in the list a pair of columns, address and data, and puts the port pair last,
// so the start at index n has its data in column 2n + 1. Clicking an editable data cell lays the
// panel's ByteEditor over it, and key releases there store the byte. The last test uses the model
// alone, without a window.
class MemoryPanelTest : public WindowTest {
protected:
    MemoryPanel& Panel() { return Window->MemoryFrame(); }
    MemoryGridModel& Model() { return Panel().Model(); }
    // Reads the cell through the model, so the row need not be scrolled into view.
    QString Text(int row, int col) { return Model().index(row, col).data().toString(); }
    QStringList Headers() {
        QStringList headers;
        for (int c = 0; c < Model().columnCount(); ++c)
            headers << Model().headerData(c, Qt::Horizontal).toString();
        return headers;
    }
    // The answer has to be queued before the click, because the click asks for it before it
    // returns.
    void Add(const QString& answer) {
        Tk.InputAnswers.enqueue(answer);
        QTest::mouseClick(Control<QPushButton>(Panel(), "cmdAdd"), Qt::LeftButton);
    }
    void Remove(const QString& answer) {
        Tk.InputAnswers.enqueue(answer);
        QTest::mouseClick(Control<QPushButton>(Panel(), "cmdRemove"), Qt::LeftButton);
    }
    // Scrolls first, because visualRect gives viewport coordinates and a click on a row out of
    // view would miss it. The click goes to the viewport, which is the widget that receives a
    // table's mouse events.
    void ClickCell(int row, int col) {
        QTableView* grid = Control<QTableView>(Panel(), "grdRAM");
        const QModelIndex index = Model().index(row, col);
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }
    ByteEditor* Editor() { return Control<ByteEditor>(Panel(), "txtEdit"); }
};

TEST_F(MemoryPanelTest, DefaultGridShowsThreeColumnsAndPorts) {
    // 9101 is row 1 of the column that starts at 9100. That is the third pair, so the byte is
    // expected at row 1, column 5.
    Machine().Memory[0x9101] = 0xA5;
    Machine().Ports[0xFF] = 0x12;
    Open();
    EXPECT_EQ(Headers(), (QStringList{"Address", "Data", "Address", "Data", "Address", "Data",
                                      "IO Port", "Data"}));
    EXPECT_EQ(Model().rowCount(), 256);
    EXPECT_EQ(Text(0, 0), QStringLiteral("8000"));
    // Row 255 of the column from 9000: 9000 + FF = 90FF.
    EXPECT_EQ(Text(255, 2), QStringLiteral("90FF"));
    EXPECT_EQ(Text(1, 5), QStringLiteral("A5"));
    EXPECT_EQ(Text(255, 6), QStringLiteral("FF"));
    EXPECT_EQ(Text(255, 7), QStringLiteral("12"));
    EXPECT_EQ(Model().index(1, 5).data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("9101: A5"));
    // The ports' data column is as wide as any other.
    EXPECT_EQ(Control<QTableView>(Panel(), "grdRAM")->columnWidth(7),
              Control<QTableView>(Panel(), "grdRAM")->columnWidth(1));
    EXPECT_TRUE(Model().index(0, 6).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(Model().index(0, 1).data(Qt::BackgroundRole).value<QBrush>().color(),
              QColor(253, 255, 199));
    EXPECT_EQ(Model().index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
              QColor(228, 255, 204));
    EXPECT_TRUE(Editor()->isHidden());
}

TEST_F(MemoryPanelTest, AddColumnAsksAndChecksTheStart) {
    Open();
    Add(QStringLiteral("a000"));
    EXPECT_EQ(Tk.InputPrompts.last(), QStringLiteral("Enter starting address"));
    EXPECT_EQ(Tk.InputTitles.last(), QStringLiteral("Add Column"));
    // Four pairs for the starts and one for the ports make 10. The new pair goes in before the
    // ports, which move from column 6 to 8.
    ASSERT_EQ(Model().columnCount(), 10);
    EXPECT_EQ(Headers().at(6), QStringLiteral("Address"));
    EXPECT_EQ(Headers().at(8), QStringLiteral("IO Port"));
    EXPECT_EQ(Text(0, 6), QStringLiteral("A000"));
    EXPECT_EQ(Text(255, 6), QStringLiteral("A0FF"));
    // The list keeps the start as it was typed, in lower case, while the grid shows the address in
    // upper case.
    EXPECT_EQ(Window->Columns.ColStart[3], "a000");
    EXPECT_EQ(Control<QTableView>(Panel(), "grdRAM")->columnWidth(6),
              Control<QTableView>(Panel(), "grdRAM")->columnWidth(0));

    // The highest start allowed. Its 256 rows end at FEFF + FF = FFFE.
    Add(QStringLiteral("FEFF"));
    EXPECT_EQ(Model().columnCount(), 12);
    EXPECT_EQ(Text(255, 8), QStringLiteral("FFFE"));
    EXPECT_TRUE(Tk.Messages.isEmpty());

    // FF00 is one past the limit, and 10000 no longer fits in 16 bits. Both get the message and
    // add nothing.
    for (const char* outside : {"FF00", "10000"}) {
        Add(QString::fromLatin1(outside));
        ASSERT_EQ(Tk.Messages.size(), 1);
        EXPECT_EQ(Tk.Messages[0].Text,
                  QStringLiteral("The starting address must be between 0 and FEFF"));
        EXPECT_EQ(Tk.Messages[0].Title, QStringLiteral("Add Column"));
        EXPECT_EQ(Tk.Messages[0].Icon, MsgIcon::Information);
        Tk.Messages.clear();
    }
    // Text that is no hex number is dropped without a message, just like a cancelled prompt.
    Add(QStringLiteral("xyz"));
    Add(QString()); // cancelled
    EXPECT_TRUE(Tk.Messages.isEmpty());
    // Three default starts plus A000 and FEFF; the four other answers added nothing.
    EXPECT_EQ(Window->Columns.ColCount, 5);
}

TEST_F(MemoryPanelTest, FullListAsksNothingButStillRemoves) {
    Open();
    // The same start may be in the list many times, so one answer is enough to fill it.
    while (Window->Columns.ColCount < MaxColumns)
        Add(QStringLiteral("100"));
    // 51 starts make 102 columns, and the port pair brings them to 104.
    EXPECT_EQ(Model().columnCount(), 104);
    const auto asked = Tk.InputPrompts.size();
    // No answer is queued for this click, since a full list must not ask. The unchanged number of
    // prompts shows that it did not.
    QTest::mouseClick(Control<QPushButton>(Panel(), "cmdAdd"), Qt::LeftButton);
    EXPECT_EQ(Tk.InputPrompts.size(), asked);
    Remove(QStringLiteral("9000"));
    EXPECT_EQ(Window->Columns.ColCount, 50);
    // With 9000 gone, 9100 moves up into the second pair, at column 2.
    EXPECT_EQ(Text(0, 2), QStringLiteral("9100"));
}

TEST_F(MemoryPanelTest, RemoveColumnMatchesTheTextExactly) {
    Open();
    Add(QStringLiteral("8000"));
    // These two would name the same address as 8000 if read as numbers, but the start is compared
    // as text, so neither removes a column.
    Remove(QStringLiteral("8000 "));
    Remove(QStringLiteral("08000"));
    EXPECT_EQ(Tk.InputPrompts.last(),
              QStringLiteral("Enter a starting address. Your options are:\r\n"
                             "8000, 9000, 9100, 8000"));
    EXPECT_EQ(Tk.InputTitles.last(), QStringLiteral("Add Column"));
    EXPECT_EQ(Window->Columns.ColCount, 4);

    // 8000 is in the list twice, and the first one goes: 8000, 9000, 9100, 8000 becomes 9000,
    // 9100, 8000.
    Remove(QStringLiteral("8000"));
    EXPECT_EQ(Window->Columns.Joined(), "9000, 9100, 8000");
    EXPECT_EQ(Text(0, 0), QStringLiteral("9000"));
    EXPECT_EQ(Text(0, 4), QStringLiteral("8000"));

    for (const char* start : {"9000", "9100", "8000"})
        Remove(QString::fromLatin1(start));
    // The list may become empty. The port pair does not belong to it and stays, and Remove then
    // has nothing to offer, so it does not ask.
    EXPECT_EQ(Headers(), (QStringList{"IO Port", "Data"}));
    const auto asked = Tk.InputPrompts.size();
    QTest::mouseClick(Control<QPushButton>(Panel(), "cmdRemove"), Qt::LeftButton);
    EXPECT_EQ(Tk.InputPrompts.size(), asked);
}

TEST_F(MemoryPanelTest, ClearZeroesMemoryAndDisablesTheRunCommands) {
    Machine().Memory.fill(0x5A);
    Machine().Ports[3] = 7;
    Machine().A = 9;
    Open();
    // Puts the buttons in their state after an assembly and switches Halt on by hand, so that the
    // disabled commands further down are the work of the clear.
    Window->ApplyButtons(ButtonsAfterAssembly(Window->Buttons(), true));
    Control<QAction>(*Window, "mnuHalt")->setEnabled(true);
    EXPECT_EQ(Text(0, 1), QStringLiteral("5A"));
    QTest::mouseClick(Control<QPushButton>(Panel(), "cmdClear"), Qt::LeftButton);
    EXPECT_EQ(Machine().Memory[0x0000], 0);
    EXPECT_EQ(Machine().Memory[0xFFFF], 0);
    // The clear is for memory alone: ports and registers keep their values, in the machine and in
    // the grid.
    EXPECT_EQ(Machine().Ports[3], 7);
    EXPECT_EQ(Machine().A, 9);
    EXPECT_EQ(Text(0, 1), QStringLiteral("00"));
    EXPECT_EQ(Text(3, 7), QStringLiteral("07"));
    for (CommandButton* off :
         {Control<CommandButton>(*Window, "cmdSingleStep"),
          Control<CommandButton>(*Window, "cmdRun"), Control<CommandButton>(*Window, "cmdSlowRun"),
          Control<CommandButton>(*Window, "cmdHalt"), Control<CommandButton>(*Window, "cmdReset")})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_TRUE(Control<CommandButton>(*Window, "cmdCompile")->isEnabled());
    EXPECT_FALSE(Control<QAction>(*Window, "mnuRun")->isEnabled());

    Machine().Memory[0] = 1;
    Control<QAction>(*Window, "mnuMemoryClear")->trigger(); // the menu item runs the same command
    EXPECT_EQ(Machine().Memory[0], 0);
}

TEST_F(MemoryPanelTest, TypingStoresEveryKeyAndDownMovesOn) {
    Open();
    ClickCell(0, 1);
    ASSERT_TRUE(Editor()->isVisible());
    EXPECT_TRUE(Editor()->hasFocus());
    EXPECT_EQ(Editor()->text(), QStringLiteral("00"));
    EXPECT_EQ(Editor()->selectedText(), QStringLiteral("00"));
    EXPECT_EQ(Editor()->geometry(),
              Control<QTableView>(Panel(), "grdRAM")->visualRect(Model().index(0, 1)));

    // The opened editor has its text selected, so the first digit replaces 00. The byte is stored
    // after each key: 3 gives 03, and C after it gives 3C.
    QTest::keyClick(Editor(), Qt::Key_3);
    EXPECT_EQ(Machine().Memory[0x8000], 0x03);
    QTest::keyClick(Editor(), Qt::Key_C);
    EXPECT_EQ(Machine().Memory[0x8000], 0x3C);
    QTest::keyClick(Editor(), Qt::Key_1); // a third digit
    QTest::keyClick(Editor(), Qt::Key_G);
    // Neither the third digit nor the G gets in. The editor keeps the case as typed, and the grid
    // shows 3C once the cell is left.
    EXPECT_EQ(Editor()->text(), QStringLiteral("3c"));
    EXPECT_EQ(Machine().Memory[0x8000], 0x3C);

    QTest::keyClick(Editor(), Qt::Key_Down);
    EXPECT_EQ(Text(0, 1), QStringLiteral("3C"));
    EXPECT_EQ(Control<QTableView>(Panel(), "grdRAM")->currentIndex(), Model().index(1, 1));
    EXPECT_EQ(Panel().EditedCell(), Model().index(1, 1));
    EXPECT_EQ(Editor()->selectedText(), QStringLiteral("00"));

    // The first Backspace removes the selected 00 and the second finds the editor empty already.
    QTest::keyClick(Editor(), Qt::Key_Backspace);
    QTest::keyClick(Editor(), Qt::Key_Backspace);
    Machine().Memory[0x8001] = 0x44; // the empty editor stores 0 on the next release
    QTest::keyClick(Editor(), Qt::Key_Up);
    EXPECT_EQ(Machine().Memory[0x8001], 0x00);
    EXPECT_EQ(Control<QTableView>(Panel(), "grdRAM")->currentIndex(), Model().index(0, 1));
    QTest::keyClick(Editor(), Qt::Key_Up); // row 1 has nothing above
    EXPECT_EQ(Control<QTableView>(Panel(), "grdRAM")->currentIndex(), Model().index(0, 1));
    EXPECT_EQ(Machine().Memory[0x8000], 0x3C);
}

TEST_F(MemoryPanelTest, LastRowAndAddressCellsOpenNoEditor) {
    Open();
    ClickCell(0, 0);
    EXPECT_TRUE(Editor()->isHidden());
    // Row 255 shows its byte but cannot be edited, in any column clicked here; row 254 is the last
    // that opens the editor.
    ClickCell(255, 3);
    EXPECT_TRUE(Editor()->isHidden());

    ClickCell(254, 3);
    ASSERT_TRUE(Editor()->isVisible());
    // Down still moves the current cell to the last row, but the editor closes instead of
    // following it there.
    QTest::keyClick(Editor(), Qt::Key_Down);
    EXPECT_EQ(Control<QTableView>(Panel(), "grdRAM")->currentIndex(), Model().index(255, 3));
    EXPECT_TRUE(Editor()->isHidden());
}

// A digit typed on an address cell does not jump to an address that
// starts with it (the view's own keyboard search).
TEST_F(MemoryPanelTest, TypingOnAnAddressCellDoesNotJump) {
    Open();
    ClickCell(3, 0);
    QTableView* grid = Control<QTableView>(Panel(), "grdRAM");
    ASSERT_EQ(grid->currentIndex(), Model().index(3, 0));
    // A copy of the whole memory, kept on the heap because of its size. Comparing all of it
    // catches a stray store at whatever address it lands.
    const auto before = std::make_unique<decltype(Machine().Memory)>(Machine().Memory);
    for (const Qt::Key key : {Qt::Key_8, Qt::Key_0, Qt::Key_A})
        QTest::keyClick(grid, key);
    EXPECT_EQ(grid->currentIndex(), Model().index(3, 0));
    EXPECT_TRUE(Editor()->isHidden());
    EXPECT_TRUE(Machine().Memory == *before);
}

TEST_F(MemoryPanelTest, NeighbourRowsStayInViewAndScrollingHidesTheEditor) {
    Open();
    QTableView* grid = Control<QTableView>(Panel(), "grdRAM");
    grid->scrollToTop();
    // The last fully visible row: opening it scrolls one row down.
    int last = 0;
    // Steps on while the next row's bottom edge still lies inside the viewport, so last ends as
    // the lowest row shown in full.
    while (grid->rowViewportPosition(last + 1) + grid->rowHeight(last + 1) <=
           grid->viewport()->height())
        ++last;
    ClickCell(last, 1);
    // ClickCell's own scrollTo leaves a fully visible row where it is, so this one step comes from
    // opening the cell, which brings the row below into view.
    EXPECT_EQ(grid->verticalScrollBar()->value(), 1);
    EXPECT_TRUE(Editor()->isVisible());

    grid->verticalScrollBar()->setValue(20);
    EXPECT_TRUE(Editor()->isHidden());
}

TEST_F(MemoryPanelTest, DeleteKeyEditsTheByte) {
    Machine().Memory[0x8004] = 0x3C;
    Open();
    ClickCell(4, 1);
    // Setting the cursor drops the selection made on opening. Delete then takes just the 3 of 3C
    // and not the whole text.
    Editor()->setCursorPosition(0);
    // X11 delivers Delete with the character DEL (127) as its text.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    QApplication::sendEvent(Editor(), &del);
    EXPECT_EQ(Editor()->text(), QStringLiteral("C"));
    // The event above was a press alone. The release is what stores the remaining C, as 0C.
    QTest::keyRelease(Editor(), Qt::Key_Delete);
    EXPECT_EQ(Machine().Memory[0x8004], 0x0C);
}

// A key pressed on the grid is released over the editor that the press
// opened: that release must not move the row a second time.
TEST_F(MemoryPanelTest, GridArrowOpensTheEditorOneRowOn) {
    Open();
    QTableView* grid = Control<QTableView>(Panel(), "grdRAM");
    ClickCell(1, 1);
    // Escape hands the focus back to the grid with row 1 still current, which is where the arrow
    // key has to start from.
    QTest::keyClick(Editor(), Qt::Key_Escape);
    ASSERT_TRUE(grid->hasFocus());
    QTest::keyPress(grid, Qt::Key_Down);
    ASSERT_TRUE(Editor()->hasFocus());
    QTest::keyRelease(Editor(), Qt::Key_Down);
    EXPECT_EQ(grid->currentIndex(), Model().index(2, 1));
    EXPECT_EQ(Panel().EditedCell(), Model().index(2, 1));

    // Pressed and released in the editor, Down still moves one row.
    QTest::keyClick(Editor(), Qt::Key_Down);
    EXPECT_EQ(grid->currentIndex(), Model().index(3, 1));
}

TEST_F(MemoryPanelTest, ScrollingHandsTheFocusToTheGrid) {
    Open();
    ClickCell(0, 1);
    ASSERT_TRUE(Editor()->hasFocus());
    Control<QTableView>(Panel(), "grdRAM")->verticalScrollBar()->setValue(20);
    EXPECT_TRUE(Editor()->isHidden());
    EXPECT_TRUE(Control<QTableView>(Panel(), "grdRAM")->hasFocus());
}

TEST_F(MemoryPanelTest, PortDataCellEditsThePort) {
    // Memory at the same number holds a different byte, so a store that went to memory instead of
    // the port would show.
    Machine().Memory[0x003F] = 0x11;
    Open();
    ClickCell(0x3F, 7);
    QTest::keyClicks(Editor(), QStringLiteral("5a"));
    // Clicking another cell leaves the editor, and the port must hold the typed byte by then.
    ClickCell(0x40, 7);
    EXPECT_EQ(Machine().Ports[0x3F], 0x5A);
    EXPECT_EQ(Machine().Memory[0x003F], 0x11);
    EXPECT_EQ(Text(0x3F, 7), QStringLiteral("5A"));
}

TEST_F(MemoryPanelTest, PastedTextIsIgnoredUntilValid) {
    Machine().Memory[0x9000] = 0x11;
    Open();
    ClickCell(0, 3);
    Editor()->insert(QStringLiteral("xyz")); // a paste, past the key filter
    // The arrow changes no text. It is sent for its key release, which would store the byte if the
    // text were valid; End does the same for 7f below.
    QTest::keyClick(Editor(), Qt::Key_Right);
    EXPECT_EQ(Machine().Memory[0x9000], 0x11);
    ClickCell(1, 3); // leaving commits nothing either
    EXPECT_EQ(Machine().Memory[0x9000], 0x11);
    EXPECT_EQ(Text(0, 3), QStringLiteral("11"));

    ClickCell(0, 3);
    Editor()->insert(QStringLiteral("7f"));
    QTest::keyClick(Editor(), Qt::Key_End);
    EXPECT_EQ(Machine().Memory[0x9000], 0x7F);
}

TEST_F(MemoryPanelTest, RefreshUpdatesAnUntypedEditor) {
    Open();
    ClickCell(2, 1);
    Machine().Memory[0x8002] = 0x99; // a run changed the byte
    // Nothing has been typed since the cell was opened, so the editor may take the new byte. Had
    // it kept its old 00, leaving the cell could write that over the 99.
    Window->RefreshRAMDisplay();
    EXPECT_EQ(Editor()->text(), QStringLiteral("99"));
    ClickCell(3, 1);
    EXPECT_EQ(Machine().Memory[0x8002], 0x99);
}

TEST(MemoryGridModel, PassesTheModelTester) {
    auto machine = std::make_unique<MachineState>();
    ColumnList columns;
    MemoryGridModel model(*machine, columns);
    // The tester listens to the model's signals, so it has to exist before the first change. In
    // Fatal mode a broken model rule ends the program at that change.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.AddColumn(QStringLiteral("1234")), ColumnList::AddResult::Added);
    EXPECT_TRUE(model.RemoveColumn(QStringLiteral("9000")));
    model.Refresh();
    // The first pair still starts at 8000 after the adding and removing, so row 4 of column 1 is
    // 8004.
    EXPECT_TRUE(model.setData(model.index(4, 1), QStringLiteral("a5")));
    EXPECT_EQ(machine->Memory[0x8004], 0xA5);
    EXPECT_FALSE(model.setData(model.index(4, 1), QStringLiteral("xyz")));
    EXPECT_FALSE(model.setData(model.index(4, 0), 1)); // an address cell
    // The model itself refuses the last row, just as the panel opens no editor there.
    EXPECT_FALSE(model.setData(model.index(255, 1), 1));
    ColumnList none;
    // A list without any start leaves the two port columns.
    none.ColCount = 0;
    model.ReplaceColumns(none);
    EXPECT_EQ(model.columnCount(), 2);
}

} // namespace
} // namespace pelmora::testing
