// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/RegisterPanel.h"

#include "app/WindowFixture.h"
#include "editor/SourceEditor.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace pelmora::testing {
namespace {

// Types, pastes, clicks and tabs in the register panel of an open window and compares three
// things: the machine's fields, the text in the boxes and where the focus ends up. A box holds
// free text while it is edited, and the value reaches the machine when the focus leaves, which is
// why the tests end an edit with Tab. Flag buttons act at once and also change the combined value
// in txtF. In the other direction, DisplayRegs copies a changed machine into the boxes.
class RegisterPanelTest : public WindowTest {
protected:
    RegisterPanel& Panel() { return Window->Registers(); }

    // Tabs into the box (which selects its text), types and tabs away.
    void TypeInto(QLineEdit* box, const QString& keys) {
        box->setFocus(Qt::TabFocusReason);
        // A failed ASSERT here returns from this helper alone. The calling test goes on to its own
        // checks, which then name the box.
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClicks(box, keys);
        QTest::keyClick(box, Qt::Key_Tab);
        ASSERT_FALSE(box->hasFocus());
    }
};

TEST_F(RegisterPanelTest, TypedValueIsTakenOnLeaving) {
    Open();
    // One row per box: the keys typed, the text expected after leaving, and the machine's field
    // with the byte it should hold.
    struct Case {
        const char* Box;
        const char* Keys;
        const char* Shown;
        std::uint8_t MachineState::*Reg;
        std::uint8_t Value;
    };
    // Short input is padded, so 5 shows as 05, and a third digit is not taken, so abc ends as AB.
    // The rows use different boxes, so none depends on the one before it.
    const Case cases[] = {
        {"txtA", "5", "05", &MachineState::A, 0x05},
        {"txtB", "abc", "AB", &MachineState::B, 0xAB},
        {"txtD", "f", "0F", &MachineState::D, 0x0F},
        {"txtE", "g 7x", "07", &MachineState::E, 0x07}, // filtered characters never arrive
        {"txtH", "", "00", &MachineState::H, 0x00},     // typing nothing replaces nothing
        {"txtL", "FF", "FF", &MachineState::L, 0xFF},
    };
    for (const Case& c : cases) {
        auto* box = Panel().findChild<QLineEdit*>(QString::fromLatin1(c.Box));
        ASSERT_TRUE(box) << c.Box;
        TypeInto(box, QString::fromLatin1(c.Keys));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.Shown)) << c.Box;
        EXPECT_EQ(Machine().*c.Reg, c.Value) << c.Box;
    }
}

TEST_F(RegisterPanelTest, ClearedBoxIsZeroAndFilteredKeysDoNothing) {
    Machine().C = 0x12;
    Open();
    QLineEdit* box = Control<QLineEdit>(Panel(), "txtC");
    ASSERT_EQ(box->text(), QStringLiteral("12"));
    box->setFocus(Qt::TabFocusReason);
    // Tabbing in selected the 12, so a single Backspace empties the box. An empty box counts as 0
    // on leaving, unlike text that is not hex, which brings the old value back.
    QTest::keyClick(box, Qt::Key_Backspace);
    ASSERT_EQ(box->text(), QString());
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(box->text(), QStringLiteral("00"));
    EXPECT_EQ(Machine().C, 0);

    box->setFocus(Qt::TabFocusReason);
    // Puts the caret behind the 00 and drops the selection that tabbing in made.
    box->end(false);
    QTest::keyClicks(box, QStringLiteral("g Z"));
    EXPECT_EQ(box->text(), QStringLiteral("00"));
}

TEST_F(RegisterPanelTest, DeleteKeyKeepsItsEditingEffect) {
    Machine().B = 0x12;
    Open();
    QLineEdit* box = Control<QLineEdit>(Panel(), "txtB");
    box->setFocus(Qt::TabFocusReason);
    // Drops the selection, so that Delete removes the 1 alone. The 2 that is left is taken as 02
    // on leaving.
    box->setCursorPosition(0);
    // X11 delivers Delete with the character DEL (127) as its text.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    QApplication::sendEvent(box, &del);
    EXPECT_EQ(box->text(), QStringLiteral("2"));
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(Machine().B, 0x02);
}

// A popup (the box's context menu, a menu opened with the mouse) leaves the
// focus in the box: typing and pasting go on there.
TEST_F(RegisterPanelTest, PopupDoesNotTakeTheValue) {
    Machine().D = 0x44;
    Open();
    QLineEdit* box = Control<QLineEdit>(Panel(), "txtD");
    box->setFocus(Qt::TabFocusReason);
    // The 1 replaces the selected 44 in the box, but the machine keeps 44 until the box is left.
    QTest::keyClick(box, Qt::Key_1);
    // A focus loss with the popup reason must not end the edit: the text stays 1, is not padded to
    // 01, and D is not written.
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(box, &popup);
    EXPECT_EQ(box->text(), QStringLiteral("1"));
    EXPECT_EQ(Machine().D, 0x44);
    // The 5 goes in at the caret, behind the 1. Tab then ends the edit with 15; had the popup
    // ended it, the two digits would not have come together.
    box->insert(QStringLiteral("5")); // Paste from the context menu
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(Machine().D, 0x15);
    EXPECT_EQ(box->text(), QStringLiteral("15"));
}

TEST_F(RegisterPanelTest, PastedNonHexKeepsOldValue) {
    Machine().A = 0x42;
    Open();
    QLineEdit* box = Control<QLineEdit>(Panel(), "txtA");
    box->setFocus(Qt::TabFocusReason);
    // The 9 is a valid digit, but it is not picked out of the rest: the text is refused as a
    // whole, and leaving restores 42.
    box->insert(QStringLiteral("zz9")); // what a paste does, past the key filter
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(Machine().A, 0x42);
    EXPECT_EQ(box->text(), QStringLiteral("42"));
}

TEST_F(RegisterPanelTest, FlagButtonsToggleAndReturnFocus) {
    Open();
    QTest::mouseClick(Control<QPushButton>(Panel(), "txtSf"), Qt::LeftButton);
    EXPECT_TRUE(Machine().S);
    EXPECT_EQ(Control<QPushButton>(Panel(), "txtSf")->text(), QStringLiteral("1"));
    // S counts as 80 in the combined value. The click on txtCyf below adds 01, which makes 81.
    EXPECT_EQ(Control<QLineEdit>(Panel(), "txtF")->text(), QStringLiteral("80"));
    EXPECT_TRUE(Control<SourceEditor>(*Window, "txtCode")->hasFocus());

    QTest::mouseClick(Control<QPushButton>(Panel(), "txtCyf"), Qt::LeftButton);
    EXPECT_EQ(Control<QLineEdit>(Panel(), "txtF")->text(), QStringLiteral("81"));
    // Two clicks switch the flag on and off again, so AC must end as it began.
    QTest::mouseClick(Control<QPushButton>(Panel(), "txtACf"), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(Panel(), "txtACf"), Qt::LeftButton);
    EXPECT_FALSE(Machine().AC);

    // Takes the focus out of the editor first, so that finding it there at the end is the work of
    // the click on txtUndef2.
    Control<QLineEdit>(Panel(), "txtA")->setFocus(Qt::TabFocusReason);
    // This button has no flag behind it to toggle: its text stays 0 and the combined value stays
    // 81, but the click still sends the focus to the editor.
    QTest::mouseClick(Control<QPushButton>(Panel(), "txtUndef2"), Qt::LeftButton);
    EXPECT_EQ(Control<QPushButton>(Panel(), "txtUndef2")->text(), QStringLiteral("0"));
    EXPECT_EQ(Control<QLineEdit>(Panel(), "txtF")->text(), QStringLiteral("81"));
    EXPECT_EQ(Machine().GetFlags(), 0x81);
    EXPECT_TRUE(Control<SourceEditor>(*Window, "txtCode")->hasFocus());
}

// A click or Tab into a box selects its value, so that typing replaces it
// as in a spreadsheet cell: 5 typed after a click in "00" gives 05, not 005.
TEST_F(RegisterPanelTest, ClickOrTabSelectsTheValue) {
    Machine().SP = 0xFFF0;
    Open();
    QLineEdit* a = Control<QLineEdit>(Panel(), "txtA");
    QTest::mouseClick(a, Qt::LeftButton, {}, a->rect().center());
    ASSERT_TRUE(a->hasFocus());
    EXPECT_EQ(a->selectedText(), QStringLiteral("00"));
    QTest::keyClick(a, Qt::Key_5);
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_EQ(Machine().A, 0x05);
    EXPECT_EQ(a->text(), QStringLiteral("05"));

    for (const char* name : {"txtPC", "txtSP", "txtTstates"}) {
        QLineEdit* box = Control<QLineEdit>(Panel(), name);
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        EXPECT_EQ(box->selectedText(), box->text()) << name;
        // Clears what the click left behind, both selection and focus, so that the selection
        // checked next can come from the Tab focus alone.
        box->deselect();
        box->clearFocus();
        box->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(box->selectedText(), box->text()) << name;
    }
    // A click in a box that has the focus places the caret as usual.
    QLineEdit* tstates = Control<QLineEdit>(Panel(), "txtTstates");
    // The loop ended on this box, so it still has the focus and its text is selected. The click
    // must therefore remove a selection, not merely fail to make one.
    ASSERT_TRUE(tstates->hasFocus());
    QTest::mouseClick(tstates, Qt::LeftButton, {}, tstates->rect().center());
    EXPECT_FALSE(tstates->hasSelectedText());
}

// From the keys a flag toggles and keeps the focus, so the next flag is one
// Tab away; a mouse click still sends the focus to the editor.
TEST_F(RegisterPanelTest, FlagToggledFromTheKeysKeepsTheFocus) {
    Open();
    auto* zero = Control<QPushButton>(Panel(), "txtZf");
    zero->setFocus(Qt::TabFocusReason);
    QTest::keyClick(zero, Qt::Key_Space);
    EXPECT_TRUE(Machine().Z);
    EXPECT_TRUE(zero->hasFocus());
    // Return toggles just as Space does, so the flag is off again here, and the mouse click at the
    // end turns it on.
    QTest::keyClick(zero, Qt::Key_Return);
    EXPECT_FALSE(Machine().Z);
    EXPECT_TRUE(zero->hasFocus());
    auto* bit = Control<QPushButton>(Panel(), "txtUndef1");
    bit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(bit, Qt::Key_Space);
    EXPECT_TRUE(bit->hasFocus());

    QTest::mouseClick(zero, Qt::LeftButton);
    EXPECT_TRUE(Machine().Z);
    EXPECT_TRUE(Control<SourceEditor>(*Window, "txtCode")->hasFocus());
}

TEST_F(RegisterPanelTest, DisplayRegsShowsTheMachine) {
    Open();
    // The fields are set behind the panel's back, after Open; the DisplayRegs call brings them
    // into the boxes.
    Machine().PC = 0x8000;
    Machine().SP = 15;
    Machine().TStates = 1234;
    // Together these two give 44 in the combined value: 40 for Z and 04 for P.
    Machine().Z = Machine().P = true;
    Machine().H = 0x0A;
    Window->DisplayRegs();
    EXPECT_EQ(Control<QLineEdit>(Panel(), "txtPC")->text(), QStringLiteral("8000"));
    // Addresses are padded to four hex digits, so 15 shows as 000F, while the T-states are shown
    // in decimal.
    EXPECT_EQ(Control<QLineEdit>(Panel(), "txtSP")->text(), QStringLiteral("000F"));
    EXPECT_EQ(Control<QLineEdit>(Panel(), "txtTstates")->text(), QStringLiteral("1234"));
    EXPECT_EQ(Control<QLineEdit>(Panel(), "txtF")->text(), QStringLiteral("44"));
    EXPECT_EQ(Control<QPushButton>(Panel(), "txtZf")->text(), QStringLiteral("1"));
    EXPECT_EQ(Control<QLineEdit>(Panel(), "txtH")->text(), QStringLiteral("0A"));
    EXPECT_TRUE(Control<QLineEdit>(Panel(), "txtPC")->isReadOnly());
    EXPECT_TRUE(Control<QLineEdit>(Panel(), "txtSP")->isReadOnly());
    EXPECT_TRUE(Control<QLineEdit>(Panel(), "txtF")->isReadOnly());
}

} // namespace
} // namespace pelmora::testing
