// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunFixture.h"
#include "panel/MemoryPanel.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSettings>

namespace pelmora::testing {
namespace {

// Data at 9000h, code at 2000h: the program starts at its END label.
const std::string Segments = "        ORG 9000H\r\n"
                             "VALUES: DB 21T, 42T\r\n"
                             "        ORG 2000H\r\n"
                             "START   LDA VALUES   ;A = 21: the first\r\n"
                             "        LXI H,VALUES+1\r\n"
                             "        ADD M\r\n"
                             "        HLT\r\n"
                             "        END START\r\n";

// Adds two helpers to the run fixture: one loads a source with the extended syntax switched on,
// the other reads the status line next to the editor's messages.
class ExtendedSyntaxWindowTest : public RunTest {
protected:
    // Triggering a checkable action toggles it, so this gives extended syntax only where the
    // option was off before, as it is at a first start.
    MainWindow& Extended(const std::string& source) {
        MainWindow& w = Load(source);
        Control<QAction>(w, "mnuExtendedSyntax")->trigger();
        return w;
    }

    static QString Status(MainWindow& w) { return Control<QLabel>(w, "lblRunStatus")->text(); }
};

TEST_F(ExtendedSyntaxWindowTest, TheOptionIsOffAtFirstAndRemembered) {
    MainWindow& w = Load("NOP");
    QAction* extended = Control<QAction>(w, "mnuExtendedSyntax");
    EXPECT_TRUE(extended->isCheckable());
    EXPECT_FALSE(extended->isChecked());
    // A submenu is greyed through its menu action, so that is where the enabled state is read.
    QMenu* radix = Control<QMenu>(w, "mnuRadix");
    EXPECT_FALSE(radix->menuAction()->isEnabled());

    extended->trigger();
    EXPECT_TRUE(radix->menuAction()->isEnabled());
    Control<QAction>(w, "mnuRadix10")->trigger();
    // Read while the window is still open: both choices must be stored when they are made, not at
    // exit.
    const QSettings settings(QStringLiteral("Pelmora"), QStringLiteral("Pelmora"));
    EXPECT_TRUE(settings.value(QStringLiteral("Syntax/Extended")).toBool());
    EXPECT_EQ(settings.value(QStringLiteral("Syntax/Radix")).toInt(), 10);

    // With the window and the simulator both replaced, the stored settings alone can carry the
    // choices over.
    Window.reset();
    Sim = std::make_unique<Simulator>();
    MainWindow& again = Open();
    EXPECT_TRUE(Control<QAction>(again, "mnuExtendedSyntax")->isChecked());
    EXPECT_TRUE(Control<QAction>(again, "mnuRadix10")->isChecked());
    // The radix items exclude each other: 10 coming back checked must leave 16 unchecked.
    EXPECT_FALSE(Control<QAction>(again, "mnuRadix16")->isChecked());
}

TEST_F(ExtendedSyntaxWindowTest, AProgramInSegmentsAssemblesRunsAndResetsToItsStart) {
    MainWindow& w = Extended(Segments);
    Control<CommandButton>(w, "cmdCompile")->click();
    ASSERT_TRUE(Tk.Messages.isEmpty()) << Tk.LastMessage().toStdString();

    // Nothing is split; the program starts at 2000h and the grid shows it.
    EXPECT_EQ(Control<SourceEditor>(w, "txtCode")->Text(), Segments);
    // The first ORG is 9000h, yet PC must show 2000h, the address of START named by END.
    EXPECT_EQ(Control<QLineEdit>(w, "txtPC")->text(), QStringLiteral("2000"));
    EXPECT_EQ(w.Columns.ColStart[0], "2000");
    // DB puts 21 at 9000h and 42 at 9001h; the T suffix marks decimal.
    EXPECT_EQ(Machine().Memory[0x9001], 42);

    // LDA loads 21, HL points to 9001h and ADD M adds 42, which leaves 63 in A.
    Control<CommandButton>(w, "cmdRun")->click();
    EXPECT_EQ(Machine().A, 63);
    // The report's Reset goes back to the program's start.
    EXPECT_EQ(Control<QLineEdit>(w, "txtPC")->text(), QStringLiteral("2000"));
}

TEST_F(ExtendedSyntaxWindowTest, EveryErrorIsListedAfterAFailedAssembly) {
    MainWindow& w = Extended("NOP\r\nMVI A,COUNT\r\nLOOP: NOP\r\nloop: NOP");
    Control<CommandButton>(w, "cmdCompile")->click();

    // The message box reports the first error alone; the listing below carries both.
    ASSERT_EQ(Tk.Messages.size(), 1);
    EXPECT_EQ(Tk.LastMessage(), QStringLiteral("Line 2: undefined symbol COUNT"));
    EXPECT_EQ(Tk.Messages[0].Title, QStringLiteral("Error"));
    EXPECT_EQ(Control<SourceEditor>(w, "txtCode")->SelStart(), 5); // line 2 selected
    auto* listing = Control<QDialog>(w, "frmListing");
    EXPECT_TRUE(listing->isVisible());
    EXPECT_EQ(Control<QPlainTextEdit>(*listing, "txtListing")->toPlainText(),
              QStringLiteral("Assembly failed: 2 errors\n"
                             "Line 2: undefined symbol COUNT\n"
                             "Line 4: Label LOOP already defined at line 3"));
    EXPECT_EQ(Buttons(w), ButtonsAtStart);
}

TEST_F(ExtendedSyntaxWindowTest, RadixDecimalReadsNumbersWithoutASuffixAsDecimal) {
    MainWindow& w = Extended("MVI A,10\r\nHLT");
    Control<QAction>(w, "mnuRadix10")->trigger();
    Control<CommandButton>(w, "cmdCompile")->click();
    ASSERT_TRUE(Tk.Messages.isEmpty()) << Tk.LastMessage().toStdString();
    // Without an ORG the opcode lies at 8000h and its operand at 8001h. Read as hexadecimal, the
    // operand would be 16.
    EXPECT_EQ(Machine().Memory[0x8001], 10);
}

TEST_F(ExtendedSyntaxWindowTest, ClassicFailuresOnExtendedLinesHintAtTheOption) {
    MainWindow& w = Load("ORG 2000H\r\nNOP");
    Control<CommandButton>(w, "cmdCompile")->click();
    // The box keeps the classic text; the status bar points the way.
    EXPECT_EQ(Tk.LastMessage(), QStringLiteral("Bad opcode - ORG"));
    EXPECT_EQ(Status(w),
              QStringLiteral("This line is extended syntax: CPU > Extended Syntax assembles it"));

    // In classic syntax 100 is hexadecimal, 256, too big for a byte. Extended syntax is not the
    // cause here, so the hint of the assembly before must be gone.
    Control<SourceEditor>(w, "txtCode")->SetText("MVI A,100");
    Control<CommandButton>(w, "cmdCompile")->click();
    EXPECT_EQ(Tk.LastMessage(), QStringLiteral("Bad operand"));
    EXPECT_TRUE(Status(w).isEmpty());
}

} // namespace
} // namespace pelmora::testing
