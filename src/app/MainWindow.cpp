// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindow.h"

#include "about/SplashWindow.h"
#include "aids/CodeAssistantPanel.h"
#include "app/AboutCommands.h"
#include "app/AccessMenuBar.h"
#include "app/ButtonRow.h"
#include "app/CheckCommands.h"
#include "app/ClientLayout.h"
#include "app/ClockCommands.h"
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
#include "app/KitCommands.h"
#include "app/MachineCodeCommands.h"
#include "app/MachineViewCommands.h"
#include "app/MemoryCommands.h"
#include "app/PrintCommands.h"
#include "app/RecentFileCommands.h"
#include "app/RunCommands.h"
#include "app/SyntaxCommands.h"
#include "app/TimingDiagramCommands.h"
#include "app/ToolsCommands.h"
#include "app/UndoCommands.h"
#include "app/ViewCommands.h"
#include "app/WindowCommands.h"
#include "app/WindowRun.h"
#include "assembler/InstructionTable.h"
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
    : QMainWindow(parent), Sim(simulator), Tk(toolkit) {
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

    Row = new ButtonRow(*Command, Client);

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
    // An edited source makes the program and its history stale (the
    // assembly's own label split comes before the assembly's result). While
    // a run goes on Stop stays on, so it can always be ended.
    connect(Files, &SourceFileCommands::ProgramEdited, this, [this] {
        Command->Update([](WindowState& s) { s.ProgramReady = s.HistoryHolds = false; });
    });

    frmRegs = new RegisterPanel(Sim.Machine, Client);
    frmRegs->setGeometry(480, 40, 305, 129);
    frmRegs->SetSourceEditor(txtCode);

    frmRAM = new MemoryPanel(Sim.Machine, Columns, Tk, Client);
    frmRAM->setGeometry(480, 176, 305, 369);
    // A cleared memory: the program cannot run, but going back across the
    // Clear can.
    connect(frmRAM, &MemoryPanel::MemoryCleared, this,
            [this] { Command->Update([](WindowState& s) { s.ProgramReady = false; }); });

    Runs = new WindowRun(Sim, Tk, *txtCode, *frmRegs, *this, *Command, this);
    // What each stop changed shows in red until the next.
    frmRegs->SetChanges(&Runs->Host().Changes());
    frmRAM->Model().SetChanges(&Runs->Host().Changes());
    connect(txtCode, &SourceEditor::TextReplaced, Runs, &WindowRun::ForgetShownProgram);

    // The assistant's frames lie over the register and memory frames.
    CodeAssistant = new CodeAssistantPanel(Client, Tk);
    CodeAssistant->SetInsertText([this](const QString& text) { txtCode->ReplaceSelection(text); });
    connect(CodeAssistant, &CodeAssistantPanel::CaptionChanged, Row->cmdCodeAssistant,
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

    setTabOrder(Row->cmdDelay, txtCode);
    setTabOrder(txtCode, frmRegs->FirstInTabChain());
    setTabOrder(frmRegs->LastInTabChain(), frmRAM->FirstInTabChain());

    new FileDrop(*this, *txtCode, *Files);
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
    WindowCommands& c = *Command;
    File = new FileCommands(*Files, c, this);
    Command->Connect(CommandId::Exit, this, &MainWindow::mnuExit_Click);
    Recent = new RecentFileCommands(*Files, c, Tk, this);
    Examples = new ExampleCommands(*Files, c, this);
    Edit = new EditCommands(*Files, *this, c);
    Undo = new UndoCommands(*txtCode, c, this);
    Find = new FindCommands(*txtCode, c, this);
    View = new ViewCommands(*txtCode, c, this);
    Run = new RunCommands(*Runs, *this, c, *Row->cmdCompile, this);
    Debugger = new DebuggerCommands(*Runs, *txtCode, *this, c, this);
    Back = new HistoryCommands(*Runs, c, this);
    Tools = new ToolsCommands(*txtCode, *CodeAssistant, Tk, c, this);
    Memory = new MemoryCommands(Sim.Machine, *frmRAM, cDialog, *this, Tk, c, this);
    Help = new HelpCommands(Tk, c, this);
    About = new AboutCommands(*frmSplash, c, this);
    MachineCode = new MachineCodeCommands(Runs->Program(), *Files, Sim.Machine, *this, Tk, c, this);
    Printing = new PrintCommands(*txtCode, *Files, *this, Runs->Host(), Tk, c, this);
    Checking = new CheckCommands(*Runs, *txtCode, *Files, Sim.Machine, *this, Tk, c, this);
    Timing = new TimingDiagramCommands(*Runs, *txtCode, Sim.Machine, Tk, c, this);
    connect(MachineCode, &MachineCodeCommands::PrintListingRequested, Printing,
            &PrintCommands::PrintListing);
    connect(MachineCode, &MachineCodeCommands::ExportListingPdfRequested, Printing,
            &PrintCommands::ExportListingPdf);
    Interrupts =
        new InterruptCommands(Sim.Machine, *txtCode, *CodeAssistant, *statusBar(), c, this);
    connect(Interrupts, &InterruptCommands::ModelChanged, this, [this] { DisplayRegs(); });
    Syntax = new SyntaxCommands(*txtCode, *Runs, c, this);
    new ClockCommands(*Runs, c, this);
    new KitCommands(Sim.Machine, *Files, Tk, c, this);
    Views = new MachineViewCommands(Sim.Machine, *Runs, *this, *Announced, c, this);
    connect(Runs, &WindowRun::ErrorsFound, MachineCode, &MachineCodeCommands::ShowErrors);
    // A program in the extended syntax starts where it says; the grid
    // follows. A classic one starts at 8000h, where the grid starts too.
    connect(Runs, &WindowRun::ProgramAssembled, this, [this] {
        const std::optional<AssembledProgram>& program = Runs->Program();
        if (program && program->Syntax == AssemblySyntax::Extended)
            frmRAM->ShowFirstColumnAt(program->Entry);
    });

    auto* bar = static_cast<AccessMenuBar*>(menuBar());
    for (CommandButton* button :
         {Row->cmdCompile, Row->cmdSingleStep, Row->cmdRun, Row->cmdSlowRun, Row->cmdHalt,
          Row->cmdReset, Row->cmdCodeAssistant, Row->cmdDelay})
        bar->GiveAccessLetter(button);
}

void MainWindow::Form_Load() {
    frmRAM->Model().ReplaceColumns(ColumnSettings::Load());
    frmRAM->FormatGrid();
    DisplayRegs();
    InstructionTable(); // built once, here, rather than on the first assembly
    CodeAssistant->InitCodeAssistant();
    RefreshRAMDisplay();
    Files->New();
    // Not the program's folder: once installed, that is a system folder.
    cDialog.InitialFolder = DialogStartFolder();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A run in progress is inside this window's handlers: the window closes
    // once the loop has unwound.
    if (!Shutdown(qApp->isSavingSession()) || Runs->IsRunning()) {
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
    if (Runs->IsQuitting())
        return true;
    if (!Files->CanClose(sessionEnding))
        return false;
    ColumnSettings::Save(Columns);
    WindowGeometry::Save(*this);
    Runs->Quit();
    return true;
}

void MainWindow::DisplayRegs() {
    Announced->Refresh([this] {
        frmRegs->DisplayRegs();
        if (Views != nullptr)
            Views->Refresh();
    });
    if (Timing != nullptr)
        Timing->FollowSlowRun();
}

void MainWindow::RefreshRAMDisplay() {
    Announced->Refresh([this] {
        frmRAM->RefreshRAMDisplay();
        // The stack and the watches read memory.
        if (Views != nullptr)
            Views->Refresh();
    });
}

void MainWindow::FollowLine(int line) {
    Announced->Refresh([this, line] { txtCode->GotoLine(static_cast<std::int16_t>(line)); });
}

void MainWindow::ClearSelection() {
    // Setting the cursor costs a repaint of the editor even when nothing changes.
    if (txtCode->textCursor().hasSelection())
        Announced->Refresh([this] { txtCode->SetSelLength(0); });
}

RunButtons MainWindow::Buttons() const {
    return ButtonsOf(EnabledCommands(Command->State()));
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

void MainWindow::FlushAnnouncements() {
    Announced->Flush();
}

void MainWindow::AssembleCode() {
    Runs->Assemble();
}

void MainWindow::RunCode() {
    Runs->Execute({RunCommand::Run});
}

void MainWindow::SlowRunCode() {
    Runs->Execute({RunCommand::SlowRun});
}

void MainWindow::StepCode() {
    Runs->Execute({RunCommand::SingleStep});
}

void MainWindow::StopCode() {
    Runs->Stop();
}

void MainWindow::ResetCode() {
    Runs->Execute({RunCommand::Reset});
}

bool MainWindow::IsRunning() const {
    return Runs->IsRunning();
}

History& MainWindow::Past() {
    return Runs->Past;
}

WindowRunHost& MainWindow::RunHost() {
    return Runs->Host();
}

} // namespace pelmora
