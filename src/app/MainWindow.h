// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/WindowRunHost.h"
#include "assembler/AssembledProgram.h"
#include "control/ExecutionControl.h"
#include "control/History.h"
#include "panel/core/ColumnList.h"
#include "ui/Toolkit.h"

#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

class QSessionManager;

namespace pelmora {

class AboutCommands;
class AnnouncementThrottle;
class CodeAssistantPanel;
class DebuggerCommands;
class EditCommands;
class ElidedLabel;
class ExampleCommands;
class FileCommands;
class FindCommands;
class HelpCommands;
class HistoryCommands;
class InterruptCommands;
class MachineCodeCommands;
class MemoryCommands;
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
struct MachineState;
struct Simulator;

// frmMain: the menu bar, the row of command buttons, the source editor, the
// register frame and the memory frame on a client area of 792 x 554 or more
// (ClientLayout places them). The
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

    // The debugger (DebuggerCommands): the run loop's breakpoint addresses,
    // Step Over, Step Out and Run to Cursor, and what the status bar says of
    // where a command stopped.
    void SetBreakpoints(std::span<const std::uint16_t> addresses);
    void StepOverCode();
    void StepOutCode();
    void RunToCursorCode(std::uint16_t address);
    SourceEditor& Editor() { return *txtCode; }
    const Simulator& Simulation() const { return Sim; }

    // True while Run or Slow Run is in progress.
    bool IsRunning() const { return Running; }
    // A run goes on or the program is ending: no command may start.
    bool IsBusy() const { return Running || ShuttingDown; }
    // What the machine did since the last assembly (Step Back, Run Back).
    History& Past() { return Recorded; }
    WindowRunHost& RunHost() { return Host; }
    SourceFileCommands& SourceFiles() { return *Files; }
    WindowCommands& Commands() { return *Command; }
    MachineState& Machine();
    // What the last successful assembly produced; null before one.
    const AssembledProgram* LastProgram() const { return Assembled ? &*Assembled : nullptr; }

    // The status bar while a program runs.
    void ShowRunStatus(std::int64_t tstates);
    void ClearRunStatus();
    // A line on the status bar between runs (empty: none).
    void ShowStatus(const QString& text);

    // Exit: the save prompt, the columns, the end.
    void mnuExit_Click();
    // The desktop session ends: the save prompt is still shown, but nothing
    // may refuse the end.
    void SessionEnding();

    // Puts text into the source in place of its selection.
    void InsertIntoSource(const QString& text);

    QWidget* ClientArea() const { return Client; }
    // The area the source editor fills, in a column layout: what shares it
    // goes below the editor there.
    QWidget* EditorArea() const { return EditorBox; }
    // The fixed colours for the desktop's palette now: light or dark.
    void ApplyScheme();
    RegisterPanel& Registers() { return *frmRegs; }
    MemoryPanel& MemoryFrame() { return *frmRAM; }
    CodeAssistantPanel& Assistant() { return *CodeAssistant; }
    SourceEditor& Source() { return *txtCode; }

    // Window state.
    ColumnList Columns;
    FileDialogState cDialog;

Q_SIGNALS:
    // After a successful assembly, once the run loop knows the new program.
    void ProgramAssembled();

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
    bool BeginRun();
    void EndRun();
    void OnCommitData(QSessionManager& manager);
    // Step Over, Step Out or Run to Cursor as a run that history keeps.
    void RunDebugCommand(const std::function<DebugResult(History::Recorder&)>& command);
    // "Breakpoint at line N (ADDRh)" when a run stopped at one.
    void ShowBreakpointStatus(bool atBreakpoint);

    Simulator& Sim;
    Toolkit& Tk;
    ExecutionControl Control;
    History Recorded;
    WindowRunHost Host;
    bool Running = false;
    bool ShuttingDown = false;
    std::optional<AssembledProgram> Assembled;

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
    InterruptCommands* Interrupts;
    SyntaxCommands* Syntax;
};

} // namespace pelmora
