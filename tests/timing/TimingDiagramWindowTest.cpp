// SPDX-License-Identifier: GPL-3.0-or-later
// The diagram's window on its own: what it draws, its exports through the
// toolkit's save dialog, its choices, and its colours on either palette.

#include "timing/TimingDiagramWindow.h"

#include "support/ScriptedToolkit.h"
#include "timing/DiagramCanvas.h"
#include "timing/core/DiagramSteps.h"
#include "ui/Theme.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace pelmora::testing {
namespace {

// Drives a TimingDiagramWindow through its actions and child widgets, found by object name, while
// a ScriptedToolkit answers the save dialogs and records the messages. SampleStep supplies the
// cycles that ShowCycles draws, and exports are read back from a temporary folder, the SVG through
// SvgTexts and the PNG through QImage. An answer has to be queued before the action is triggered,
// because the dialog is answered inside trigger() and an empty queue means Cancel. Menu returns
// null for an unknown name, so the names used here must match the window's.
QAction* Menu(const QWidget& w, const char* name) {
    return w.findChild<QAction*>(QString::fromLatin1(name));
}

// The texts of every <text> element, or empty when the document is not
// well-formed XML with an <svg> root.
QStringList SvgTexts(const QByteArray& svg) {
    QXmlStreamReader xml(svg);
    QStringList texts;
    bool root = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Decided on the first start element alone, as root is still false there; an svg element
        // deeper down does not make up for another root.
        if (!root && xml.name() != QLatin1String("svg"))
            return {};
        root = true;
        if (xml.name() == QLatin1String("text"))
            texts << xml.readElementText();
    }
    // A document cut short also ends the loop, with an error set, so the texts gathered up to
    // there are dropped.
    return xml.hasError() ? QStringList() : texts;
}

TEST(TimingDiagramWindow, ExportsSvgThatParsesAndPng) {
    ScriptedToolkit tk;
    TimingDiagramWindow window(tk);
    EXPECT_FALSE(Menu(window, "mnuExportSvg")->isEnabled());
    window.ShowCycles(SampleStep(0x32, true)); // STA 9050
    ASSERT_TRUE(Menu(window, "mnuExportSvg")->isEnabled());

    QTemporaryDir dir;
    const QString svgFile = dir.filePath(QStringLiteral("sta.svg"));
    tk.FileAnswers.enqueue(svgFile);
    Menu(window, "mnuExportSvg")->trigger();
    ASSERT_EQ(tk.FileDialogs.size(), 1);
    EXPECT_EQ(tk.FileDialogs[0].Title, QStringLiteral("Export SVG"));
    // The toolkit records the dialog before it fills in the answer, so this is still the name the
    // window suggested, not svgFile.
    EXPECT_TRUE(tk.FileDialogs[0].FileName.endsWith(QStringLiteral("/timing-sta.svg")));
    QFile file(svgFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList texts = SvgTexts(file.readAll());
    // 32 is the opcode of STA. Its operand bytes are 50 and 90, so 3C can only come from the byte
    // written in M4.
    for (const char* label :
         {"M1 Opcode Fetch", "M2 Memory Read", "M3 Memory Read", "M4 Memory Write", "T1", "T4",
          "CLK", "ALE", "IO/M", "S1", "S0", "RD", "WR", "A15-A8", "AD7-AD0", "32", "3C"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(label))) << label;
    EXPECT_TRUE(tk.Messages.isEmpty());

    const QString pngFile = dir.filePath(QStringLiteral("sta.png"));
    tk.FileAnswers.enqueue(pngFile);
    Menu(window, "mnuExportPng")->trigger();
    // A file that is missing or cannot be decoded gives a null image, so this one check covers
    // both.
    const QImage png(pngFile);
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), window.PngImage().size());
    EXPECT_GT(png.width(), 600);
    // On a white page, whatever the screen's palette.
    EXPECT_EQ(png.pixelColor(1, 1), QColor(Qt::white));

    // Cancelled: nothing is written.
    const QString cancelled = dir.filePath(QStringLiteral("timing-sta.svg"));
    // Both queued answers are used up by now, so the toolkit answers this dialog with Cancel.
    Menu(window, "mnuExportSvg")->trigger();
    EXPECT_FALSE(QFile::exists(cancelled));
}

TEST(TimingDiagramWindow, AFailedExportSaysWhy) {
    ScriptedToolkit tk;
    TimingDiagramWindow window(tk);
    window.ShowCycles(SampleStep(0x00, true));
    QTemporaryDir dir;
    // A folder cannot be opened for writing even by root, so the export fails whoever runs the
    // test.
    tk.FileAnswers.enqueue(dir.path()); // a folder, not a file
    Menu(window, "mnuExportSvg")->trigger();
    ASSERT_EQ(tk.Messages.size(), 1);
    // Only the text up to the colon is compared; the reason after it is left open.
    EXPECT_TRUE(tk.LastMessage().startsWith(
        QStringLiteral("The file %1 could not be written: ").arg(dir.path())));
}

TEST(TimingDiagramWindow, OffersChoicesForTheChosenSource) {
    ScriptedToolkit tk;
    TimingDiagramWindow window(tk);
    // Has to exist before the first change, since a spy counts only the signals sent after it was
    // made.
    QSignalSpy asked(&window, &TimingDiagramWindow::SourceChanged);
    auto* opcode = window.findChild<QComboBox*>(QStringLiteral("cboTimingOpcode"));
    auto* met = window.findChild<QCheckBox*>(QStringLiteral("chkConditionMet"));
    ASSERT_NE(opcode, nullptr);
    ASSERT_NE(met, nullptr);
    EXPECT_FALSE(opcode->isEnabled());
    window.SetSource(DiagramSource::Chosen);
    EXPECT_TRUE(opcode->isEnabled());
    EXPECT_EQ(opcode->currentText(), QStringLiteral("MVI A,data  (3Eh)"));
    // MVI has no condition to meet, so the box stays off even though the source is now Chosen.
    EXPECT_FALSE(met->isEnabled());
    window.ChooseOpcode(0xCC); // CZ
    EXPECT_TRUE(met->isEnabled());
    met->setChecked(false);
    EXPECT_FALSE(window.ConditionMet());
    // One signal for each of the three changes so far: the source, the opcode and the cleared box.
    EXPECT_EQ(asked.count(), 3);
    // The classic set has no RIM: the chooser follows the set in use.
    window.SetOpcodeSet(OpcodeSet::Classic);
    // Each entry carries its opcode as item data, and findData gives -1 when no entry holds it.
    // Refilling the list must not lose the choice either: CZ is in both sets and stays chosen.
    EXPECT_EQ(opcode->findData(0x20), -1);
    EXPECT_EQ(window.ChosenOpcode(), 0xCC);
}

// The diagram is a picture for a screen reader, reached with Tab, and the
// arrow keys scroll it when it is larger than the window.
TEST(TimingDiagramWindow, IsAPictureTheKeyboardReachesAndScrolls) {
    ScriptedToolkit tk;
    TimingDiagramWindow window(tk);
    window.ShowCycles(SampleStep(0xCD, true)); // CALL, 18 T-states
    // Small enough that a diagram of 18 T-states does not fit, which gives the scroll bar a range
    // to move in.
    window.resize(320, 240);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* canvas = window.findChild<DiagramCanvas*>();
    ASSERT_NE(canvas, nullptr);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(canvas);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->role(), QAccessible::Graphic);
    EXPECT_EQ(access->text(QAccessible::Name), QStringLiteral("Timing diagram"));
    EXPECT_TRUE(
        access->text(QAccessible::Description)
            .startsWith(QStringLiteral("Timing diagram of 8000h  CALL 9050  18 T-states.")));

    window.findChild<QComboBox*>(QStringLiteral("cboTimingSource"))->setFocus();
    // Stops as soon as the canvas has the focus, so up to four Tabs may be needed. The focus
    // widget is asked for anew each time, because each Tab moves it.
    for (int i = 0; i < 4 && !canvas->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(canvas->hasFocus());
    auto* across = window.findChild<QScrollArea*>()->horizontalScrollBar();
    // With no range the bar could not move, and the key press below would prove nothing.
    ASSERT_GT(across->maximum(), 0);
    QTest::keyClick(canvas, Qt::Key_Right);
    EXPECT_GT(across->value(), 0);
}

TEST(TimingDiagramWindow, DrawsInDarkInksOnADarkPalette) {
    ScriptedToolkit tk;
    TimingDiagramWindow window(tk);
    window.ShowCycles(SampleStep(0x3E, true));
    auto* canvas = window.findChild<DiagramCanvas*>();
    ASSERT_NE(canvas, nullptr);
    // A pixel this close to the corner shows the page itself, clear of waves and texts.
    EXPECT_EQ(canvas->grab().toImage().pixelColor(3, 3), QColor(Qt::white));
    QPalette dark = window.palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    // ShowCycles is not called again: the palette change alone has to bring the canvas to its dark
    // inks.
    window.setPalette(dark);
    EXPECT_EQ(canvas->grab().toImage().pixelColor(3, 3), ToQColor(DarkInks().Background));
}

} // namespace
} // namespace pelmora::testing
