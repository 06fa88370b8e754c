// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindow.h"

#include "about/SplashWindow.h"
#include "aids/CodeAssistantPanel.h"
#include "app/AboutCommands.h"
#include "app/AccessMenuBar.h"
#include "app/ClientLayout.h"
#include "app/CommandButton.h"
#include "app/DebuggerCommands.h"
#include "app/EditCommands.h"
#include "app/ExampleCommands.h"
#include "app/FileCommands.h"
#include "app/FileDrop.h"
#include "app/FindCommands.h"
#include "app/HelpCommands.h"
#include "app/HistoryCommands.h"
#include "app/InterruptCommands.h"
#include "app/MachineCodeCommands.h"
#include "app/MemoryCommands.h"
#include "app/RecentFileCommands.h"
#include "app/RunCommands.h"
#include "app/ToolsCommands.h"
#include "app/UndoCommands.h"
#include "app/ViewCommands.h"
#include "app/WindowCommands.h"
#include "assembler/AssemblyText.h"
#include "assembler/InstructionTable.h"
#include "control/Breakpoints.h"
#include "control/Simulator.h"
#include "editor/SourceEditor.h"
#include "editor/SourceFileCommands.h"
#include "panel/ColumnSettings.h"
#include "panel/MemoryPanel.h"
#include "panel/RegisterPanel.h"
#include "ui/AnnouncementThrottle.h"
#include "ui/DialogFolder.h"
#include "ui/ElidedLabel.h"
#include "ui/ProgramSettings.h"
#include "ui/Theme.h"
#include "ui/WindowGeometry.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QSessionManager>
#include <QStatusBar>
#include <QVBoxLayout>

namespace pelmora {

namespace {

constexpr QSize ClientSize(792, 554);

} // namespace

MainWindow::MainWindow(Simulator& simulator, Toolkit& toolkit, QWidget* parent)
    : QMainWindow(parent), Sim(simulator), Tk(toolkit), Control(simulator),
      Recorded(simulator, Control), Host(*this, toolkit, simulator.Machine) {
    setObjectName(QStringLiteral("frmMain"));
    // No accessible name of its own: a screen reader reads the caption, with
    // the program's name and file name.
    // The fixed pixel layout was drawn for a small, narrow dialog font; the
    // Liberation fonts keep the metrics it was drawn with.
    QFont small = font();
    small.setFamilies({QStringLiteral("Liberation Sans"), small.family()});
    small.setPointSizeF(8);
    setFont(small);

    Client = new QWidget(this);
    Client->setObjectName(QStringLiteral("clientArea"));
    Client->resize(ClientSize);
    setCentralWidget(Client);

    // Every command, in its menu, before the groups that handle them.
    auto* bar = new AccessMenuBar(this);
    setMenuBar(bar);
    Command = new WindowCommands(*bar);

    // The row of buttons, in tab order.
    Run = new RunCommands(*this, *Command, Client);
    Tools = new ToolsCommands(*this, *Command, Tk, Client);
    QWidget* const row[] = {Run->cmdCompile,         Run->cmdSingleStep, Run->cmdRun,
                            Run->cmdSlowRun,         Run->cmdHalt,       Run->cmdReset,
                            Tools->cmdCodeAssistant, Tools->cmdDelay};
    for (std::size_t i = 1; i < std::size(row); ++i)
        setTabOrder(row[i - 1], row[i]);

    // The editor fills an area of its own, which others may share with it.
    EditorBox = new QWidget(Client);
    EditorBox->setObjectName(QStringLiteral("editorArea"));
    auto* editorColumn = new QVBoxLayout(EditorBox);
    editorColumn->setContentsMargins(0, 0, 0, 0);
    editorColumn->setSpacing(0);
    txtCode = new SourceEditor(EditorBox);
    editorColumn->addWidget(txtCode);
    Files = new SourceFileCommands(*txtCode, Tk, cDialog, this);
    connect(Files, &SourceFileCommands::CaptionChanged, this, &QWidget::setWindowTitle);
    // An edited source or a cleared memory makes the program stale. While a
    // run goes on Stop stays on, so it can always be ended.
    const auto invalidate = [this] {
        Command->Update([](WindowState& s) { s.ProgramReady = false; });
    };
    connect(Files, &SourceFileCommands::ProgramEdited, this, invalidate);

    frmRegs = new RegisterPanel(Sim.Machine, Client);
    frmRegs->setGeometry(480, 40, 305, 129);
    frmRegs->SetSourceEditor(txtCode);

    frmRAM = new MemoryPanel(Sim.Machine, Columns, Tk, Client);
    frmRAM->setGeometry(480, 176, 305, 369);
    connect(frmRAM, &MemoryPanel::MemoryCleared, this, invalidate);
    // What each stop changed shows in red until the next.
    frmRegs->SetChanges(&Host.Changes());
    frmRAM->Model().SetChanges(&Host.Changes());

    // The assistant's frames lie over the register and memory frames.
    CodeAssistant = new CodeAssistantPanel(Client, Tk);
    CodeAssistant->SetInsertText([this](const QString& text) { InsertIntoSource(text); });
    connect(CodeAssistant, &CodeAssistantPanel::CaptionChanged, Tools->cmdCodeAssistant,
            &CommandButton::SetCaption);
    connect(CodeAssistant, &CodeAssistantPanel::MemoryFrameVisibleChanged, frmRAM,
            &QWidget::setVisible);
    // The assistant's frames cover the register frame too; hidden, its boxes
    // leave the tab chain and the screen reader's view while covered.
    connect(CodeAssistant, &CodeAssistantPanel::MemoryFrameVisibleChanged, frmRegs,
            &QWidget::setVisible);

    new ClientLayout(*Client, *EditorBox, *frmRegs, *frmRAM, *CodeAssistant);

    // A refresh after every instruction would flood a screen reader.
    Announced = new AnnouncementThrottle(this);
    frmRegs->WatchControls(*Announced);
    frmRAM->WatchControls(*Announced);
    Announced->WatchCaret(txtCode);

    frmSplash = std::make_unique<SplashWindow>(Tk);

    MakeCommandGroups();

    // Below the client area, so a long or endless run is visibly alive.
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    statusBar()->setSizeGripEnabled(false);
    lblRunStatus = new ElidedLabel(statusBar());
    lblRunStatus->setObjectName(QStringLiteral("lblRunStatus"));
    lblRunStatus->setAccessibleName(QStringLiteral("Run status"));
    statusBar()->addWidget(lblRunStatus, 1);

    connect(qApp, &QGuiApplication::commitDataRequest, this, &MainWindow::OnCommitData);

    setTabOrder(Tools->cmdDelay, txtCode);
    setTabOrder(txtCode, frmRegs->FirstInTabChain());
    setTabOrder(frmRegs->LastInTabChain(), frmRAM->FirstInTabChain());

    new FileDrop(*this);
    // The editor is where a user types first, not the first button.
    txtCode->setFocus(Qt::OtherFocusReason);

    Tk.SetDialogParent(this);
    Form_Load();
    WindowGeometry::Restore(*this);
    if (const QString refusal = SettingsRefusal(); !refusal.isEmpty())
        ShowStatus(refusal);
}

MainWindow::~MainWindow() = default;

void MainWindow::ShowWithSplash() {
    frmSplash->ShowAtStartUp(*this);
}

void MainWindow::MakeCommandGroups() {
    File = new FileCommands(*this, *Command);
    Recent = new RecentFileCommands(*this, *Command, Tk);
    Examples = new ExampleCommands(*Files, *Command, this);
    Edit = new EditCommands(*this, *Command);
    Undo = new UndoCommands(*this, *Command);
    Find = new FindCommands(*this, *Command);
    View = new ViewCommands(*this, *Command);
    Memory = new MemoryCommands(*this, *Command, Tk);
    Help = new HelpCommands(*this, *Command, Tk);
    About = new AboutCommands(*this, *Command);
    MachineCode = new MachineCodeCommands(*this, *Command, Tk);
    Back = new HistoryCommands(*this, *Command);
    Debugger = new DebuggerCommands(*this, *Command);
    Interrupts = new InterruptCommands(*this, *Command);

    auto* bar = static_cast<AccessMenuBar*>(menuBar());
    for (CommandButton* button :
         {Run->cmdCompile, Run->cmdSingleStep, Run->cmdRun, Run->cmdSlowRun, Run->cmdHalt,
          Run->cmdReset, Tools->cmdCodeAssistant, Tools->cmdDelay})
        bar->GiveAccessLetter(button);
}

void MainWindow::Form_Load() {
    frmRAM->Model().ReplaceColumns(ColumnSettings::Load());
    frmRAM->FormatGrid();
    DisplayRegs();
    InstructionTable(); // built once, here, rather than on the first assembly
    CodeAssistant->InitCodeAssistant();
    RefreshRAMDisplay();
    File->mnuNew_Click();
    // Not the program's folder: once installed, that is a system folder.
    cDialog.InitialFolder = DialogStartFolder();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A run in progress is inside this window's handlers: the window closes
    // once the loop has unwound.
    if (!Shutdown(qApp->isSavingSession()) || Running) {
        event->ignore();
        return;
    }
    event->accept();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The desktop's palette changed, perhaps from light to dark.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        ApplyScheme();
}

void MainWindow::ApplyScheme() {
    const ColourScheme scheme = CurrentScheme();
    txtCode->ApplyScheme(scheme);
    frmRegs->ApplyScheme(scheme);
    frmRAM->ApplyScheme(scheme);
}

void MainWindow::mnuExit_Click() {
    Shutdown(qApp->isSavingSession());
}

void MainWindow::SessionEnding() {
    Shutdown(true);
}

void MainWindow::OnCommitData(QSessionManager&) {
    SessionEnding();
}

bool MainWindow::Shutdown(bool sessionEnding) {
    if (ShuttingDown)
        return true;
    if (!Files->CanClose(sessionEnding))
        return false;
    ShuttingDown = true;
    ColumnSettings::Save(Columns);
    WindowGeometry::Save(*this);
    if (Running) {
        // The loop ends before its next instruction; EndRun then quits.
        Control.Stop();
        return true;
    }
    Tk.Quit();
    return true;
}

void MainWindow::DisplayRegs() {
    Announced->Refresh([this] { frmRegs->DisplayRegs(); });
}

void MainWindow::RefreshRAMDisplay() {
    Announced->Refresh([this] { frmRAM->RefreshRAMDisplay(); });
}

void MainWindow::GotoLine(std::int16_t line) {
    txtCode->GotoLine(line);
}

void MainWindow::ClearSelection() {
    // Setting the cursor costs a repaint of the editor even when nothing changes.
    if (txtCode->textCursor().hasSelection())
        Announced->Refresh([this] { txtCode->SetSelLength(0); });
}

MachineState& MainWindow::Machine() {
    return Sim.Machine;
}

RunButtons MainWindow::Buttons() const {
    const CommandSet on = EnabledCommands(Command->State());
    using enum CommandId;
    return {on.Has(Assemble),      on.Has(SingleStep),    on.Has(SlowRun), on.Has(Run),
            on.Has(CodeAssistant), on.Has(DelayDesigner), on.Has(Reset),   on.Has(Stop)};
}

void MainWindow::ApplyButtons(const RunButtons& buttons) {
    // Stop is on exactly while a run goes on; the four run commands follow
    // the program.
    Command->Update([&buttons](WindowState& s) {
        s.Phase = buttons.Halt ? RunPhase::Running : RunPhase::Idle;
        if (!buttons.Halt)
            s.ProgramReady = buttons.Run;
    });
}

void MainWindow::ShowRunStatus(std::int64_t tstates) {
    lblRunStatus->SetText(QStringLiteral("Running: %1 T-states").arg(tstates));
}

void MainWindow::ClearRunStatus() {
    lblRunStatus->SetText({});
}

void MainWindow::ShowStatus(const QString& text) {
    lblRunStatus->SetText(text);
}

// Assembling and execution control. No second run, step or assembly starts
// inside a running one: their buttons and menu items are off meanwhile, and
// the handlers check again, since a run hands events to Qt.
void MainWindow::AssembleCode() {
    if (Running || ShuttingDown)
        return;
    LabelSplit split;
    const bool ok = AssembleEditorText(txtCode->Text(), Sim.Machine, Sim.Assembler, split);
    // The user sees the labels moved onto lines of their own, as one edit
    // that Undo takes back; like any edit it disables the run commands.
    txtCode->InsertLineBreaks(split.InsertPositions);
    Control.LineMapChanged();
    Command->Update([ok](WindowState& s) { s.ProgramReady = ok; });
    Back->AssemblyEnded(ok);
    if (!ok) {
        GotoLine(Sim.Assembler.AsmErrorLine);
        const std::string& message = Sim.Assembler.AsmErrorMessage;
        Tk.MessageBox(QString::fromLatin1(message.data(), static_cast<qsizetype>(message.size())),
                      MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Error"));
        txtCode->setFocus();
        return;
    }
    Assembled = CaptureProgram(std::move(split.Text), Sim.Machine, Sim.Assembler);
    Recorded.Start();
    Back->ForgetExplanation();
    // A new program: nothing has changed yet.
    Host.Changes().Start(Sim.Machine);
    Q_EMIT ProgramAssembled();
    DisplayRegs();
}

bool MainWindow::BeginRun() {
    if (Running || ShuttingDown)
        return false;
    Running = true;
    ClearRunStatus();
    Host.BeginRun();
    return true;
}

void MainWindow::EndRun() {
    Running = false;
    Host.EndRun();
    // A screen reader hears the state the run ended in now, not at the end
    // of the interval.
    Announced->Flush();
    // Exit arrived during the run: the program ends now that nothing of the
    // loop is left on the stack.
    if (ShuttingDown)
        Tk.Quit();
}

void MainWindow::RunCode() {
    if (!BeginRun())
        return;
    Back->ForgetExplanation();
    const RunResult result = Recorded.RunCode(Host);
    EndRun();
    ShowBreakpointStatus(result.End == RunEnd::Breakpoint);
}

void MainWindow::StepCode() {
    if (Running || ShuttingDown)
        return;
    ClearRunStatus();
    Back->BeforeStep();
    Recorded.StepCode(Host);
    Back->AfterStep();
}

void MainWindow::SlowRunCode() {
    if (!BeginRun())
        return;
    Back->ForgetExplanation();
    const SlowRunResult result = Recorded.SlowRunCode(Host);
    EndRun();
    ShowBreakpointStatus(result.AtBreakpoint);
}

void MainWindow::SetBreakpoints(std::span<const std::uint16_t> addresses) {
    Control.SetBreakpoints(addresses);
}

void MainWindow::StepOverCode() {
    RunDebugCommand([this](History::Recorder& r) { return Control.StepOverCode(Host, r); });
}

void MainWindow::StepOutCode() {
    RunDebugCommand([this](History::Recorder& r) { return Control.StepOutCode(Host, r); });
}

void MainWindow::RunToCursorCode(std::uint16_t address) {
    RunDebugCommand([this, address](History::Recorder& r) {
        return Control.RunToCursorCode(Host, address, r);
    });
}

void MainWindow::RunDebugCommand(const std::function<DebugResult(History::Recorder&)>& command) {
    if (!BeginRun())
        return;
    Back->ForgetExplanation();
    const DebugResult result = Recorded.Record(command);
    EndRun();
    ShowBreakpointStatus(result.End == DebugEnd::Breakpoint);
}

void MainWindow::ShowBreakpointStatus(bool atBreakpoint) {
    if (!atBreakpoint)
        return;
    const std::uint16_t pc = Sim.Machine.PC;
    ShowStatus(QString::fromStdString(BreakpointMessage(Sim.Assembler.LineMap[pc], pc)));
}

void MainWindow::StopCode() {
    Control.Stop();
}

void MainWindow::ResetCode() {
    if (Running)
        return;
    Recorded.ResetCode(Host);
}

void MainWindow::InsertIntoSource(const QString& text) {
    txtCode->ReplaceSelection(text);
}

} // namespace pelmora
