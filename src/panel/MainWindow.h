#pragma once

#include "control/ExecutionControl.h"
#include "panel/ColumnList.h"
#include "panel/Toolkit.h"
#include "panel/WindowRunHost.h"

#include <QMainWindow>
#include <cstdint>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QSessionManager;

namespace pelmora {

class AnnouncementThrottle;
class CodeAssistantPanel;
class CommandButton;
class SaveDataDialogHost;
class SplashWindow;
class SourceEditor;
class SourceFileCommands;
class MemoryPanel;
class RegisterPanel;
struct Simulator;

// frmMain: the menu bar, the row of command buttons, the source editor, the
// register frame and the memory frame on a fixed 792 x 554 client area. The
// frames are their own widgets; this class wires commands to handlers and
// runs start-up and shut-down.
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

    // Availability of the run commands. The menu items and their shortcut
    // keys follow the buttons at every moment.
    // Run, Slow Run, Single Step and Reset: on after a good assembly, off after a bad one.
    void SetRunButtons(bool enabled);
    // The four run commands and Stop off: the source was edited or memory
    // cleared. While a run goes on Stop stays on, so it can always be ended.
    void DisableRunButtons();
    // A Run or Slow Run starts (true) or ends (false): only Stop is on while running.
    void SetRunning(bool running);
    // The buttons that execution control governs, as a whole.
    void ApplyButtons(const RunButtons& buttons);

    // Label split in the editor, assembly, the run buttons; the error's line
    // and message, or PC, SP and T-states ready for a run.
    void AssembleCode();
    void RunCode();
    void StepCode();

    // True while Run or Slow Run is in progress.
    bool IsRunning() const { return Running; }
    const ExecutionControl& Execution() const { return Control; }
    SourceFileCommands& SourceFiles() { return *Files; }

    // The status bar while a program runs.
    void ShowRunStatus(std::int64_t tstates);
    void ClearRunStatus();

    // The desktop session ends: the save prompt is still shown, but nothing
    // may refuse the end.
    void SessionEnding();

    // Places a Code Assistant frame at 480, 40 of the client area, over the
    // register and memory frames; the frame keeps its own size and visibility.
    void InstallAssistantFrame(QWidget* frame);
    QWidget* ClientArea() const { return Client; }
    RegisterPanel& Registers() { return *frmRegs; }
    MemoryPanel& MemoryFrame() { return *frmRAM; }

    // Window state.
    ColumnList Columns;
    FileDialogState cDialog;

    // Controls.
    CommandButton *cmdCompile, *cmdSingleStep, *cmdRun, *cmdSlowRun, *cmdHalt, *cmdReset,
        *cmdCodeAssistant, *cmdDelay;
    SourceEditor* txtCode;
    RegisterPanel* frmRegs;
    MemoryPanel* frmRAM;
    QLabel* lblRunStatus;
    QMenu *mnuFile, *mnuEdit, *mnuCPU, *mnuTools, *mnuMemory;
    QAction *mnuNew, *mnuOpen, *mnuSave, *mnuSaveAs, *mnuExit;
    QAction *mnuCut, *mnuCopy, *mnuPaste, *mnuSelectAll;
    QAction *mnuCompile, *mnuRun, *mnuSlowRun, *mnuSingleStep, *mnuHalt, *mnuReset;
    QAction *mnuCalculator, *mnuDelay, *mnuCodeAssistant;
    QAction *mnuMemoryClear, *mnuMemoryAdd, *mnuMemoryRemove, *mnuLoadData, *mnuSaveData;
    QAction* mnuAbout;

public Q_SLOTS:
    void mnuNew_Click();
    void mnuOpen_Click();
    void mnuSave_Click();
    void mnuSaveAs_Click();
    void mnuExit_Click();
    void mnuCut_Click();
    void mnuCopy_Click();
    void mnuPaste_Click();
    void mnuSelectAll_Click();
    void mnuCPU_Click();
    void mnuCompile_Click();
    void mnuRun_Click();
    void mnuSlowRun_Click();
    void mnuSingleStep_Click();
    void mnuHalt_Click();
    void mnuReset_Click();
    void mnuTools_Click();
    void mnuCalculator_Click();
    void mnuDelay_Click();
    void mnuCodeAssistant_Click();
    void mnuMemoryClear_Click();
    void mnuMemoryAdd_Click();
    void mnuMemoryRemove_Click();
    void mnuLoadData_Click();
    void mnuSaveData_Click();
    void mnuAbout_Click();

    void cmdCompile_Click();
    void cmdSingleStep_Click();
    void cmdRun_Click();
    void cmdSlowRun_Click();
    void cmdHalt_Click();
    void cmdReset_Click();
    void cmdCodeAssistant_Click();
    void cmdDelay_Click();

protected:
    // Form_QueryUnload: every close goes the Exit way and is never refused.
    void closeEvent(QCloseEvent* event) override;
    // The Edit menu's keys reach it from every control of the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void BuildButtons();
    void BuildMenus();
    // Save prompt, columns, end. False when the user kept the program open.
    // During a run the end waits until the loop has unwound.
    bool Shutdown(bool sessionEnding);
    bool BeginRun();
    void EndRun();
    void OnCommitData(QSessionManager& manager);

    // Puts text into the source in place of its selection.
    void InsertIntoSource(const QString& text);

    Simulator& Sim;
    Toolkit& Tk;
    ExecutionControl Control;
    WindowRunHost Host;
    SourceFileCommands* Files;
    bool Running = false;
    CodeAssistantPanel* CodeAssistant;
    AnnouncementThrottle* Announced;
    SaveDataDialogHost* SaveData;
    // A window of its own, so that it never keeps the program alive.
    std::unique_ptr<SplashWindow> frmSplash;
    std::int16_t DelayLabelCount = 0;
    QWidget* Client;
    bool ShuttingDown = false;
};

} // namespace pelmora
