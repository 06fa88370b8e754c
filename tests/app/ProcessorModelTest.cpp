// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunFixture.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

namespace pelmora::testing {
namespace {

using ProcessorModelTest = RunTest;

// DSUB takes BC from HL, 1000 - 0001 = 0FFF, and INR A turns 7F into 80, a signed overflow that
// sets V. The two results can be checked separately after the fifth instruction.
const std::string ChipCode = "LXI B,0001\r\nLXI H,1000\r\nDSUB\r\nMVI A,7F\r\nINR A\r\nHLT";

// CPU > Processor: three radio items, the middle one the full set's, the
// choice remembered; the chip model assembles the undocumented instructions
// and names bits 5 and 1 of the flags K and V.
TEST_F(ProcessorModelTest, TheSubmenuChoosesTheModelAndTheFlagPanelFollows) {
    MainWindow& w = Load(ChipCode);
    QAction* classic = Control<QAction>(w, "mnuCpuClassic");
    QAction* full = Control<QAction>(w, "mnuCpuFull");
    QAction* intel = Control<QAction>(w, "mnuCpuIntel");
    EXPECT_TRUE(classic->isChecked());
    EXPECT_FALSE(full->isChecked() || intel->isChecked());
    EXPECT_EQ(Control<QLabel>(w, "lblUndef1")->text(), QStringLiteral(" -"));

    // The classic model must refuse DSUB. The one message this leaves is the count that the later
    // assembly is measured against.
    Control<CommandButton>(w, "cmdCompile")->click();
    ASSERT_EQ(Tk.Messages.size(), 1);
    EXPECT_EQ(Tk.LastMessage(), QStringLiteral("Bad opcode - DSUB"));

    // The Code Assistant offers the chip's instructions in its model only.
    const auto assistantHas = [&w](const char* mnemonic) {
        const auto* frame = Control<QWidget>(w, "frmCA");
        // isVisibleTo asks whether the button would show if the frame did, so the answer holds
        // even while the assistant itself is closed.
        for (const QPushButton* b : frame->findChildren<QPushButton*>())
            if (b->text() == QLatin1String(mnemonic) && b->isVisibleTo(frame))
                return true;
        return false;
    };
    EXPECT_FALSE(assistantHas("DSUB"));
    intel->trigger();
    EXPECT_TRUE(assistantHas("DSUB"));
    EXPECT_TRUE(Machine().Int.Chip);
    // The chip model includes the full set, so the Full 8085 item is ticked along with it.
    EXPECT_TRUE(Control<QAction>(w, "mnuFullSet")->isChecked());
    EXPECT_TRUE(Control<QAction>(w, "mnuInterrupts")->isEnabled());
    Control<CommandButton>(w, "cmdCompile")->click();
    // Still one message, the earlier refusal: this time the assembly had nothing to report.
    EXPECT_EQ(Tk.Messages.size(), 1) << Tk.LastMessage().toStdString();
    // Five steps go through INR A and stop before the HLT.
    for (int i = 0; i < 5; ++i)
        Control<CommandButton>(w, "cmdSingleStep")->click();
    EXPECT_EQ(Machine().HL(), 0x0FFF);
    // 7F + 1 = 80 goes from +127 to -128.
    EXPECT_TRUE(Machine().V);
    EXPECT_EQ(Control<QLabel>(w, "lblUndef1")->text(), QStringLiteral(" K"));
    EXPECT_EQ(Control<QLabel>(w, "lblUndef3")->text(), QStringLiteral(" V"));
    EXPECT_EQ(Control<QPushButton>(w, "txtUndef3")->accessibleName(), QStringLiteral("Flag V"));
    EXPECT_EQ(Control<QPushButton>(w, "txtUndef3")->text(), QStringLiteral("1"));
    // The choice is read back through a separate settings object, as a later start of the program
    // would find it.
    EXPECT_EQ(QSettings(QStringLiteral("Pelmora"), QStringLiteral("Pelmora"))
                  .value(QStringLiteral("InstructionSet/Model"))
                  .toString(),
              QStringLiteral("intel"));

    // The Full 8085 item off: Classic again, K and V gone with it.
    Control<QAction>(w, "mnuFullSet")->trigger();
    EXPECT_TRUE(classic->isChecked());
    EXPECT_FALSE(assistantHas("DSUB"));
    EXPECT_FALSE(Machine().Int.Full || Machine().Int.Chip || Machine().V);
    EXPECT_EQ(Control<QPushButton>(w, "txtUndef3")->accessibleName(), QStringLiteral("Flag bit 1"));

    // The window goes before its simulator is replaced, and neither w nor the actions taken from
    // it may be used after that. The new pair has no state from the old one, so the full model
    // found below can only come from the stored setting.
    full->trigger();
    Window.reset();
    Sim = std::make_unique<Simulator>();
    MainWindow& again = Open();
    EXPECT_TRUE(Control<QAction>(again, "mnuCpuFull")->isChecked());
    EXPECT_TRUE(Control<QAction>(again, "mnuFullSet")->isChecked());
    EXPECT_TRUE(Machine().Int.Full);
    // The full set alone must not bring in the chip's undocumented instructions.
    EXPECT_FALSE(Machine().Int.Chip);
}

} // namespace
} // namespace pelmora::testing
