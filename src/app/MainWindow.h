// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/RunScreen.h"
#include "app/core/RunButtons.h"
#include "panel/core/ColumnList.h"
#include "ui/Toolkit.h"

#include <QMainWindow>
#include <cstdint>
#include <memory>

class QSessionManager;

namespace pelmora {

class AboutCommands;
class AnnouncementThrottle;
class ButtonRow;
class CodeAssistantPanel;
class DebuggerCommands;
class EditCommands;
class ElidedLabel;
class ExampleCommands;
class FileCommands;
class FindCommands;
class HelpCommands;
class History;
class HistoryCommands;
class InterruptCommands;
class MachineCodeCommands;
class MachineViewCommands;
class MemoryCommands;
class CheckCommands;
class TimingDiagramCommands;
class PrintCommands;
class MemoryPanel;
class RecentFileCommands;
class RegisterPanel;
class RunCommands;
class SourceEditor;
class SourceFileCommands;
class SplashWindow;
class SyntaxCommands;
class ToolsCommands;
class UndoCommands;
class ViewCommands;
class WindowCommands;
class WindowRun;
class WindowRunHost;
struct Simulator;

// frmMain, the composition root: the menu bar, the row of command buttons,
// the source editor, the register frame and the memory frame on a client
// area of 792 x 554 or more (ClientLayout places them). The frames are their
// own widgets; the commands are declared in the menu table (WindowCommands)
// and handled by groups of their own (FileCommands, RunCommands, ...), each
// given only what it uses; the run path is WindowRun. This class makes them,
// is the screen they show the machine on, and runs start-up and shut-down.
class MainWindow : public QMainWindow, public RunScreen {
    Q_OBJECT
public:
    MainWindow(Simulator& simulator, Toolkit& toolkit, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Start-up: shows this window, then the splash in front of it for a while.
    void ShowWithSplash();
    SplashWindow& Splash() { return *frmSplash; }

    // The screen. The two refreshes change nothing of the machine; what they
    // change reaches assistive technology a few times a second at most.
    void DisplayRegs() override;
    void RefreshRAMDisplay() override;
    void FollowLine(int line) override;
    void ClearSelection() override;
    void ShowRunStatus(std::int64_t tstates) override;
    void ClearRunStatus() override;
    void ShowStatus(const QString& text) override;
    void FlushAnnouncements() override;
    // The throttle of those refreshes and of the highlighted line.
    AnnouncementThrottle& Announcements() { return *Announced; }

    // The run buttons (and their menu items and keys, which are the same
    // commands) as a whole; applying them sets the run phase and whether the
    // program may run.
    void ApplyButtons(const RunButtons& buttons);
    RunButtons Buttons() const;

    // The run commands, as their menu items run them.
    void AssembleCode();
    void RunCode();
    void SlowRunCode();
    void StepCode();
    void StopCode();
    void ResetCode();
    bool IsRunning() const;
    History& Past();
    WindowRunHost& RunHost();

    SourceFileCommands& SourceFiles() { return *Files; }
    WindowCommands& Commands() { return *Command; }

    // Exit: the save prompt, the columns, the end.
    void mnuExit_Click();
    // The desktop session ends: the save prompt is still shown, but nothing
    // may refuse the end.
    void SessionEnding();

    QWidget* ClientArea() const { return Client; }
    // The fixed colours for the desktop's palette now: light or dark.
    void ApplyScheme();
    RegisterPanel& Registers() { return *frmRegs; }
    MemoryPanel& MemoryFrame() { return *frmRAM; }

    // Window state.
    ColumnList Columns;
    FileDialogState cDialog;

protected:
    // Form_QueryUnload: every close goes the Exit way and is never refused.
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Form_Load();
    void MakeCommandGroups();
    // Save prompt, columns, end. False when the user kept the program open.
    // During a run the end waits until the loop has unwound.
    bool Shutdown(bool sessionEnding);
    void OnCommitData(QSessionManager& manager);

    Simulator& Sim;
    Toolkit& Tk;

    QWidget* Client;
    QWidget* EditorBox;
    SourceEditor* txtCode;
    RegisterPanel* frmRegs;
    MemoryPanel* frmRAM;
    CodeAssistantPanel* CodeAssistant;
    AnnouncementThrottle* Announced;
    ElidedLabel* lblRunStatus;
    // A window of its own, so that it never keeps the program alive.
    std::unique_ptr<SplashWindow> frmSplash;
    SourceFileCommands* Files;
    WindowCommands* Command;
    ButtonRow* Row;
    WindowRun* Runs;

    // The command groups.
    RunCommands* Run;
    HistoryCommands* Back;
    ToolsCommands* Tools;
    FileCommands* File;
    RecentFileCommands* Recent;
    ExampleCommands* Examples;
    EditCommands* Edit;
    UndoCommands* Undo;
    FindCommands* Find;
    ViewCommands* View;
    MemoryCommands* Memory;
    HelpCommands* Help;
    DebuggerCommands* Debugger;
    AboutCommands* About;
    MachineCodeCommands* MachineCode;
    PrintCommands* Printing;
    CheckCommands* Checking;
    TimingDiagramCommands* Timing = nullptr;
    InterruptCommands* Interrupts;
    SyntaxCommands* Syntax;
    MachineViewCommands* Views = nullptr;
};

} // namespace pelmora
