// SPDX-License-Identifier: GPL-3.0-or-later
// The Kit window over the main window's machine: what it shows is read from
// the screen and from what a screen reader gets, and what it puts in
// (switches, keys) must reach the running program.
#include "kit/KitWindow.h"

#include "app/RunFixture.h"
#include "kit/KitLamps.h"
#include "kit/KitSettingsPage.h"
#include "kit/ScopeView.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace pelmora::testing {
namespace {

class KitWindowTest : public RunTest {
protected:
    KitWindow& OpenKit(MainWindow& w) {
        Control<QAction>(w, "mnuKit")->trigger();
        auto* kit = Control<KitWindow>(w, "frmKit");
        EXPECT_TRUE(kit->isVisible());
        return *kit;
    }
    static QString Value(QWidget* part) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(part);
        return face != nullptr ? face->text(QAccessible::Value) : QString();
    }
    static QRgb Centre(QWidget* part) {
        const QImage image = part->grab().toImage();
        return image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF;
    }
    // The run's end: its timing report is the one message.
    void RunToTheEnd(MainWindow& w) {
        Control<CommandButton>(w, "cmdRun")->click();
        EXPECT_EQ(Tk.Messages.size(), 1) << Tk.LastMessage().toStdString();
    }
};

TEST_F(KitWindowTest, ALitLedIsDrawnLitAndSaysSo) {
    MainWindow& w = Assembled("MVI A,81\r\nOUT 81\r\nHLT");
    KitWindow& kit = OpenKit(w);
    RunToTheEnd(w);
    kit.Refresh();
    EXPECT_EQ(Centre(kit.Leds[0]), LitRed & 0xFFFFFF);
    EXPECT_EQ(Centre(kit.Leds[7]), LitRed & 0xFFFFFF);
    EXPECT_EQ(Centre(kit.Leds[1]), UnlitRed & 0xFFFFFF);
    EXPECT_EQ(Value(kit.Leds[0]), QStringLiteral("on"));
    EXPECT_EQ(Value(kit.Leds[1]), QStringLiteral("off"));
    EXPECT_EQ(kit.Leds[0]->accessibleName(), QStringLiteral("LED 0, on"));
    EXPECT_EQ(kit.Leds[1]->accessibleName(), QStringLiteral("LED 1, off"));
}

// A staircase on the DAC's port: every step is in the trace, still shown
// after the run's Reset, and exported as CSV and PNG.
TEST_F(KitWindowTest, TheScopeHoldsTheRunsWaveAndExportsIt) {
    MainWindow& w = Assembled("MVI B,00\r\nMVI D,10\r\nLOOP: MOV A,B\r\nADI 10\r\nMOV B,A\r\n"
                              "OUT 81\r\nDCR D\r\nJNZ LOOP\r\nHLT");
    KitWindow& kit = OpenKit(w);
    RunToTheEnd(w);
    kit.Refresh();
    EXPECT_EQ(Machine().TStates, 0);
    EXPECT_EQ(kit.Scope->Screen->accessibleDescription(), QStringLiteral("16 writes, the last 0"));

    QTemporaryDir dir;
    Tk.FileAnswers.enqueue(dir.filePath(QStringLiteral("wave.csv")));
    kit.Scope->cmdExportCsv->click();
    QFile csv(dir.filePath(QStringLiteral("wave.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    ASSERT_EQ(lines.size(), 18); // the heading, 16 writes, the empty end
    EXPECT_EQ(lines[0], "tstates,microseconds,value");
    EXPECT_TRUE(lines[1].endsWith(",16")) << lines[1].toStdString();
    EXPECT_TRUE(lines[16].endsWith(",0")) << lines[16].toStdString();
    Tk.FileAnswers.enqueue(dir.filePath(QStringLiteral("wave.png")));
    kit.Scope->cmdExportPng->click();
    QImage picture(dir.filePath(QStringLiteral("wave.png")));
    EXPECT_FALSE(picture.isNull());
    EXPECT_EQ(Tk.Messages.size(), 1) << Tk.LastMessage().toStdString();
}

// Plain ports, one a digit, segment a on bit 0: H, E, L, P.
TEST_F(KitWindowTest, EachDigitTellsTheCharacterItShows) {
    MainWindow& w = Assembled("MVI A,76\r\nOUT 90\r\nMVI A,79\r\nOUT 91\r\nMVI A,38\r\nOUT 92\r\n"
                              "MVI A,F3\r\nOUT 93\r\nHLT");
    KitWindow& kit = OpenKit(w);
    RunToTheEnd(w);
    kit.Refresh();
    const QString shown[] = {QStringLiteral("H"), QStringLiteral("E"), QStringLiteral("L"),
                             QStringLiteral("P."), QStringLiteral("blank")};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Value(kit.Digits[i]), shown[i]) << i;
    EXPECT_EQ(kit.Digits[0]->accessibleName(), QStringLiteral("Digit 1, H"));
    EXPECT_EQ(kit.Digits[4]->accessibleName(), QStringLiteral("Digit 5, blank"));
}

// A program that waits for key 5 on the keypad's plain port goes on when
// the key is pressed during the run.
TEST_F(KitWindowTest, AKeyPressedDuringARunReachesTheProgram) {
    MainWindow& w = Assembled("LOOP: IN 98\r\nCPI 05\r\nJNZ LOOP\r\nMVI A,AA\r\nOUT 81\r\nHLT");
    KitWindow& kit = OpenKit(w);
    int polls = 0;
    Tk.OnProcessEvents = [&] {
        if (++polls == 3)
            Control<QPushButton>(kit, "key5")->click();
        if (polls > 10000)
            PressStop(w);
    };
    RunToTheEnd(w);
    Tk.OnProcessEvents = nullptr;
    kit.Refresh();
    EXPECT_EQ(Value(kit.Leds[7]), QStringLiteral("on"));
    EXPECT_EQ(Value(kit.Leds[6]), QStringLiteral("off"));
}

// With the 8279 attached, a key typed on the window enters its FIFO; the
// program reads it and shows it on the LEDs.
TEST_F(KitWindowTest, AKeyTypedEntersThe8279) {
    MainWindow& w = Assembled("LOOP: IN C1\r\nANI 07\r\nJZ LOOP\r\nIN C0\r\nOUT 81\r\nHLT");
    KitWindow& kit = OpenKit(w);
    kit.Settings->KeyboardOn->setChecked(true);
    kit.Settings->cmdApply->click();
    EXPECT_TRUE(Tk.Messages.isEmpty()) << Tk.LastMessage().toStdString();
    int polls = 0;
    Tk.OnProcessEvents = [&] {
        if (++polls == 3)
            QTest::keyClick(&kit, Qt::Key_C);
        if (polls > 10000)
            PressStop(w);
    };
    RunToTheEnd(w);
    Tk.OnProcessEvents = nullptr;
    kit.Refresh();
    // Key C enters 0Ch: LEDs 2 and 3.
    for (int bit = 0; bit < 8; ++bit)
        EXPECT_EQ(Value(kit.Leds[bit]),
                  bit == 2 || bit == 3 ? QStringLiteral("on") : QStringLiteral("off"))
            << bit;
}

// Switches toggle with the space bar and drive the 8255's input port.
TEST_F(KitWindowTest, SwitchesByKeyboardDriveTheInputPort) {
    MainWindow& w = Assembled("MVI A,90\r\nOUT 83\r\nIN 80\r\nOUT 81\r\nHLT");
    KitWindow& kit = OpenKit(w);
    kit.Settings->PpiOn->setChecked(true);
    kit.Settings->cmdApply->click();
    for (const int bit : {0, 5}) {
        kit.Switches[bit]->setFocus();
        QTest::keyClick(kit.Switches[bit], Qt::Key_Space);
        EXPECT_TRUE(kit.Switches[bit]->isChecked());
        EXPECT_EQ(kit.Switches[bit]->accessibleName(), QStringLiteral("Switch %1, on").arg(bit));
    }
    RunToTheEnd(w);
    kit.Refresh();
    EXPECT_EQ(Value(kit.Leds[0]), QStringLiteral("on"));
    EXPECT_EQ(Value(kit.Leds[5]), QStringLiteral("on"));
    EXPECT_EQ(Value(kit.Leds[1]), QStringLiteral("off"));
}

TEST_F(KitWindowTest, TheSettingsPageRefusesChipsThatShareAPort) {
    MainWindow& w = Open();
    KitWindow& kit = OpenKit(w);
    kit.Settings->PpiOn->setChecked(true);
    kit.Settings->KeyboardOn->setChecked(true);
    kit.Settings->KeyboardBase->setValue(0x83);
    kit.Settings->cmdApply->click();
    EXPECT_EQ(Tk.LastMessage(),
              QStringLiteral(
                  "8279 keyboard/display (83h-84h) and 8255 PPI (80h-83h) both claim port 83h"));
    EXPECT_EQ(Machine().Devices.Count(), 0u);
    EXPECT_FALSE(kit.Kit().Ppi.On);

    // Moved apart, the kit is taken and remembered for the next session.
    kit.Settings->KeyboardBase->setValue(0xC0);
    kit.Settings->cmdApply->click();
    EXPECT_EQ(Machine().Devices.Count(), 2u);
    Window.reset();
    Sim = std::make_unique<Simulator>();
    Open();
    EXPECT_EQ(Machine().Devices.Count(), 2u);
}

// Save Beside the Program writes NAME.kit; opening the program loads it,
// and a garbled one is refused with its line and leaves the kit alone.
TEST_F(KitWindowTest, AKitFileTravelsWithItsProgram) {
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("lights.asm"));
    QFile source(program);
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("OUT 81\r\nHLT");
    source.close();

    MainWindow& w = Open();
    Tk.FileAnswers.enqueue(program);
    Control<QAction>(w, "mnuOpen")->trigger();
    KitWindow& kit = OpenKit(w);
    kit.Settings->PpiOn->setChecked(true);
    kit.Settings->LedPort->setValue(0x82);
    kit.Settings->cmdSaveKit->click();
    QFile saved(dir.filePath(QStringLiteral("lights.kit")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    EXPECT_TRUE(text.contains("8255 80\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("leds 82\n")) << text.toStdString();

    // A new session with no kit of its own: opening the program brings it.
    Window.reset();
    QSettings(QStringLiteral("Pelmora"), QStringLiteral("Pelmora")).clear();
    Sim = std::make_unique<Simulator>();
    MainWindow& again = Open();
    EXPECT_EQ(Machine().Devices.Count(), 0u);
    Tk.FileAnswers.enqueue(program);
    Control<QAction>(again, "mnuOpen")->trigger();
    EXPECT_EQ(Machine().Devices.Count(), 1u);
    EXPECT_EQ(OpenKit(again).Kit().LedPort, 0x82u);

    QFile garbled(dir.filePath(QStringLiteral("bad.kit")));
    ASSERT_TRUE(garbled.open(QIODevice::WriteOnly));
    garbled.write("8279 C0\nleds 81\nlamps on\n");
    garbled.close();
    QFile::copy(program, dir.filePath(QStringLiteral("bad.asm")));
    Tk.FileAnswers.enqueue(dir.filePath(QStringLiteral("bad.asm")));
    Control<QAction>(again, "mnuOpen")->trigger();
    EXPECT_EQ(
        Tk.LastMessage(),
        QStringLiteral("The kit file bad.kit was not loaded: line 3: unknown setting 'lamps'"));
    EXPECT_EQ(Machine().Devices.Count(), 1u);
    EXPECT_EQ(Control<KitWindow>(again, "frmKit")->Kit().LedPort, 0x82u);
}

} // namespace
} // namespace pelmora::testing
