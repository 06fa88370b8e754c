// SPDX-License-Identifier: GPL-3.0-or-later
#include "a11y/Walk.h"
#include "about/SplashWindow.h"
#include "aids/CodeAssistantPanel.h"
#include "app/CommandButton.h"
#include "app/MainWindow.h"
#include "app/WindowFixture.h"
#include "editor/SourceEditor.h"
#include "panel/ByteEditor.h"
#include "panel/MemoryPanel.h"
#include "panel/RegisterPanel.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>

namespace pelmora::testing {
namespace {

class KeyboardTest : public WindowTest {
protected:
    // A key as the user types it: to whatever has the focus.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
    }
    static QString Focused() {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QStringLiteral("(none)");
    }
    static void CloseMenus() {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
};

// The letters that the buttons share with menu titles press the buttons,
// every time, and open no menu.
TEST_F(KeyboardTest, SharedAccessLettersPressTheButtons) {
    MainWindow& w = Open();
    Control<SourceEditor>(w, "txtCode")->setFocus();

    struct Shared {
        CommandButton* Button;
        Qt::Key Letter;
    };
    w.ApplyButtons(ButtonsAfterAssembly(w.Buttons(), true));
    for (const Shared& s : {Shared{Control<CommandButton>(w, "cmdCompile"), Qt::Key_A},
                            Shared{Control<CommandButton>(w, "cmdReset"), Qt::Key_E}}) {
        QSignalSpy clicks(s.Button, &QPushButton::clicked);
        // Qt hands a shared key to its owners in turn: each turn must press.
        for (int i = 1; i <= 3; ++i) {
            Press(s.Letter, Qt::AltModifier);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr)
                << s.Button->objectName().toStdString();
            EXPECT_FALSE(w.Splash().isVisible()) << "Alt+A opened About";
            CloseMenus();
            EXPECT_TRUE(QTest::qWaitFor([&] { return clicks.count() == i; }))
                << s.Button->objectName().toStdString() << " clicked " << clicks.count();
        }
    }

    // Alt+T is Stop, usable only while a program runs.
    w.ApplyButtons(ButtonsRunning);
    QSignalSpy stops(Control<CommandButton>(w, "cmdHalt"), &QPushButton::clicked);
    Press(Qt::Key_T, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return stops.count() == 1; }));
    w.ApplyButtons(ButtonsReady);

    // A disabled button's letter does nothing: no click, no menu instead.
    ASSERT_FALSE(Control<CommandButton>(w, "cmdHalt")->isEnabled());
    Press(Qt::Key_T, Qt::AltModifier);
    QTest::qWait(150);
    EXPECT_EQ(stops.count(), 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    CloseMenus();

    // Alt+C starts and stops the Code Assistant.
    Press(Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Control<CommandButton>(w, "cmdCodeAssistant")->text().startsWith("Stop"); }));
    EXPECT_EQ(Control<CommandButton>(w, "cmdCodeAssistant")->accessibleName(),
              QStringLiteral("Stop Code Assistant"));
    Press(Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Control<CommandButton>(w, "cmdCodeAssistant")->text().startsWith("Start"); }));
}

TEST_F(KeyboardTest, MenusOpenWithTheirOwnLettersAndF10) {
    MainWindow& w = Open();
    Control<SourceEditor>(w, "txtCode")->setFocus();

    Press(Qt::Key_M, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QApplication::activePopupWidget() == Control<QMenu>(w, "mnuMemory"); }));
    CloseMenus();
    Press(Qt::Key_H, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QApplication::activePopupWidget() == Control<QMenu>(w, "mnuHelp"); }));
    CloseMenus();

    // F10 opens the first menu; the arrows reach the menus whose letters the
    // buttons have.
    Press(Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QApplication::activePopupWidget() == Control<QMenu>(w, "mnuFile"); }));
    Press(Qt::Key_Right);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QApplication::activePopupWidget() == Control<QMenu>(w, "mnuEdit"); }));
    Press(Qt::Key_Right);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QApplication::activePopupWidget() == Control<QMenu>(w, "mnuCPU"); }));
    CloseMenus();

    // About, a title without a menu: F10, Left to it, Enter.
    Press(Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QApplication::activePopupWidget() == Control<QMenu>(w, "mnuFile"); }));
    Press(Qt::Key_Left);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return w.menuBar()->activeAction() == Control<QAction>(w, "mnuAbout"); }));
    Press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.Splash().isVisible(); }));
    w.Splash().hide();
}

TEST_F(KeyboardTest, TabRunsButtonsEditorRegistersFlagsGrid) {
    MainWindow& w = Open();
    Control<CommandButton>(w, "cmdCompile")->setFocus(Qt::TabFocusReason);

    // The disabled run buttons are skipped; Tab types a tab in the editor,
    // so Ctrl+Tab leaves it.
    QStringList order{Focused()};
    for (int i = 0; i < 3; ++i) {
        Press(Qt::Key_Tab);
        order << Focused();
    }
    Press(Qt::Key_Tab, Qt::ControlModifier);
    order << Focused();
    for (int i = 0; i < 23; ++i) {
        Press(Qt::Key_Tab);
        order << Focused();
    }
    EXPECT_EQ(order, (QStringList{"cmdCompile", "cmdCodeAssistant",
                                  "cmdDelay",   "txtCode",
                                  "txtA",       "txtB",
                                  "txtC",       "txtD",
                                  "txtE",       "txtH",
                                  "txtL",       "txtF",
                                  "txtPC",      "txtSP",
                                  "txtTstates", "txtSf",
                                  "txtZf",      "txtUndef1",
                                  "txtACf",     "txtUndef2",
                                  "txtPf",      "txtUndef3",
                                  "txtCyf",     "cmdClear",
                                  "cmdAdd",     "cmdRemove",
                                  "grdRAM",     "cmdCompile"}));
    EXPECT_TRUE(Control<SourceEditor>(w, "txtCode")->toPlainText().isEmpty())
        << "Ctrl+Tab typed nothing";

    // And back: from the registers into the editor, and out of it.
    Control<QLineEdit>(w, "txtA")->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), QStringLiteral("txtCode"));
    Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Focused(), QStringLiteral("cmdDelay"));
}

TEST_F(KeyboardTest, RegistersAndFlagsByTheKeys) {
    MainWindow& w = Open();
    Control<QLineEdit>(w, "txtB")->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(Control<QLineEdit>(w, "txtB"), QStringLiteral("7f"));
    Press(Qt::Key_Tab);
    EXPECT_EQ(Machine().B, 0x7F);

    // Space on a flag button toggles it; its value is read after its name.
    Control<QPushButton>(w, "txtCyf")->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Space);
    EXPECT_TRUE(Machine().CY);
    QAccessibleInterface* flag =
        QAccessible::queryAccessibleInterface(Control<QPushButton>(w, "txtCyf"));
    EXPECT_EQ(flag->text(QAccessible::Name), QStringLiteral("Flag CY"));
    EXPECT_EQ(flag->text(QAccessible::Description), QStringLiteral("1"));
}

TEST_F(KeyboardTest, GridIsEditedWithTheKeysAlone) {
    MainWindow& w = Open();
    QTableView* grid = Control<QTableView>(w, "grdRAM");
    ByteEditor* editor = Control<ByteEditor>(w, "txtEdit");
    Control<QPushButton>(w, "cmdRemove")->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Tab);
    ASSERT_EQ(Focused(), QStringLiteral("grdRAM"));

    // From the first address cell, Right opens the byte beside it.
    grid->setCurrentIndex(w.MemoryFrame().Model().index(0, 0));
    Press(Qt::Key_Right);
    ASSERT_TRUE(editor->hasFocus());
    QTest::keyClicks(editor, QStringLiteral("c9"));
    Press(Qt::Key_Down);
    EXPECT_EQ(Machine().Memory[0x8000], 0xC9);
    EXPECT_EQ(grid->currentIndex().row(), 1);

    // Escape hands the arrows back to the grid, to reach another column.
    Press(Qt::Key_Escape);
    EXPECT_EQ(Focused(), QStringLiteral("grdRAM"));
    EXPECT_FALSE(editor->isVisible());
    Press(Qt::Key_Right);
    Press(Qt::Key_Right);
    ASSERT_TRUE(editor->hasFocus());
    EXPECT_EQ(editor->accessibleName(), QStringLiteral("Memory 9001"));
    QTest::keyClicks(editor, QStringLiteral("5"));
    Press(Qt::Key_Up);
    EXPECT_EQ(Machine().Memory[0x9001], 0x05);
}

TEST_F(KeyboardTest, CodeAssistantWithTheKeysAlone) {
    MainWindow& w = Open();
    Control<SourceEditor>(w, "txtCode")->setFocus();
    Press(Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Control<CommandButton>(w, "cmdCodeAssistant")->text().startsWith("Stop"); }));

    // The register frame is covered: Ctrl+Tab from the editor goes to the
    // first mnemonic.
    Control<SourceEditor>(w, "txtCode")->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(Focused(), QStringLiteral("cmdCodes_2")); // LDA
    for (int i = 0; i < 5; ++i)
        Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget()->property("text").toString(), QStringLiteral("MVI"));

    Press(Qt::Key_Space); // MVI: the register keypad takes over, at A
    ASSERT_TRUE(w.findChild<QGroupBox*>("frmCA3")->isVisible());
    ASSERT_EQ(Focused(), QStringLiteral("cmdRegs_0"));
    Press(Qt::Key_Space); // A: the hexadecimal keypad, at 0
    ASSERT_TRUE(w.findChild<QGroupBox*>("frmCA2")->isVisible());
    ASSERT_EQ(Focused(), QStringLiteral("cmdDigits_0"));
    for (int i = 0; i < 3; ++i)
        Press(Qt::Key_Tab);
    Press(Qt::Key_Space); // 3
    for (int i = 0; i < 12; ++i)
        Press(Qt::Key_Tab);
    ASSERT_EQ(Focused(), QStringLiteral("cmdDigits_15"));
    Press(Qt::Key_Space); // F ends the line; back at MVI
    EXPECT_TRUE(w.findChild<QGroupBox*>("frmCA")->isVisible());
    EXPECT_EQ(QApplication::focusWidget()->property("text").toString(), QStringLiteral("MVI"));
    EXPECT_TRUE(
        Control<SourceEditor>(w, "txtCode")->toPlainText().startsWith(QStringLiteral("mvi a,3f")))
        << Control<SourceEditor>(w, "txtCode")->toPlainText().toStdString();

    // The Label button comes after the last mnemonic.
    w.findChild<QPushButton*>("cmdCodes_76")->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), QStringLiteral("cmdCodes_1"));
}

} // namespace
} // namespace pelmora::testing

namespace pelmora::testing {
namespace {

TEST_F(KeyboardTest, SaveDialogWithTheKeysAlone) {
    MainWindow& w = Open();
    Control<QAction>(w, "mnuSaveData")->trigger();
    auto* dialog = w.findChild<QDialog*>(QStringLiteral("frmSave"));
    ASSERT_NE(dialog, nullptr);
    QApplication::setActiveWindow(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("List1"));

    // Start, Tab, end, Alt+A: a range; twice.
    ASSERT_EQ(Focused(), QStringLiteral("Text1"));
    for (const char* end : {"8002", "8010"}) {
        dialog->findChild<QLineEdit*>(QStringLiteral("Text1"))->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("8000"));
        Press(Qt::Key_Tab);
        ASSERT_EQ(Focused(), QStringLiteral("Text2"));
        qobject_cast<QLineEdit*>(QApplication::focusWidget())->clear();
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(end));
        Press(Qt::Key_A, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->count() == (end[3] == '2' ? 1 : 2); }));
    }

    // Into the list by Tab, pick the second entry with the arrows, Alt+R.
    for (int i = 0; i < 4; ++i)
        Press(Qt::Key_Tab);
    ASSERT_EQ(Focused(), QStringLiteral("List1"));
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    ASSERT_EQ(list->currentRow(), 1);
    Press(Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->count() == 1; }));
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("8000 - 8002"));
    dialog->close();
}

} // namespace
} // namespace pelmora::testing
