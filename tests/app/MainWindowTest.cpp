// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandButton.h"
#include "app/WindowFixture.h"
#include "editor/SourceEditor.h"
#include "panel/MemoryPanel.h"
#include "panel/RegisterPanel.h"

#include <QAction>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace pelmora::testing {
namespace {

using MainWindowTest = WindowTest;

// Pins the pixel layout of a first start. Places are measured in the client area, so the menu bar
// and the window's frame do not count.
TEST_F(MainWindowTest, LayoutAtTheBaseSize) {
    MainWindow& w = Open();
    EXPECT_EQ(w.ClientArea()->size(), QSize(792, 554));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Pelmora - [Untitled]"));
    EXPECT_EQ(w.objectName(), QStringLiteral("frmMain"));

    struct Place {
        const char* Name;
        QRect Where;
    };
    // Neighbouring buttons share one pixel column: the first spans 8 to 96 and the second starts
    // at 96.
    const Place places[] = {
        {"cmdCompile", {8, 8, 89, 25}},
        {"cmdSingleStep", {96, 8, 89, 25}},
        {"cmdRun", {184, 8, 89, 25}},
        {"cmdSlowRun", {272, 8, 89, 25}},
        {"cmdHalt", {360, 8, 89, 25}},
        {"cmdReset", {448, 8, 89, 25}},
        {"cmdCodeAssistant", {536, 8, 137, 25}},
        {"cmdDelay", {672, 8, 113, 25}},
        {"editorArea", {8, 40, 465, 505}},
        {"frmRegs", {480, 40, 305, 129}},
        {"frmRAM", {480, 176, 305, 369}},
    };
    for (const Place& p : places) {
        auto* widget = w.ClientArea()->findChild<QWidget*>(QString::fromLatin1(p.Name));
        // A missing widget ends the test here, before its geometry is read through a null pointer.
        ASSERT_TRUE(widget) << p.Name;
        EXPECT_EQ(widget->geometry(), p.Where) << p.Name;
    }
    // These three places are relative to the panels that hold the controls, not to the client
    // area.
    EXPECT_EQ(Control<QLineEdit>(w, "txtA")->geometry(), QRect(32, 24, 25, 21));
    EXPECT_EQ(Control<QPushButton>(w, "txtCyf")->geometry(), QRect(248, 32, 17, 17));
    EXPECT_EQ(Control<QTableView>(w, "grdRAM")->geometry(), QRect(0, 32, 305, 337));

    // The editor fills its area.
    auto* editor = Control<QPlainTextEdit>(w, "txtCode");
    // The editor sits inside another widget, so its corner is mapped to the client area before it
    // is compared.
    EXPECT_EQ(QRect(editor->mapTo(w.ClientArea(), QPoint()), editor->size()),
              QRect(8, 40, 465, 505));
}

TEST_F(MainWindowTest, LayoutGrowsWithTheWindowAndNeverShrinks) {
    MainWindow& w = Open();
    QWidget* client = w.ClientArea();
    // What the window needs around its client area depends on style and font, so it is measured
    // and added to each wanted client size.
    const QSize frame = w.size() - client->size();
    auto* editor = Control<QPlainTextEdit>(w, "txtCode");
    auto* grid = Control<QTableView>(w, "grdRAM");
    // The row under the viewport's last pixel is the last one in view; it is compared again after
    // the growth.
    const int rowsBefore = grid->rowAt(grid->viewport()->height() - 1);

    w.resize(QSize(1192, 854) + frame);
    // The new size has to pass through the event loop before the places below are settled.
    QApplication::processEvents();
    ASSERT_EQ(client->size(), QSize(1192, 854));
    // The first start's columns fit at the base width, so the editor takes
    // all the growth.
    EXPECT_LE(w.MemoryFrame().WidthToShowAllColumns(), 305);
    // The client area grew by 400 by 300, so the width goes from 465 to 865 and the height from
    // 505 to 805.
    EXPECT_EQ(editor->size(), QSize(465 + 400, 805));
    // The left edge of the right-hand panels: 880, with the same gap of 7 pixels after the editor
    // as at the base size, where 473 is followed by 480.
    const int right = 8 + 465 + 400 + 7;
    EXPECT_EQ(w.Registers().geometry(), QRect(right, 40, 305, 129));
    // The register panel keeps its height, so the memory frame takes all 300 pixels: 369 becomes
    // 669, of which the grid gets 637 below its top 32.
    EXPECT_EQ(w.MemoryFrame().geometry(), QRect(right, 176, 305, 669));
    EXPECT_EQ(grid->geometry(), QRect(0, 32, 305, 637));
    // Every column shows, and more rows.
    const auto lastColumnShows = [grid] {
        const int last = grid->model()->columnCount() - 1;
        return grid->columnViewportPosition(last) + grid->columnWidth(last) <=
               grid->viewport()->width();
    };
    EXPECT_TRUE(lastColumnShows());
    // The 300 pixels gained must bring at least 16 more rows into view.
    EXPECT_GT(grid->rowAt(grid->viewport()->height() - 1), rowsBefore + 15);
    // The button row stays where it is.
    EXPECT_EQ(Control<QPushButton>(w, "cmdDelay")->geometry(), QRect(672, 8, 113, 25));
    // This frame opens over the register panel's corner, so it has to move along with it.
    EXPECT_EQ(Control<QGroupBox>(w, "frmCA")->pos(), QPoint(right, 40));

    // Columns more: the grid takes what it needs, up to half the growth.
    const int pair = grid->columnWidth(0) + grid->columnWidth(1);
    // Each round adds one start and compares the split between grid and editor with the width the
    // grid now asks for.
    for (const char* start : {"A000", "B000", "C000", "D000"}) {
        const int before = w.MemoryFrame().WidthToShowAllColumns();
        // The answer has to be queued before the click, because the click asks for the start
        // address and takes it from there.
        Tk.InputAnswers.enqueue(QString::fromLatin1(start));
        w.MemoryFrame().cmdAdd_Click();
        const int wanted = w.MemoryFrame().WidthToShowAllColumns();
        EXPECT_EQ(wanted, before + pair) << start;
        // Half of the 400 pixels gained is 200, so the frame stays between 305 and 505. If it
        // wants 400, it gets 400 and the editor keeps 770; if it wants 560, it gets 505 and the
        // editor keeps 665.
        const int memoryWidth = std::clamp(wanted, 305, 305 + 200);
        EXPECT_EQ(w.MemoryFrame().width(), memoryWidth) << start;
        EXPECT_EQ(editor->width(), 465 + 400 - (memoryWidth - 305)) << start;
        // Below the limit the last column must be in view; beyond it the grid has to scroll, and
        // the column must be cut off.
        EXPECT_EQ(lastColumnShows(), wanted <= 305 + 200) << start;
    }
    // The four added starts must have reached the limit, so the loop has been through the capped
    // case too.
    EXPECT_EQ(w.MemoryFrame().width(), 305 + 200);

    // This asks for less than the minimum, and the client area stops at its base size. With no
    // growth left to share, the frame falls back to 305 although its columns want more.
    w.resize(QSize(500, 300));
    QApplication::processEvents();
    EXPECT_EQ(client->size(), QSize(792, 554));
    EXPECT_EQ(editor->size(), QSize(465, 505));
    EXPECT_EQ(w.MemoryFrame().geometry(), QRect(480, 176, 305, 369));
}

// At the base size the first start's columns fit beside the scroll bar, and
// no header or cell text is cut, in either of the fonts the window may get.
TEST_F(MainWindowTest, GridFitsAtTheBaseSizeInEachFont) {
    MainWindow& w = Open();
    auto* grid = Control<QTableView>(w, "grdRAM");
    QHeaderView* header = grid->horizontalHeader();
    // The style decides how much room a header leaves beside its text, so the margin is asked for,
    // not assumed.
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QStringList installed = QFontDatabase::families();
    for (const QString& family :
         {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}) {
        // Qt would quietly put another font in place of one that is not installed, and the
        // measurements would then belong to the wrong font.
        if (!installed.contains(family))
            continue;
        QFont font = w.font();
        font.setFamilies({family});
        // Set on the frame, from which the grid inherits it; the assertions below make sure that
        // it arrived.
        w.MemoryFrame().setFont(font);
        QApplication::processEvents();
        // QFontInfo names the font really in use, where QFont would just repeat the request.
        ASSERT_EQ(QFontInfo(grid->font()).family(), family);
        ASSERT_EQ(grid->geometry(), QRect(0, 32, 305, 337)) << family.toStdString();
        // A maximum of 0 means that there is nothing to scroll sideways.
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << family.toStdString();
        const int columns = grid->model()->columnCount();
        // Two grid columns for each of the three default starts, and two more.
        ASSERT_EQ(columns, 8);
        for (int c = 0; c < columns; ++c) {
            const std::string where = family.toStdString() + ", column " + std::to_string(c);
            EXPECT_LE(header->sectionViewportPosition(c) + header->sectionSize(c),
                      grid->viewport()->width())
                << where;
            const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
            // The title needs the style's margin on both sides.
            EXPECT_LE(QFontMetrics(header->font()).horizontalAdvance(title) + 2 * margin,
                      header->sectionSize(c))
                << where;
            // The cell painter leaves 3 pixels before a text, 1 after it and
            // 1 for the grid line.
            for (int row = 0; row < grid->model()->rowCount(); ++row) {
                const QModelIndex cell = grid->model()->index(row, c);
                // A cell may bring a font of its own, for example a wider one, so the text is
                // measured in the font it is drawn with.
                const QVariant cellFont = cell.data(Qt::FontRole);
                const QFontMetrics metrics(cellFont.isValid() ? cellFont.value<QFont>()
                                                              : grid->font());
                // An assertion, not an expectation: the first text that is too wide ends the test,
                // so a bad font does not report every row.
                ASSERT_LE(metrics.horizontalAdvance(cell.data().toString()) + 5,
                          grid->columnWidth(c))
                    << where << ", row " << row;
            }
        }
    }
}

TEST_F(MainWindowTest, ButtonsAtStartUp) {
    MainWindow& w = Open();
    struct Button {
        CommandButton* Button;
        const char* Caption;
        bool Enabled;
    };
    // With nothing assembled, the commands that need a program are off, and so is Stop. Assembling
    // and the two aids need none. The ampersand in a caption marks its access key.
    const Button buttons[] = {
        {Control<CommandButton>(w, "cmdCompile"), "&Assemble", true},
        {Control<CommandButton>(w, "cmdSingleStep"), "&Single Step", false},
        {Control<CommandButton>(w, "cmdRun"), "&Run", false},
        {Control<CommandButton>(w, "cmdSlowRun"), "S&low Run", false},
        {Control<CommandButton>(w, "cmdHalt"), "S&top", false},
        {Control<CommandButton>(w, "cmdReset"), "R&eset", false},
        {Control<CommandButton>(w, "cmdCodeAssistant"), "Start &Code Assistant", true},
        {Control<CommandButton>(w, "cmdDelay"), "&Delay Designer", true},
    };
    for (const Button& b : buttons) {
        EXPECT_EQ(b.Button->text(), QString::fromLatin1(b.Caption));
        EXPECT_EQ(b.Button->isEnabled(), b.Enabled) << b.Caption;
    }
    // The accessible name carries no ampersand, which a screen reader might otherwise speak.
    EXPECT_EQ(Control<CommandButton>(w, "cmdCodeAssistant")->accessibleName(),
              QStringLiteral("Start Code Assistant"));
    // The keys go to the editor first, not to the first button.
    EXPECT_EQ(QApplication::focusWidget(),
              static_cast<QWidget*>(Control<SourceEditor>(w, "txtCode")));
}

// Each menu as text: "caption|shortcut", "-" for a separator.
QStringList Items(QMenu* menu) {
    QStringList items;
    // A submenu counts as one item, and an item without a shortcut ends in a bare bar, as in
    // "&Recent Files|". The shortcut comes in Qt's portable form, so the expected texts do not
    // depend on the platform.
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            items << QStringLiteral("-");
        else
            items << a->text() + QLatin1Char('|') + a->shortcut().toString();
    }
    return items;
}

TEST_F(MainWindowTest, MenuBarItems) {
    MainWindow& w = Open();
    QStringList menus;
    for (QAction* a : w.menuBar()->actions())
        menus << a->text();
    // Text and order both count: a new or moved menu has to be entered here as well.
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&View", "&CPU", "&Tools", "&Memory", "&Help",
                                  "&About"}));
    // About has no menu below it and acts directly from the bar.
    EXPECT_EQ(Control<QAction>(w, "mnuAbout")->menu(), nullptr);

    EXPECT_EQ(Items(Control<QMenu>(w, "mnuFile")),
              (QStringList{"&New|Ctrl+N", "-", "&Open...|Ctrl+O", "&Save|Ctrl+S", "Save &As...|",
                           "-", "&Recent Files|", "&Examples|", "-", "Export &Listing...|", "-",
                           "&Print...|Ctrl+P", "Print Pre&view...|", "Export P&DF...|",
                           "Print in &Colour|", "-", "Exit|"}));
    EXPECT_EQ(Items(Control<QMenu>(w, "mnuEdit")),
              (QStringList{"&Undo|Ctrl+Z", "&Redo|Ctrl+Shift+Z", "-", "Cu&t|Ctrl+X", "&Copy|Ctrl+C",
                           "&Paste|Ctrl+V", "-", "&Select All|Ctrl+A", "-", "&Find...|Ctrl+F",
                           "R&eplace...|Ctrl+H"}));
    EXPECT_EQ(Items(Control<QMenu>(w, "mnuView")),
              (QStringList{"Zoom &In|Ctrl++", "Zoom &Out|Ctrl+-", "&Normal Size|Ctrl+0", "-",
                           "&Values|", "&Timing Diagram|"}));
    EXPECT_EQ(Items(Control<QMenu>(w, "mnuCPU")),
              (QStringList{"&Assemble|F4",
                           "E&xtended Syntax|",
                           "&Numbers Without a Suffix|",
                           "-",
                           "&Run|F5",
                           "S&low Run|F3",
                           "&Single Step|F8",
                           "-",
                           "&Stop|",
                           "&Reset|",
                           "-",
                           "Toggle &Breakpoint|F9",
                           "Clear All Brea&kpoints|Ctrl+Shift+F9",
                           "-",
                           "Step O&ver|Shift+F8",
                           "Step O&ut|Ctrl+Shift+F8",
                           "Run to &Cursor|Ctrl+F8",
                           "-",
                           "Step &Back|F7",
                           "R&un Back|Shift+F7",
                           "-",
                           "Lis&ting|Ctrl+L",
                           "-",
                           "&Processor|",
                           "&Full 8085 Instruction Set|",
                           "&Interrupts...|",
                           "-",
                           "Cl&ock|"}));
    EXPECT_EQ(Items(Control<QMenu>(w, "mnuTools")),
              (QStringList{"C&alculator|", "&Delay Designer|", "&Code Assistant|", "-",
                           "Check &Program|", "-", "&Kit|"}));
    EXPECT_EQ(Items(Control<QMenu>(w, "mnuMemory")),
              (QStringList{"&Clear|", "&Add Column|", "&Remove Column|", "-", "&Load Data File|",
                           "&Save To Data File...|", "-", "&Export Intel HEX...|",
                           "&Import Intel HEX...|"}));
    EXPECT_EQ(Items(Control<QMenu>(w, "mnuHelp")), QStringList{"Pelmora &Help|F1"});
    // The item reads Assemble but its object name says Compile; the lookups by name in these tests
    // depend on that.
    EXPECT_EQ(Control<QMenu>(w, "mnuCPU")->actions().at(0)->objectName(),
              QStringLiteral("mnuCompile"));
}

TEST_F(MainWindowTest, MenuItemsAndShortcutsFollowTheButtons) {
    MainWindow& w = Open();
    // A disabled action does not emit triggered, so the count tells whether F5 got through.
    QSignalSpy run(Control<QAction>(w, "mnuRun"), &QAction::triggered);
    EXPECT_FALSE(Control<QAction>(w, "mnuRun")->isEnabled());
    QTest::keyClick(&w, Qt::Key_F5); // not assembled: F5 does nothing
    EXPECT_EQ(run.count(), 0);

    // The states are applied by hand, without an assembly, so this checks just how menu items and
    // shortcuts follow them.
    w.ApplyButtons(ButtonsAfterAssembly(w.Buttons(), true));
    for (QAction* on : {Control<QAction>(w, "mnuRun"), Control<QAction>(w, "mnuSlowRun"),
                        Control<QAction>(w, "mnuSingleStep"), Control<QAction>(w, "mnuReset")})
        EXPECT_TRUE(on->isEnabled()) << on->objectName().toStdString();
    // Ready to run is not running, so there is nothing to stop yet.
    EXPECT_FALSE(Control<QAction>(w, "mnuHalt")->isEnabled());
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(run.count(), 1);

    // While a program runs, Stop turns on in the button row and the menu alike, and whatever would
    // start or change a run turns off.
    w.ApplyButtons(ButtonsRunning);
    EXPECT_TRUE(Control<CommandButton>(w, "cmdHalt")->isEnabled());
    EXPECT_TRUE(Control<QAction>(w, "mnuHalt")->isEnabled());
    for (QAction* off : {Control<QAction>(w, "mnuCompile"), Control<QAction>(w, "mnuRun"),
                         Control<QAction>(w, "mnuSlowRun"), Control<QAction>(w, "mnuSingleStep"),
                         Control<QAction>(w, "mnuReset"), Control<QAction>(w, "mnuDelay"),
                         Control<QAction>(w, "mnuCodeAssistant")})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    // The calculator and Memory > Clear do not depend on the run and stay usable during it.
    EXPECT_TRUE(Control<QAction>(w, "mnuCalculator")->isEnabled());
    EXPECT_TRUE(Control<QAction>(w, "mnuMemoryClear")->isEnabled());

    w.ApplyButtons(ButtonsReady);
    EXPECT_FALSE(Control<QAction>(w, "mnuHalt")->isEnabled());
    EXPECT_TRUE(Control<QAction>(w, "mnuRun")->isEnabled());
    EXPECT_TRUE(Control<CommandButton>(w, "cmdCodeAssistant")->isEnabled());
    // Invalidation takes away the run commands but leaves Assemble on, as the way back to a
    // program that can run.
    w.ApplyButtons(ButtonsAfterInvalidation(w.Buttons()));
    EXPECT_FALSE(Control<QAction>(w, "mnuRun")->isEnabled());
    EXPECT_TRUE(Control<QAction>(w, "mnuCompile")->isEnabled());
}

TEST_F(MainWindowTest, EmptyStoreGivesThreeColumnsAndExitWritesThem) {
    MainWindow& w = Open();
    // Three default starts give 2 * 3 + 2 = 8 grid columns.
    EXPECT_EQ(w.MemoryFrame().Model().columnCount(), 8);
    w.mnuExit_Click();
    EXPECT_EQ(Tk.QuitCalls, 1);
    const auto store = ColumnStore();
    EXPECT_EQ(store->value("colcount").toString(), QStringLiteral("3"));
    // Keys count from 0, so "2" is the third start.
    EXPECT_EQ(store->value("2").toString(), QStringLiteral("9100"));
}

TEST_F(MainWindowTest, NoColumnsRoundTrip) {
    // A count of 0 is a valid choice, not damage: no defaults come in, and the grid keeps its two
    // remaining columns.
    ColumnStore()->setValue("colcount", "0");
    MainWindow& w = Open();
    EXPECT_EQ(w.MemoryFrame().Model().columnCount(), 2);
    w.mnuExit_Click();
    const auto store = ColumnStore();
    // With no starts to write, the count is the only key in the store.
    EXPECT_EQ(store->allKeys(), QStringList{"colcount"});
    EXPECT_EQ(store->value("colcount").toString(), QStringLiteral("0"));
}

TEST_F(MainWindowTest, RemovedMiddleColumnLeavesTheOldKey) {
    {
        // The block lets go of the store before the window opens it.
        const auto store = ColumnStore(); // as an earlier run left it
        store->setValue("colcount", "3");
        store->setValue("0", "8000");
        store->setValue("1", "9000");
        store->setValue("2", "9100");
    }
    MainWindow& w = Open();
    // Removing 9000 moves 9100 from position 1 + 1 = 2 to position 1. Exit then writes the count 2
    // and the keys 0 and 1, and leaves key 2 alone.
    Tk.InputAnswers.enqueue(QStringLiteral("9000"));
    Control<QAction>(w, "mnuMemoryRemove")->trigger();
    w.close(); // the close box goes the Exit way
    EXPECT_EQ(Tk.QuitCalls, 1);
    {
        const auto store = ColumnStore();
        EXPECT_EQ(store->value("colcount").toString(), QStringLiteral("2"));
        EXPECT_EQ(store->value("0").toString(), QStringLiteral("8000"));
        EXPECT_EQ(store->value("1").toString(), QStringLiteral("9100"));
        EXPECT_EQ(store->value("2").toString(), QStringLiteral("9100")); // untouched
    }
    Window.reset();
    MainWindow& again = Open();
    // The count limits what is read, so the leftover key 2 does not bring back a third column.
    EXPECT_EQ(again.Columns.Joined(), "8000, 9100");
    EXPECT_EQ(again.MemoryFrame().Model().columnCount(), 6);
}

TEST_F(MainWindowTest, LowerCaseStartIsKeptAsTyped) {
    MainWindow& w = Open();
    Tk.InputAnswers.enqueue(QStringLiteral("a000"));
    Control<QAction>(w, "mnuMemoryAdd")->trigger();
    w.mnuExit_Click();
    // The three defaults hold the keys 0 to 2, so the added start is stored under 3.
    EXPECT_EQ(ColumnStore()->value("3").toString(), QStringLiteral("a000"));
    Window.reset();
    MainWindow& again = Open();
    EXPECT_EQ(again.Columns.ColStart[3], "a000");
    // The grid shows capitals whatever was typed. Start 3 has its address in grid column 2 * 3 =
    // 6.
    EXPECT_EQ(again.MemoryFrame().Model().index(0, 6).data().toString(), QStringLiteral("A000"));
}

TEST_F(MainWindowTest, DamagedStoreStartsWithDefaults) {
    {
        const auto store = ColumnStore();
        // The count is no number and the start no hexadecimal address; the window has to open with
        // all three defaults.
        store->setValue("colcount", "many");
        store->setValue("1", "GHIJ");
    }
    MainWindow& w = Open();
    EXPECT_EQ(w.Columns.Joined(), "8000, 9000, 9100");

    // Now the count can be read, while the test has set no key 0 and only GHIJ as key 1. The count
    // is kept, and each of the two positions gets its own default.
    ColumnStore()->setValue("colcount", "2");
    Window.reset();
    MainWindow& again = Open();
    EXPECT_EQ(again.Columns.Joined(), "8000, 9000");
}

} // namespace
} // namespace pelmora::testing
