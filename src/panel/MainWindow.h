#pragma once

#include "panel/ColumnList.h"
#include "panel/Toolkit.h"

#include <QMainWindow>

#include <cstdint>
#include <memory>

class QAction;
class QMenu;

namespace pelmora {

class CodeAssistantPanel;
class CommandButton;
class SaveDataDialogHost;
class SplashWindow;
class SourceEditor;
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

    // The two screen refreshes; neither changes the machine state.
    void DisplayRegs();
    void RefreshRAMDisplay();

    // Availability of the run commands. The menu items and their shortcut
    // keys follow the buttons at every moment.
    // Run, Slow Run, Single Step and Reset: on after a good assembly, off after a bad one.
    void SetRunButtons(bool enabled);
    // The four run commands and Stop off: the source was edited or memory cleared.
    void DisableRunButtons();
    // A Run or Slow Run starts (true) or ends (false): only Stop is on while running.
    void SetRunning(bool running);

    // Places a Code Assistant frame at 480, 40 of the client area, over the
    // register and memory frames; the frame keeps its own size and visibility.
    void InstallAssistantFrame(QWidget* frame);
    QWidget* ClientArea() const { return Client; }
    RegisterPanel& Registers() { return *frmRegs; }
    MemoryPanel& MemoryFrame() { return *frmRAM; }

    // Window state.
    ColumnList Columns;
    QString CurrentFileName = QStringLiteral("Untitled");
    bool ProgramChanged = false;
    bool StopRequested = false;
    FileDialogState cDialog;

    // Controls.
    CommandButton *cmdCompile, *cmdSingleStep, *cmdRun, *cmdSlowRun, *cmdHalt, *cmdReset,
        *cmdCodeAssistant, *cmdDelay;
    SourceEditor* txtCode;
    RegisterPanel* frmRegs;
    MemoryPanel* frmRAM;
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

private:
    void Form_Load();
    void BuildButtons();
    void BuildMenus();
    void WriteFileName();

    // Puts text into the source in place of its selection.
    void InsertIntoSource(const QString& text);

    Simulator& Sim;
    Toolkit& Tk;
    CodeAssistantPanel* CodeAssistant;
    SaveDataDialogHost* SaveData;
    // A window of its own, so that it never keeps the program alive.
    std::unique_ptr<SplashWindow> frmSplash;
    std::int16_t DelayLabelCount = 0;
    QWidget* Client;
    bool ShuttingDown = false;
};

} // namespace pelmora
