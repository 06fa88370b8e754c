// SPDX-License-Identifier: GPL-3.0-or-later
#include "a11y/Walk.h"
#include "about/SplashWindow.h"
#include "app/CommandButton.h"
#include "app/MainWindow.h"
#include "app/WindowFixture.h"
#include "editor/SourceEditor.h"
#include "panel/ByteEditor.h"
#include "panel/MemoryPanel.h"
#include "panel/RegisterPanel.h"

#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace pelmora::testing {
namespace {

// The names of every control, as the window's code calls them.
const QSet<QString> MainNames = {
    // command buttons, editor, menu bar
    "cmdCompile", "cmdSingleStep", "cmdRun", "cmdSlowRun", "cmdHalt", "cmdReset",
    "cmdCodeAssistant", "cmdDelay", "txtCode", "menuBar", "lblRunStatus",
    // register frame
    "frmRegs", "lblA", "txtA", "txtF", "lblF", "lblB", "txtB", "txtC", "lblC", "lblD", "txtD",
    "txtE", "lblE", "lblH", "txtH", "txtL", "lblL", "lblPC", "txtPC", "lblSP", "txtSP",
    "lblTstates", "txtTstates", "lblSf", "txtSf", "lblZf", "txtZf", "lblUndef1", "txtUndef1",
    "lblACf", "txtACf", "lblUndef2", "txtUndef2", "lblPf", "txtPf", "lblUndef3", "txtUndef3",
    "lblCyf", "txtCyf", "lblFlagHint",
    // memory frame
    "frmRAM", "cmdClear", "cmdAdd", "cmdRemove", "grdRAM", "txtEdit",
    // code assistant
    "frmCA", "frmCA2", "frmCA3", "Label19", "Label20", "Label21"};
// The numbered controls, by the part of their name before the underscore, with how many there are:
// 16 for cmdDigits goes with cmdDigits_0 to cmdDigits_15.
const QHash<QString, int> MainArrays = {
    {"lblCaption", 5}, {"cmdCodes", 77}, {"cmdDigits", 16}, {"cmdRegs", 13}};

// Fifteen names, the same figure the dialog's test asks for as its minimum. Several, such as
// Label1, occur in the splash window too, so each window is walked with a set of its own.
const QSet<QString> SaveNames = {"Frame1",   "Label1", "Text1",    "Label2",   "Text2",
                                 "Command1", "Label3", "List1",    "Command2", "Command3",
                                 "Label4",   "Text3",  "Command4", "OKButton", "CancelButton"};

const QSet<QString> SplashNames = {"Label1", "Label2", "Label3", "Label4", "Label5",
                                   "Label6", "Line1",  "Line2",  "Line3",  "Line4"};

// ExpectWellNamed is run again after each change of what the window shows, with a new minimum each
// time. Mnemonic searches the fixture's Window, so a test opens the window before calling it.
class AccessibleNamesTest : public WindowTest {
protected:
    // Walks the window and expects at least `least` controls, all well named.
    void ExpectWellNamed(QWidget* top, const QSet<QString>& names,
                         const QHash<QString, int>& arrays, int least) {
        // A walk that reached nothing would report no problems either; the count keeps such a walk
        // from passing.
        int walked = 0;
        const auto problems = WalkControls(top, names, arrays, &walked);
        EXPECT_TRUE(problems.isEmpty()) << Describe(problems).toStdString();
        EXPECT_GE(walked, least) << top->objectName().toStdString();
    }

    // Looks among the cmdCodes_ buttons only, so a button elsewhere with the same caption is not
    // taken. The caption must match exactly, case included; nullptr means no such button, which
    // callers check before clicking.
    QPushButton* Mnemonic(const QString& caption) {
        for (auto* b : Window->findChildren<QPushButton*>()) {
            if (b->objectName().startsWith(QLatin1String("cmdCodes_")) && b->text() == caption)
                return b;
        }
        return nullptr;
    }
};

// Takes one window through its states in order: plain, with a byte open for editing, then the
// assistant's three keypads, then stopped. Each step starts from the state the one before left, so
// the steps can't be reordered.
TEST_F(AccessibleNamesTest, MainWindowInEveryStateOfTheCodeAssistant) {
    MainWindow& w = Open();
    // 8 buttons, editor, menu bar; the register frame with its 39 controls;
    // the memory frame with 3 commands and the grid.
    ExpectWellNamed(&w, MainNames, MainArrays, 10 + 40 + 5);
    EXPECT_EQ(SpokenName(&w), QStringLiteral("Pelmora - [Untitled]"));

    // With a byte being edited, the in-place editor names its byte.
    QTableView* grid = Control<QTableView>(w, "grdRAM");
    // Row 4 of column 3, the data column of the block at 9000, is address 9004. Making the cell
    // current is enough to open the editor on it.
    grid->setCurrentIndex(w.MemoryFrame().Model().index(4, 3));
    ASSERT_TRUE(Control<QLineEdit>(w, "txtEdit")->isVisible());
    EXPECT_EQ(SpokenName(Control<QLineEdit>(w, "txtEdit")), QStringLiteral("Memory 9004"));
    // Column 7 holds the port data, so its row number is the port itself: row 3F is port 3F.
    grid->setCurrentIndex(w.MemoryFrame().Model().index(0x3F, 7));
    EXPECT_EQ(SpokenName(Control<QLineEdit>(w, "txtEdit")), QStringLiteral("Port 3F"));
    // One more than before, for the open txtEdit.
    ExpectWellNamed(&w, MainNames, MainArrays, 10 + 40 + 5 + 1);

    // The mnemonic buttons, then the register keypad, then the hex keypad.
    Control<CommandButton>(w, "cmdCodeAssistant")->click();
    ASSERT_TRUE(w.findChild<QGroupBox*>("frmCA")->isVisible());
    EXPECT_FALSE(w.Registers().isVisible()) << "covered frames leave the screen reader's view";
    // 92 in all, well above the 56 of the last state, so the walk fails here if the mnemonic
    // buttons are not reached.
    ExpectWellNamed(&w, MainNames, MainArrays, 10 + 1 + 5 + 76);

    ASSERT_NE(Mnemonic("MVI"), nullptr);
    // MVI needs a register and then a byte, which is why this one mnemonic leads through both of
    // the other keypads.
    Mnemonic("MVI")->click();
    ASSERT_TRUE(w.findChild<QGroupBox*>("frmCA3")->isVisible());
    // The 13 is the whole cmdRegs array; the minimum falls to 26 because the mnemonics have given
    // way to the keypad.
    ExpectWellNamed(&w, MainNames, MainArrays, 10 + 1 + 2 + 13);

    w.findChild<QPushButton*>("cmdRegs_0")->click();
    ASSERT_TRUE(w.findChild<QGroupBox*>("frmCA2")->isVisible());
    // 28 in all, with the 16 digit keys among them.
    ExpectWellNamed(&w, MainNames, MainArrays, 10 + 1 + 16 + 1);

    // Stopping brings the register and memory frames back.
    Control<CommandButton>(w, "cmdCodeAssistant")->click();
    // The assistant is stopped here halfway through an instruction, with the register chosen and
    // no digit given yet.
    EXPECT_TRUE(w.Registers().isVisible());
    EXPECT_TRUE(w.MemoryFrame().isVisible());
    EXPECT_EQ(Control<CommandButton>(w, "cmdCodeAssistant")->accessibleName(),
              QStringLiteral("Start Code Assistant"));
}

TEST_F(AccessibleNamesTest, MenusAndTheirItemsAreNamed) {
    MainWindow& w = Open();
    for (QAction* title : w.menuBar()->actions()) {
        QMenu* menu = title->menu();
        // A title with a menu carries its name on the QMenu, one without, such as About, on the
        // action itself.
        EXPECT_TRUE((menu ? menu->objectName() : title->objectName()).startsWith("mnu"))
            << title->text().toStdString();
        if (!menu)
            continue;
        // The ampersand only marks the access letter and must not be spoken: a title "&File" has
        // to be read as "File".
        EXPECT_EQ(SpokenName(menu), QString(title->text()).remove(QLatin1Char('&')));
        for (QAction* item : menu->actions()) {
            if (item->isSeparator())
                continue;
            EXPECT_TRUE(item->objectName().startsWith(QLatin1String("mnu")))
                << item->text().toStdString();
        }
    }
}

TEST_F(AccessibleNamesTest, SaveToDataFileDialog) {
    MainWindow& w = Open();
    Control<QAction>(w, "mnuSaveData")->trigger();
    // The dialog can be looked up straight after the trigger because showing it does not block.
    auto* dialog = w.findChild<QDialog*>(QStringLiteral("frmSave"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    ExpectWellNamed(dialog, SaveNames, {}, 15);
    EXPECT_EQ(SpokenName(dialog), QStringLiteral("Save To Data File"));
    dialog->close();
}

TEST_F(AccessibleNamesTest, AboutBoxReadsWhatItShows) {
    MainWindow& w = Open();
    w.Splash().ShowAbout(&w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.Splash()));
    ExpectWellNamed(&w.Splash(), SplashNames, {}, 10);
    QAccessibleInterface* about = QAccessible::queryAccessibleInterface(&w.Splash());
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->role(), QAccessible::Window);
    const QStringList texts = SpokenTexts(about);
    // The list is searched for whole entries, so each of these must be a text of its own and not
    // part of a longer one. The version here has to be changed together with the one shown.
    EXPECT_TRUE(texts.contains(QStringLiteral("Pelmora")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Version 6.2")));
    w.Splash().hide();
}

} // namespace
} // namespace pelmora::testing
