// SPDX-License-Identifier: GPL-3.0-or-later
#include "aids/CodeAssistantPanel.h"
#include "app/CommandButton.h"
#include "app/WindowFixture.h"
#include "editor/SourceEditor.h"
#include "panel/MemoryPanel.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QTemporaryDir>

namespace pelmora::testing {
namespace {

// The aids and data-file commands reach the editor and the grid of the window.
using WindowAidsTest = WindowTest;

// Drives the delay, code assistant and data-file commands through the window's buttons and menu
// actions. The effect is then looked for in the editor text, the frames on show or the machine's
// memory. Answers to prompts and file dialogs go into the Tk queues before the click or trigger
// that asks for them.
TEST_F(WindowAidsTest, DelayDesignerInsertsIntoTheEditorAtTheCaret) {
    Open();
    Control<SourceEditor>(*Window, "txtCode")->SetText("MVI A,01\r\nHLT");
    // A line end counts as two positions, CR and LF, so 10 is just after the first line's 8
    // characters and its line end, in front of HLT.
    Control<SourceEditor>(*Window, "txtCode")->SetSelStart(10);
    Tk.InputAnswers.enqueue(QStringLiteral("1"));
    Control<CommandButton>(*Window, "cmdDelay")->click();
    const std::string text = Control<SourceEditor>(*Window, "txtCode")->Text();
    // With start 0, rfind can match only at the front, so this checks how the text begins; the
    // second line end belongs to the inserted lines.
    EXPECT_EQ(text.rfind("MVI A,01\r\n\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("HLT"), std::string::npos);
    EXPECT_TRUE(Tk.Messages.isEmpty());
}

TEST_F(WindowAidsTest, CodeAssistantTakesTheRightHandSideAndGivesItBack) {
    Open();
    Control<CommandButton>(*Window, "cmdCodeAssistant")->click();
    EXPECT_FALSE(Window->MemoryFrame().isVisible());
    EXPECT_EQ(Control<CommandButton>(*Window, "cmdCodeAssistant")->text(),
              QStringLiteral("Stop &Code Assistant"));
    auto* frame = Window->findChild<QGroupBox*>(QStringLiteral("frmCA"));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->geometry().topLeft(), QPoint(480, 40));

    Control<QAction>(*Window, "mnuCodeAssistant")->trigger();
    EXPECT_TRUE(Window->MemoryFrame().isVisible());
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(Control<CommandButton>(*Window, "cmdCodeAssistant")->text(),
              QStringLiteral("Start &Code Assistant"));
}

TEST_F(WindowAidsTest, LoadDataFileFillsMemoryAndCancelLoadsNothing) {
    Open();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bytes.dat"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The address is hex and the bytes fill upwards from it; a single digit makes a whole byte, so
    // 7 lands at 8001 as 07.
    file.write("8000 : 3E 7 \r\n");
    file.close();

    Tk.FileAnswers.enqueue(path);
    Control<QAction>(*Window, "mnuLoadData")->trigger();
    EXPECT_EQ(Machine().Memory[0x8000], 0x3E);
    EXPECT_EQ(Machine().Memory[0x8001], 0x07);

    // Cleared so that a reload under the old name would show, by bringing 3E back.
    Machine().Memory[0x8000] = 0;
    Tk.FileAnswers.enqueue(QString()); // Cancel, with the old name still held
    Control<QAction>(*Window, "mnuLoadData")->trigger();
    EXPECT_EQ(Machine().Memory[0x8000], 0);
    EXPECT_TRUE(Tk.Messages.isEmpty());
}

TEST_F(WindowAidsTest, SaveToDataFileOpensOneDialog) {
    Open();
    Control<QAction>(*Window, "mnuSaveData")->trigger();
    // The test leaves the first dialog as it is, so this second trigger must not create another
    // frmSave.
    Control<QAction>(*Window, "mnuSaveData")->trigger();
    EXPECT_EQ(Window->findChildren<QWidget*>(QStringLiteral("frmSave")).size(), 1);
}

} // namespace
} // namespace pelmora::testing
