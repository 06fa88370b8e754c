// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/WindowRunHost.h"
#include "control/ExecutionControl.h"
#include "panel/core/ColumnList.h"
#include "ui/Toolkit.h"

#include <QMainWindow>
#include <cstdint>
#include <memory>

class QLabel;
class QSessionManager;

namespace pelmora {

class AboutCommands;
class AnnouncementThrottle;
class CodeAssistantPanel;
class EditCommands;
class FileCommands;
class InterruptCommands;
class MemoryCommands;
class MemoryPanel;
class RegisterPanel;
class RunCommands;
class SourceEditor;
class SourceFileCommands;
class SplashWindow;
class ToolsCommands;
struct MachineState;
struct Simulator;

// frmMain: the menu bar, the row of command buttons, the source editor, the
// register frame and the memory frame on a fixed 792 x 554 client area. The
// frames are their own widgets and the commands come in groups of their
// own (FileCommands, RunCommands, ...); this class composes them, keeps the
// window's state and runs start-up and shut-down.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(Simulator& simulator, Toolkit& toolkit, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Start-up: shows this window, then the splash in front of it for a while.
    void ShowWithSplash();
    SplashWindow& Splash() { return *frmSplash; }

    // The two screen refreshes; neither changes the machine state. What
    // they change reaches assistive technology a few times a second at most.
    void DisplayRegs();
    void RefreshRAMDisplay();
    // The throttle of those refreshes and of the highlighted line.
    AnnouncementThrottle& Announcements() { return *Announced; }
    // Selects a line of the source (from 1); 0 removes the selection.
    void GotoLine(std::int16_t line);
    // The run loop's end of a highlight, told to a screen reader in time.
    void ClearSelection();

    // The buttons that execution control governs (and their menu items and
    // shortcut keys, which are the same commands), as a whole.
    void ApplyButtons(const RunButtons& buttons);
    RunButtons Buttons() const;

    // Label split in the editor, assembly, the run buttons; the error's line
    // and message, or PC, SP and T-states ready for a run.
    void AssembleCode();
    void RunCode();
    void SlowRunCode();
    void StepCode();
    void StopCode();
    void ResetCode();

    // True while Run or Slow Run is in progress.
    bool IsRunning() const { return Running; }
    SourceFileCommands& SourceFiles() { return *Files; }
    MachineState& Machine();

    // The status bar while a program runs.
    void ShowRunStatus(std::int64_t tstates);
    void ClearRunStatus();

    // Exit: the save prompt, the columns, the end.
    void mnuExit_Click();
    // The desktop session ends: the save prompt is still shown, but nothing
    // may refuse the end.
    void SessionEnding();

    // Puts text into the source in place of its selection.
    void InsertIntoSource(const QString& text);

    QWidget* ClientArea() const { return Client; }
    RegisterPanel& Registers() { return *frmRegs; }
    MemoryPanel& MemoryFrame() { return *frmRAM; }
    CodeAssistantPanel& Assistant() { return *CodeAssistant; }
    SourceEditor& Editor() { return *txtCode; }

    // Window state.
    ColumnList Columns;
    FileDialogState cDialog;

protected:
    // Form_QueryUnload: every close goes the Exit way and is never refused.
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void BuildMenus();
    // Save prompt, columns, end. False when the user kept the program open.
    // During a run the end waits until the loop has unwound.
    bool Shutdown(bool sessionEnding);
    bool BeginRun();
    void EndRun();
    void OnCommitData(QSessionManager& manager);

    Simulator& Sim;
    Toolkit& Tk;
    ExecutionControl Control;
    WindowRunHost Host;
    bool Running = false;
    bool ShuttingDown = false;

    QWidget* Client;
    SourceEditor* txtCode;
    RegisterPanel* frmRegs;
    MemoryPanel* frmRAM;
    CodeAssistantPanel* CodeAssistant;
    AnnouncementThrottle* Announced;
    QLabel* lblRunStatus;
    // A window of its own, so that it never keeps the program alive.
    std::unique_ptr<SplashWindow> frmSplash;
    SourceFileCommands* Files;

    // The command groups, in menu-bar order.
    RunCommands* Run;
    ToolsCommands* Tools;
    FileCommands* File;
    EditCommands* Edit;
    MemoryCommands* Memory;
    AboutCommands* About;
    InterruptCommands* Interrupts;
};

} // namespace pelmora
