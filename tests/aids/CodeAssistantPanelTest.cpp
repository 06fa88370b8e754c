// SPDX-License-Identifier: GPL-3.0-or-later
#include "aids/CodeAssistantPanel.h"

#include "support/Controls.h"
#include "support/ScriptedToolkit.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace pelmora {
namespace {

using testing::Control;
using testing::ScriptedToolkit;

// Builds a real panel on a window of its own and works it by mouse clicks, so a test sees the
// whole path: a mnemonic button writes its word, the register and digit keypads take the place of
// the mnemonics while operands are due, and the text gathers in Inserted. Input boxes are answered
// from the queue in Tk, which a test fills beforehand. The frames start hidden and Click refuses a
// hidden button, so a test starts the assistant with cmdCodeAssistant_Click before its first
// Click.
class PanelTest : public ::testing::Test {
protected:
    // The window has to be shown: isVisible() is false for a child as long as an ancestor is
    // hidden, so without show() the visibility checks here and in Click would fail.
    PanelTest() {
        Window.resize(792, 554);
        Panel.SetInsertText([this](const QString& text) { Inserted += text; });
        Panel.InitCodeAssistant();
        Window.show();
    }

    // The assertions return from this helper only, so the calling test runs on after a failed
    // click. The visibility check also proves that the frame holding the button is the one on
    // screen.
    void Click(QPushButton* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Starts at 2 because 0 is the hidden model and 1 the Label button, and ends at the first
    // missing index, so the numbering must have no gaps. A hidden button is found too; null means
    // that no button with the caption was ever made.
    QPushButton* Mnemonic(const QString& caption) {
        for (int i = 2; Button("cmdCodes", i); ++i)
            if (Button("cmdCodes", i)->text() == caption)
                return Button("cmdCodes", i);
        return nullptr;
    }
    // A button of one of the assistant's arrays; null when there is none.
    QPushButton* Button(const char* array, int index) {
        // Builds names such as "cmdCodes_12". The search is recursive, so buttons inside the
        // frames are found from the window.
        return Window.findChild<QPushButton*>(
            QStringLiteral("%1_%2").arg(QLatin1String(array)).arg(index));
    }
    QLabel* Caption(int index) {
        return Window.findChild<QLabel*>(QStringLiteral("lblCaption_%1").arg(index));
    }
    // Captions of the enabled register keys in index order, joined by spaces, so a test can
    // compare the whole keypad with one string.
    QString EnabledRegs() {
        QStringList names;
        for (int i = 0; Button("cmdRegs", i); ++i)
            if (Button("cmdRegs", i)->isEnabled())
                names << Button("cmdRegs", i)->text();
        return names.join(' ');
    }

    // Declared before Panel, whose initializer takes its address; the same holds for Tk. Members
    // are destroyed in reverse order, so both outlive the panel.
    QWidget Window;
    ScriptedToolkit Tk;
    CodeAssistantPanel Panel{&Window, Tk};
    // Grows by each piece the panel inserts and is not reset between clicks, so later expectations
    // repeat the earlier lines unless a test clears it.
    QString Inserted;
};

TEST_F(PanelTest, FramesSitOverTheRightHandSide) {
    // The right edge is at 480 + 305 = 785, which leaves 7 pixels of the window's 792; the bottom
    // is at 40 + 505 = 545 of 554.
    EXPECT_EQ(Control<QGroupBox>(Window, "frmCA")->geometry(), QRect(480, 40, 305, 505));
    // Inside the 792 pixels of the window, with its right border.
    EXPECT_EQ(Control<QGroupBox>(Window, "frmCA2")->geometry(), QRect(480, 40, 305, 241));
    EXPECT_EQ(Control<QGroupBox>(Window, "frmCA3")->geometry(), QRect(480, 40, 305, 241));
    EXPECT_EQ(Control<QGroupBox>(Window, "frmCA")->title(), "Code Assistant");
    EXPECT_EQ(Control<QGroupBox>(Window, "frmCA2")->title(), "Hexadecimal Keypad");
    EXPECT_EQ(Control<QGroupBox>(Window, "frmCA3")->title(), "Register Keypad");
    for (QGroupBox* frame :
         {Control<QGroupBox>(Window, "frmCA"), Control<QGroupBox>(Window, "frmCA2"),
          Control<QGroupBox>(Window, "frmCA3")}) {
        // The window itself is shown by now, so a false here comes from the frame's own hidden
        // state.
        EXPECT_FALSE(frame->isVisible());
        EXPECT_EQ(frame->parentWidget(), &Window);
    }
}

TEST_F(PanelTest, ControlsAreNamedAndPlaced) {
    QPushButton* model = Button("cmdCodes", 0);
    EXPECT_EQ(model->objectName(), "cmdCodes_0");
    // The frame is still hidden, so isVisible() would be false for any button in it; isVisibleTo()
    // leaves the frame's state out and shows that the model itself is hidden.
    EXPECT_FALSE(model->isVisibleTo(Control<QGroupBox>(Window, "frmCA")));
    EXPECT_EQ(model->size(), QSize(41, 17));
    EXPECT_EQ(Button("cmdCodes", 1)->text(), "Label");
    EXPECT_EQ(Button("cmdCodes", 1)->pos(), QPoint(8, 480));
    EXPECT_EQ(Button("cmdCodes", 76)->objectName(), "cmdCodes_76");
    EXPECT_EQ(Button("cmdCodes", 76)->text(), "OUT");
    // With the default set the mnemonics take 2 to 76, which makes 75 of them.
    EXPECT_EQ(Button("cmdCodes", 77), nullptr);
    EXPECT_EQ(Button("cmdCodes", 12)->accessibleName(), Button("cmdCodes", 12)->text());
    // The layout test puts this button at 100, 600; divided by 15 and rounded, that is 7, 40. The
    // caption below agrees: 100, 1760 becomes 7, 117.
    EXPECT_EQ(Button("cmdCodes", 2)->geometry(), QRect(7, 40, 41, 17));
    EXPECT_EQ(Button("cmdCodes", 2)->font(), model->font());
    EXPECT_EQ(Caption(1)->pos(), QPoint(7, 117));

    EXPECT_EQ(Button("cmdDigits", 10)->objectName(), "cmdDigits_10");
    EXPECT_EQ(Button("cmdDigits", 10)->text(), "A");
    // A digit key has a spoken name that differs from its caption, unlike the mnemonic button
    // checked above.
    EXPECT_EQ(Button("cmdDigits", 10)->accessibleName(), "Digit A");
    EXPECT_EQ(Button("cmdDigits", 0)->geometry(), QRect(80, 48, 32, 32));
    // Key 15 lies 96 pixels to the right of and below key 0, three key widths of 32 each way, as
    // the opposite corners of a four by four block do.
    EXPECT_EQ(Button("cmdDigits", 15)->geometry(), QRect(176, 144, 32, 32));
    EXPECT_EQ(Button("cmdRegs", 3)->objectName(), "cmdRegs_3");
    EXPECT_EQ(Button("cmdRegs", 12)->text(), "PSW");
    EXPECT_EQ(Button("cmdRegs", 12)->width(), 41);
    EXPECT_EQ(Button("cmdRegs", 0)->width(), 33);
}

TEST_F(PanelTest, StartAndStopSwapWithTheMemoryFrame) {
    QSignalSpy caption(&Panel, &CodeAssistantPanel::CaptionChanged);
    QSignalSpy memory(&Panel, &CodeAssistantPanel::MemoryFrameVisibleChanged);
    Panel.cmdCodeAssistant_Click();
    EXPECT_TRUE(Control<QGroupBox>(Window, "frmCA")->isVisible());
    // Fatal, because the next line reads element 0 of the spy.
    ASSERT_EQ(caption.count(), 1);
    // The caption names what the next click will do, so starting announces "Stop"; the memory
    // frame's visibility is the opposite of the assistant's.
    EXPECT_EQ(caption.at(0).at(0).toString(), "Stop &Code Assistant");
    EXPECT_FALSE(memory.at(0).at(0).toBool());

    Panel.cmdCodeAssistant_Click();
    EXPECT_FALSE(Control<QGroupBox>(Window, "frmCA")->isVisible());
    EXPECT_EQ(caption.at(1).at(0).toString(), "Start &Code Assistant");
    EXPECT_TRUE(memory.at(1).at(0).toBool());
}

TEST_F(PanelTest, ButtonsBuildALineAndTheKeypadsComeAndGo) {
    Panel.cmdCodeAssistant_Click();
    // MVI wants a register and then a byte, so the frames go from mnemonics to registers to digits
    // and back; the second digit ends the line without a further key.
    Click(Mnemonic("MVI"));
    EXPECT_TRUE(Control<QGroupBox>(Window, "frmCA3")->isVisible());
    EXPECT_FALSE(Control<QGroupBox>(Window, "frmCA")->isVisible());
    EXPECT_EQ(EnabledRegs(), "A B C D E H L M");
    Click(Button("cmdRegs", 0));
    EXPECT_TRUE(Control<QGroupBox>(Window, "frmCA2")->isVisible());
    EXPECT_FALSE(Control<QGroupBox>(Window, "frmCA3")->isVisible());
    Click(Button("cmdDigits", 3));
    Click(Button("cmdDigits", 15));
    EXPECT_TRUE(Control<QGroupBox>(Window, "frmCA")->isVisible());
    EXPECT_FALSE(Control<QGroupBox>(Window, "frmCA2")->isVisible());
    EXPECT_EQ(Inserted, "mvi a,3f\r\n");

    Click(Mnemonic("LXI"));
    EXPECT_EQ(EnabledRegs(), "BC DE HL SP");
    // Key 10 is HL, which goes into the text as "h". Four digits follow, and only after the last
    // of them is the PUSH button visible again for Click.
    Click(Button("cmdRegs", 10));
    for (int digit : {2, 0, 5, 0})
        Click(Button("cmdDigits", digit));
    Click(Mnemonic("PUSH"));
    EXPECT_EQ(EnabledRegs(), "BC DE HL PSW");
    Click(Button("cmdRegs", 12));
    EXPECT_EQ(Inserted, "mvi a,3f\r\nlxi h,2050\r\npush psw\r\n");
    // The count belongs to the latest instruction, PUSH with its one operand, not to the three
    // lines together.
    EXPECT_EQ(Panel.State().CAOperandCount, 1);
}

// The full set's five join the machine control group, clear of the Label
// button, and go with the option; RST's keypad offers 0 to 7.
TEST_F(PanelTest, FullSetButtonsComeAndGoWithTheOption) {
    // Before the option is first set the button does not exist at all. After it is switched off at
    // the end of the test the button still exists and is merely hidden.
    EXPECT_EQ(Mnemonic("RST"), nullptr);
    Panel.SetFullInstructionSet(true);
    Panel.cmdCodeAssistant_Click();
    const QRect label = Button("cmdCodes", 1)->geometry();
    for (const char* text : {"DI", "EI", "RIM", "RST", "SIM"}) {
        const QString name = QString::fromLatin1(text);
        QPushButton* button = Mnemonic(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        EXPECT_TRUE(button->isVisible());
        EXPECT_FALSE(button->geometry().intersects(label)) << name.toStdString();
        EXPECT_EQ(button->accessibleName(), name);
    }
    Click(Mnemonic("RST"));
    EXPECT_TRUE(Button("cmdDigits", 7)->isEnabled());
    EXPECT_FALSE(Button("cmdDigits", 8)->isEnabled());
    // One digit completes RST, so the mnemonics are back for the next click.
    Click(Button("cmdDigits", 2));
    Click(Mnemonic("EI"));
    EXPECT_EQ(Inserted, "rst 2\r\nei \r\n");

    Panel.SetFullInstructionSet(false);
    EXPECT_FALSE(Mnemonic("RST")->isVisible());
}

// The chip's ten join their groups in rows of seven, and go with its model.
TEST_F(PanelTest, ChipButtonsComeAndGoWithItsModel) {
    // The first two take a byte, JK and JNK ask for a label, and the other six take nothing.
    const char* chip[] = {"LDHI", "LDSI", "LHLX", "SHLX", "ARHL",
                          "DSUB", "RDEL", "JK",   "JNK",  "RSTV"};
    Panel.SetInstructionSet(OpcodeSet::Chip);
    Panel.cmdCodeAssistant_Click();
    for (const char* text : chip) {
        QPushButton* button = Mnemonic(QString::fromLatin1(text));
        ASSERT_NE(button, nullptr) << text;
        EXPECT_TRUE(button->isVisible()) << text;
    }
    // In its group: after the documented data transfers, before the arithmetic.
    EXPECT_GT(Mnemonic("LDHI")->y(), Mnemonic("XTHL")->y());
    EXPECT_LT(Mnemonic("LDHI")->y(), Mnemonic("ACI")->y());
    // The chip's set contains the full set's additions as well.
    EXPECT_TRUE(Mnemonic("RST")->isVisible());
    // Queued before the clicks because JNK asks for its label during its own click. LDHI takes
    // digits and DSUB nothing, so one answer is enough.
    Tk.InputAnswers << QStringLiteral("AWAY");
    Click(Mnemonic("LDHI"));
    Click(Button("cmdDigits", 1));
    Click(Button("cmdDigits", 2));
    Click(Mnemonic("JNK"));
    Click(Mnemonic("DSUB"));
    EXPECT_EQ(Inserted, "ldhi 12\r\njnk AWAY\r\ndsub \r\n");

    // Kept while rows hold seven, to show below that MOV moves when the set changes and lands on
    // the same spot when the chip's set returns.
    const QRect movOnChip = Mnemonic("MOV")->geometry();
    Panel.SetInstructionSet(OpcodeSet::WholeDocumented);
    for (const char* text : chip)
        EXPECT_FALSE(Mnemonic(QString::fromLatin1(text))->isVisible()) << text;
    EXPECT_TRUE(Mnemonic("RST")->isVisible());
    EXPECT_NE(Mnemonic("MOV")->geometry(), movOnChip) << "back in its row of six";
    Panel.SetInstructionSet(OpcodeSet::Chip);
    EXPECT_EQ(Mnemonic("MOV")->geometry(), movOnChip);
}

// With the full set or the chip's on, every button of each frame is whole
// inside its frame, clear of the others, and the one a click at its middle
// reaches.
class EverySetTest : public PanelTest, public ::testing::WithParamInterface<OpcodeSet> {};

TEST_P(EverySetTest, EveryButtonIsWholeAndClickable) {
    Panel.SetInstructionSet(GetParam());
    for (const char* name : {"frmCA", "frmCA2", "frmCA3"}) {
        auto* frame = Control<QGroupBox>(Window, name);
        // Shown by hand, without starting the assistant, so that each frame is tested apart from
        // the order in which instructions bring it up.
        frame->show();
        QList<QPushButton*> shown;
        // Leaves out the hidden model button and those of a set that is not on; they may share a
        // place with a shown one.
        for (QPushButton* button : frame->findChildren<QPushButton*>())
            if (button->isVisibleTo(frame))
                shown << button;
        // Without this an empty frame would pass, since the loops below would check nothing.
        ASSERT_FALSE(shown.isEmpty()) << name;
        for (QPushButton* button : shown) {
            const std::string what = button->objectName().toStdString();
            EXPECT_TRUE(frame->rect().contains(button->geometry())) << what;
            // childAt() gives the topmost visible child at the point, so a label or another button
            // lying over the middle fails here even if the button is inside the frame.
            EXPECT_EQ(frame->childAt(button->geometry().center()), button) << what;
            for (QPushButton* other : shown) {
                // A rectangle intersects itself, so the button must skip its own entry.
                if (other == button)
                    continue;
                EXPECT_FALSE(button->geometry().intersects(other->geometry()))
                    << what << " on " << other->objectName().toStdString();
            }
        }
        frame->hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, EverySetTest,
                         ::testing::Values(OpcodeSet::WholeDocumented, OpcodeSet::Chip),
                         [](const auto& info) {
                             // The suffix becomes part of the test's name; GoogleTest needs it
                             // unique within the suite and made of letters, digits or underscores.
                             return info.param == OpcodeSet::Chip ? "Chip" : "Full";
                         });

// The instructions without operands all end their line the same way.
TEST_F(PanelTest, NoOperandButtonsInsertAlike) {
    // RIM, SIM, DI and EI have buttons only with this option; HLT and NOP are there without it.
    Panel.SetFullInstructionSet(true);
    Panel.cmdCodeAssistant_Click();
    for (const char* text : {"HLT", "NOP", "RIM", "SIM", "DI", "EI"}) {
        // Cleared on each pass so that the comparison sees one instruction's text alone.
        Inserted.clear();
        Click(Mnemonic(QString::fromLatin1(text)));
        EXPECT_EQ(Inserted, QString::fromLatin1(text).toLower() + " \r\n");
    }
}

TEST_F(PanelTest, LabelsComeFromInputBoxes) {
    Panel.cmdCodeAssistant_Click();
    // Answers are used in order, the first by the Label button and the second by JMP. The same
    // word shows the difference: only the Label button adds a colon.
    Tk.InputAnswers << QStringLiteral("LOOP") << QStringLiteral("LOOP");
    Click(Button("cmdCodes", 1));
    Click(Mnemonic("JMP"));
    EXPECT_EQ(Tk.InputPrompts, QStringList({"Enter a label:", "Enter a label for JMP:"}));
    EXPECT_EQ(Tk.InputTitles, QStringList({"Label", "Label"}));
    EXPECT_EQ(Inserted, "LOOP:\r\njmp LOOP\r\n");
    EXPECT_TRUE(Control<QGroupBox>(Window, "frmCA")->isVisible());
}

// ADI wants two digits and gets one before the stop. The stop closes the keypad and brings the
// memory frame back, and the next start opens the mnemonics instead of resuming the number.
TEST_F(PanelTest, StopWhileKeyingANumber) {
    QSignalSpy memory(&Panel, &CodeAssistantPanel::MemoryFrameVisibleChanged);
    Panel.cmdCodeAssistant_Click();
    Click(Mnemonic("ADI"));
    Click(Button("cmdDigits", 1));
    ASSERT_TRUE(Control<QGroupBox>(Window, "frmCA2")->isVisible());
    Panel.cmdCodeAssistant_Click();
    for (QGroupBox* frame :
         {Control<QGroupBox>(Window, "frmCA"), Control<QGroupBox>(Window, "frmCA2"),
          Control<QGroupBox>(Window, "frmCA3")})
        EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(memory.last().at(0).toBool());
    Panel.cmdCodeAssistant_Click();
    EXPECT_TRUE(Control<QGroupBox>(Window, "frmCA")->isVisible());
    EXPECT_FALSE(Control<QGroupBox>(Window, "frmCA2")->isVisible());
    Click(Mnemonic("HLT"));
    // Stopping inserts no line end, so the next instruction follows directly on the "1".
    EXPECT_EQ(Inserted, "adi 1hlt \r\n");
}

} // namespace
} // namespace pelmora
