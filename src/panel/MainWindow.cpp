/*
 * Builds the simulator's main window and routes its button and menu commands to the editor, the
 * assembler, the execution control and the memory frame. The constructor creates the buttons
 * before the widgets and menus that refer to them, and loads the start-up state last. Two flags
 * tie the handlers together: Running marks a Run or Slow Run whose loop is still on the stack,
 * ShuttingDown an exit that has been agreed. Since that loop lets Qt deliver events, the handlers
 * for assembling, running, stepping and resetting test one or both flags before acting. An exit
 * asked for during a run only stops the loop; EndRun then quits.
 */
#include "panel/MainWindow.h"

#include "about/SplashWindow.h"
#include "aids/AidsCommands.h"
#include "aids/CodeAssistantPanel.h"
#include "assembler/AssemblyText.h"
#include "assembler/InstructionTable.h"
#include "control/Simulator.h"
#include "datafiles/LoadDataCommand.h"
#include "datafiles/SaveDataDialog.h"
#include "editor/SourceEditor.h"
#include "editor/SourceFileCommands.h"
#include "panel/AccessMenuBar.h"
#include "panel/AccessText.h"
#include "panel/AnnouncementThrottle.h"
#include "panel/ColumnSettings.h"
#include "panel/CommandButton.h"
#include "panel/MemoryPanel.h"
#include "panel/RegisterPanel.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSessionManager>
#include <QStatusBar>

namespace pelmora {

namespace {

// The child rectangles are fixed numbers that must fit in here. Across, the editor ends at 8 + 465
// = 473 and the frames at 480 + 305 = 785, which leaves 7 pixels of margin. Down, the editor ends
// at 40 + 505 = 545 and the memory frame at 176 + 369 = 545, which leaves 9.
constexpr QSize ClientSize(792, 554);

// The handler is a member function of the window, so an item and its button can lead to the same
// code. An empty key sequence leaves the item without a shortcut.
QAction* AddItem(QMenu* menu, const char* name, const QString& caption,
                 const QKeySequence& shortcut, MainWindow* window, void (MainWindow::*handler)()) {
    auto* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    item->setShortcut(shortcut);
    QObject::connect(item, &QAction::triggered, window, handler);
    return item;
}

QMenu* AddMenu(QMenuBar* bar, const char* name, const QString& caption) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    // The raw caption still carries its & marker, so the accessible name is taken from the text
    // that CaptionWithoutMarker returns.
    menu->setAccessibleName(QString::fromStdString(CaptionWithoutMarker(caption.toStdString())));
    return menu;
}

} // namespace

// The order of the steps matters. The buttons come first because the assistant's caption signal
// and the tab chain need them, the editor precedes the commands and frames that use it, and
// Form_Load runs last because it reaches into nearly everything built before it.
MainWindow::MainWindow(Simulator& simulator, Toolkit& toolkit, QWidget* parent)
    : QMainWindow(parent), Sim(simulator), Tk(toolkit), Control(simulator),
      Host(*this, toolkit, simulator.Machine) {
    setObjectName(QStringLiteral("frmMain"));
    // No accessible name of its own: a screen reader reads the caption, with
    // the program's name and file name.
    // The fixed pixel layout was drawn for a small, narrow dialog font; the
    // Liberation fonts keep the metrics it was drawn with.
    QFont small = font();
    // The present family stays in the list as the fallback for a system without the Liberation
    // fonts. It is read before the list is replaced.
    small.setFamilies({QStringLiteral("Liberation Sans"), small.family()});
    small.setPointSizeF(8);
    setFont(small);

    Client = new QWidget(this);
    Client->setObjectName(QStringLiteral("clientArea"));
    Client->setFixedSize(ClientSize);
    setCentralWidget(Client);
    // The layout is fixed: nothing moves or grows with the window.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Must run before the assistant is connected and before BuildMenus, as both use the button
    // pointers that are filled in here.
    BuildButtons();

    txtCode = new SourceEditor(Client);
    txtCode->setGeometry(8, 40, 465, 505);
    Files = new SourceFileCommands(*txtCode, Tk, cDialog, this);
    connect(Files, &SourceFileCommands::CaptionChanged, this, &QWidget::setWindowTitle);
    // Any edit makes the assembled program out of step with the text, so the run commands go off
    // until the next good assembly.
    connect(Files, &SourceFileCommands::ProgramEdited, this, &MainWindow::DisableRunButtons);

    frmRegs = new RegisterPanel(Sim.Machine, Client);
    frmRegs->setGeometry(480, 40, 305, 129);
    frmRegs->SetSourceEditor(txtCode);

    frmRAM = new MemoryPanel(Sim.Machine, Columns, Tk, Client);
    frmRAM->setGeometry(480, 176, 305, 369);
    connect(frmRAM, &MemoryPanel::MemoryCleared, this, &MainWindow::DisableRunButtons);

    // The assistant's frames lie over the register and memory frames.
    CodeAssistant = new CodeAssistantPanel(Client, Tk);
    // The assistant does not touch the editor itself. It hands its text to this callback, which
    // puts it in place of the selection.
    CodeAssistant->SetInsertText([this](const QString& text) { InsertIntoSource(text); });
    connect(CodeAssistant, &CodeAssistantPanel::captionChanged, cmdCodeAssistant,
            &CommandButton::SetCaption);
    connect(CodeAssistant, &CodeAssistantPanel::memoryFrameVisibleChanged, frmRAM,
            &QWidget::setVisible);
    // The assistant's frames cover the register frame too; hidden, its boxes
    // leave the tab chain and the screen reader's view while covered.
    connect(CodeAssistant, &CodeAssistantPanel::memoryFrameVisibleChanged, frmRegs,
            &QWidget::setVisible);

    // A refresh after every instruction would flood a screen reader.
    Announced = new AnnouncementThrottle(this);
    frmRegs->WatchControls(*Announced);
    frmRAM->WatchControls(*Announced);
    Announced->WatchCaret(txtCode);

    SaveData = new SaveDataDialogHost(Sim.Machine, Tk, this);
    frmSplash = std::make_unique<SplashWindow>(Tk);

    // The menus mirror the buttons, and the event filter installed further down reads the Edit
    // items, so this has to come before the filter.
    BuildMenus();

    // Below the fixed client area, so a long or endless run is visibly alive.
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    // The window has a fixed size, so a grip would offer a resize that cannot happen.
    statusBar()->setSizeGripEnabled(false);
    lblRunStatus = new QLabel(statusBar());
    lblRunStatus->setObjectName(QStringLiteral("lblRunStatus"));
    lblRunStatus->setAccessibleName(QStringLiteral("Run status"));
    statusBar()->addWidget(lblRunStatus, 1);

    // The session manager's request arrives at the application object, not at this window, so it
    // is connected here and ends in Shutdown.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &MainWindow::OnCommitData);
    // Text boxes claim Ctrl+X, C, V and A for themselves; here those keys
    // belong to the Edit menu, which always works on the source.
    qApp->installEventFilter(this);

    // BuildButtons has already chained the buttons up to cmdDelay. These calls carry the chain on
    // through the editor to the register frame, and from its txtCyf box to the Clear button of the
    // memory frame.
    setTabOrder(cmdDelay, txtCode);
    setTabOrder(txtCode, frmRegs->txtA);
    setTabOrder(frmRegs->txtCyf, frmRAM->cmdClear);

    Tk.SetDialogParent(this);
    Form_Load();
}

// Defined here and not in the header because unique_ptr needs the complete SplashWindow type to
// delete it, and the header only declares that class. The child widgets are deleted by their Qt
// parents.
MainWindow::~MainWindow() = default;

void MainWindow::ShowWithSplash() {
    frmSplash->ShowAtStartUp(*this);
}

void MainWindow::BuildButtons() {
    // Field is the address of the member pointer, so one loop can create each button and store it
    // in its own member.
    struct Button {
        CommandButton** Field;
        const char* Name;
        const char* Caption;
        QRect Where;
        bool Enabled;
        void (MainWindow::*Handler)();
    };
    // Each button starts one pixel before the previous one ends: the first covers 8 to 97 and the
    // second starts at 96. A changed width therefore means moving all buttons to its right. The
    // run commands, Stop and Reset start disabled, as nothing has been assembled yet.
    const Button buttons[] = {
        {&cmdCompile,
         "cmdCompile",
         "&Assemble",
         {8, 8, 89, 25},
         true,
         &MainWindow::cmdCompile_Click},
        {&cmdSingleStep,
         "cmdSingleStep",
         "&Single Step",
         {96, 8, 89, 25},
         false,
         &MainWindow::cmdSingleStep_Click},
        {&cmdRun, "cmdRun", "&Run", {184, 8, 89, 25}, false, &MainWindow::cmdRun_Click},
        {&cmdSlowRun,
         "cmdSlowRun",
         "S&low Run",
         {272, 8, 89, 25},
         false,
         &MainWindow::cmdSlowRun_Click},
        {&cmdHalt, "cmdHalt", "S&top", {360, 8, 89, 25}, false, &MainWindow::cmdHalt_Click},
        {&cmdReset, "cmdReset", "R&eset", {448, 8, 89, 25}, false, &MainWindow::cmdReset_Click},
        {&cmdCodeAssistant,
         "cmdCodeAssistant",
         "Start &Code Assistant",
         {536, 8, 137, 25},
         true,
         &MainWindow::cmdCodeAssistant_Click},
        {&cmdDelay,
         "cmdDelay",
         "&Delay Designer",
         {672, 8, 113, 25},
         true,
         &MainWindow::cmdDelay_Click},
    };
    QWidget* previous = nullptr;
    for (const Button& b : buttons) {
        auto* button = new CommandButton(QString::fromLatin1(b.Caption), Client);
        button->setObjectName(QString::fromLatin1(b.Name));
        button->setGeometry(b.Where);
        button->setEnabled(b.Enabled);
        connect(button, &QPushButton::clicked, this, b.Handler);
        *b.Field = button;
        // The first button has no predecessor. Each later one is linked to the one before it, so
        // the tab order is the order of the table.
        if (previous)
            setTabOrder(previous, button);
        previous = button;
    }
}

// Needs the buttons to exist, since the last part gives them access letters and ties menu items to
// them.
void MainWindow::BuildMenus() {
    auto* bar = new AccessMenuBar(this);
    setMenuBar(bar);
    const QKeySequence none;

    mnuFile = AddMenu(bar, "mnuFile", QStringLiteral("&File"));
    mnuNew = AddItem(mnuFile, "mnuNew", QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N),
                     this, &MainWindow::mnuNew_Click);
    mnuFile->addSeparator();
    mnuOpen = AddItem(mnuFile, "mnuOpen", QStringLiteral("&Open..."),
                      QKeySequence(Qt::CTRL | Qt::Key_O), this, &MainWindow::mnuOpen_Click);
    mnuSave = AddItem(mnuFile, "mnuSave", QStringLiteral("&Save"),
                      QKeySequence(Qt::CTRL | Qt::Key_S), this, &MainWindow::mnuSave_Click);
    mnuSaveAs = AddItem(mnuFile, "mnuSaveAs", QStringLiteral("Save &As..."), none, this,
                        &MainWindow::mnuSaveAs_Click);
    mnuFile->addSeparator();
    mnuExit =
        AddItem(mnuFile, "mnuExit", QStringLiteral("Exit"), none, this, &MainWindow::mnuExit_Click);

    mnuEdit = AddMenu(bar, "mnuEdit", QStringLiteral("&Edit"));
    mnuCut = AddItem(mnuEdit, "mnuCut", QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X),
                     this, &MainWindow::mnuCut_Click);
    mnuCopy = AddItem(mnuEdit, "mnuCopy", QStringLiteral("&Copy"),
                      QKeySequence(Qt::CTRL | Qt::Key_C), this, &MainWindow::mnuCopy_Click);
    mnuPaste = AddItem(mnuEdit, "mnuPaste", QStringLiteral("&Paste"),
                       QKeySequence(Qt::CTRL | Qt::Key_V), this, &MainWindow::mnuPaste_Click);
    mnuEdit->addSeparator();
    mnuSelectAll =
        AddItem(mnuEdit, "mnuSelectAll", QStringLiteral("&Select All"),
                QKeySequence(Qt::CTRL | Qt::Key_A), this, &MainWindow::mnuSelectAll_Click);

    mnuCPU = AddMenu(bar, "mnuCPU", QStringLiteral("&CPU"));
    // The signal comes just before the menu is shown, which gives the handler time to copy the
    // button states into the items.
    connect(mnuCPU, &QMenu::aboutToShow, this, &MainWindow::mnuCPU_Click);
    mnuCompile = AddItem(mnuCPU, "mnuCompile", QStringLiteral("&Assemble"),
                         QKeySequence(Qt::Key_F4), this, &MainWindow::mnuCompile_Click);
    mnuCPU->addSeparator();
    mnuRun = AddItem(mnuCPU, "mnuRun", QStringLiteral("&Run"), QKeySequence(Qt::Key_F5), this,
                     &MainWindow::mnuRun_Click);
    mnuSlowRun = AddItem(mnuCPU, "mnuSlowRun", QStringLiteral("S&low Run"),
                         QKeySequence(Qt::Key_F3), this, &MainWindow::mnuSlowRun_Click);
    mnuSingleStep = AddItem(mnuCPU, "mnuSingleStep", QStringLiteral("&Single Step"),
                            QKeySequence(Qt::Key_F8), this, &MainWindow::mnuSingleStep_Click);
    mnuCPU->addSeparator();
    mnuHalt =
        AddItem(mnuCPU, "mnuHalt", QStringLiteral("&Stop"), none, this, &MainWindow::mnuHalt_Click);
    mnuReset = AddItem(mnuCPU, "mnuReset", QStringLiteral("&Reset"), none, this,
                       &MainWindow::mnuReset_Click);

    mnuTools = AddMenu(bar, "mnuTools", QStringLiteral("&Tools"));
    connect(mnuTools, &QMenu::aboutToShow, this, &MainWindow::mnuTools_Click);
    mnuCalculator = AddItem(mnuTools, "mnuCalculator", QStringLiteral("C&alculator"), none, this,
                            &MainWindow::mnuCalculator_Click);
    mnuDelay = AddItem(mnuTools, "mnuDelay", QStringLiteral("&Delay Designer"), none, this,
                       &MainWindow::mnuDelay_Click);
    mnuCodeAssistant = AddItem(mnuTools, "mnuCodeAssistant", QStringLiteral("&Code Assistant"),
                               none, this, &MainWindow::mnuCodeAssistant_Click);

    mnuMemory = AddMenu(bar, "mnuMemory", QStringLiteral("&Memory"));
    mnuMemoryClear = AddItem(mnuMemory, "mnuMemoryClear", QStringLiteral("&Clear"), none, this,
                             &MainWindow::mnuMemoryClear_Click);
    mnuMemoryAdd = AddItem(mnuMemory, "mnuMemoryAdd", QStringLiteral("&Add Column"), none, this,
                           &MainWindow::mnuMemoryAdd_Click);
    mnuMemoryRemove = AddItem(mnuMemory, "mnuMemoryRemove", QStringLiteral("&Remove Column"), none,
                              this, &MainWindow::mnuMemoryRemove_Click);
    mnuMemory->addSeparator();
    mnuLoadData = AddItem(mnuMemory, "mnuLoadData", QStringLiteral("&Load Data File"), none, this,
                          &MainWindow::mnuLoadData_Click);
    mnuSaveData = AddItem(mnuMemory, "mnuSaveData", QStringLiteral("&Save To Data File..."), none,
                          this, &MainWindow::mnuSaveData_Click);

    // About is an action placed directly on the bar, so choosing it runs the command at once and
    // opens no menu.
    mnuAbout = bar->addAction(QStringLiteral("&About"));
    mnuAbout->setObjectName(QStringLiteral("mnuAbout"));
    connect(mnuAbout, &QAction::triggered, this, &MainWindow::mnuAbout_Click);

    for (CommandButton* button : {cmdCompile, cmdSingleStep, cmdRun, cmdSlowRun, cmdHalt, cmdReset,
                                  cmdCodeAssistant, cmdDelay})
        bar->GiveAccessLetter(button);

    // Each menu item of a button's command follows that button.
    cmdCompile->Mirror(mnuCompile);
    cmdRun->Mirror(mnuRun);
    cmdSlowRun->Mirror(mnuSlowRun);
    cmdSingleStep->Mirror(mnuSingleStep);
    cmdHalt->Mirror(mnuHalt);
    cmdReset->Mirror(mnuReset);
    cmdDelay->Mirror(mnuDelay);
    cmdCodeAssistant->Mirror(mnuCodeAssistant);
}

// Last step of the constructor. The stored columns go in before the grid is formatted, so that the
// formatting sees the final set of columns.
void MainWindow::Form_Load() {
    frmRAM->Model().ReplaceColumns(ColumnSettings::Load());
    frmRAM->FormatGrid();
    DisplayRegs();
    InstructionTable(); // built once, here, rather than on the first assembly
    CodeAssistant->InitCodeAssistant();
    RefreshRAMDisplay();
    // Start-up goes through the same command as File > New, so both begin from the same editor
    // state.
    mnuNew_Click();
    cDialog.InitialFolder = QCoreApplication::applicationDirPath();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A run in progress is inside this window's handlers: the window closes
    // once the loop has unwound.
    if (!Shutdown(qApp->isSavingSession()) || Running) {
        // Two cases end here. The user declined to close, or a run is still unwinding; in the
        // second case ShuttingDown is already set and EndRun quits the program.
        event->ignore();
        return;
    }
    event->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Qt sends ShortcutOverride to the focused widget before it tries the shortcuts, and a widget
    // that accepts it gets the key as ordinary input. The filter sits on the application and sees
    // the events of every object, so all others are passed on first.
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
        return QMainWindow::eventFilter(watched, event);
    // The menu bar, while it has the keyboard, keeps these keys from the editor too.
    if (static_cast<QWidget*>(watched)->window() != this || watched == menuBar())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Key and modifiers are compared together: Ctrl+C matches Copy, while Ctrl+Shift+C does not
    // and stays with the focused control.
    const QKeySequence pressed(key->keyCombination());
    for (const QAction* item : {mnuCut, mnuCopy, mnuPaste, mnuSelectAll}) {
        if (item->shortcut() == pressed) {
            // Not accepted: the key goes on to the menu item's shortcut.
            event->ignore();
            return true;
        }
    }
    return false;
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

// True means that the exit is agreed, not that it has happened, since a run may still have to
// unwind. That is why closeEvent tests Running as well. Further calls return true at once, without
// a second prompt.
bool MainWindow::Shutdown(bool sessionEnding) {
    if (ShuttingDown)
        return true;
    // Asked before anything is changed, so a refusal leaves the flag, the stored columns and a
    // running program as they were.
    if (!Files->CanClose(sessionEnding))
        return false;
    ShuttingDown = true;
    ColumnSettings::Save(Columns);
    if (Running) {
        // The loop ends before its next instruction; EndRun then quits.
        Control.Stop();
        return true;
    }
    Tk.Quit();
    return true;
}

// The redraw is passed to the throttle as a callable, so the throttle can bracket it and hold back
// what assistive technology is told. RefreshRAMDisplay does the same for the memory frame.
void MainWindow::DisplayRegs() {
    Announced->Refresh([this] { frmRegs->DisplayRegs(); });
}

void MainWindow::RefreshRAMDisplay() {
    Announced->Refresh([this] { frmRAM->RefreshRAMDisplay(); });
}

// Stop is left alone here; during a run it is governed by ApplyButtons.
void MainWindow::SetRunButtons(bool enabled) {
    cmdRun->setEnabled(enabled);
    cmdSlowRun->setEnabled(enabled);
    cmdReset->setEnabled(enabled);
    cmdSingleStep->setEnabled(enabled);
}

void MainWindow::DisableRunButtons() {
    if (!Running)
        cmdHalt->setEnabled(false);
    cmdRun->setEnabled(false);
    cmdReset->setEnabled(false);
    cmdSlowRun->setEnabled(false);
    cmdSingleStep->setEnabled(false);
}

void MainWindow::SetRunning(bool running) {
    ApplyButtons(running ? ButtonsRunning : ButtonsReady);
}

void MainWindow::ApplyButtons(const RunButtons& buttons) {
    // Stop comes on first when a run starts and goes off last when it ends.
    if (buttons.Halt)
        cmdHalt->setEnabled(true);
    // When the focused button is disabled, Qt moves the focus on along the tab chain. Single Step
    // and Slow Run go off before Run, so with Stop already on, a start from Run or Slow Run leaves
    // the keyboard on Stop. On the way back Stop goes off last, and the focus can move on to
    // Reset.
    cmdCompile->setEnabled(buttons.Compile);
    cmdSingleStep->setEnabled(buttons.SingleStep);
    cmdSlowRun->setEnabled(buttons.SlowRun);
    cmdRun->setEnabled(buttons.Run);
    cmdCodeAssistant->setEnabled(buttons.CodeAssistant);
    cmdDelay->setEnabled(buttons.Delay);
    cmdReset->setEnabled(buttons.Reset);
    if (!buttons.Halt)
        cmdHalt->setEnabled(false);
}

void MainWindow::ShowRunStatus(std::int64_t tstates) {
    lblRunStatus->setText(QStringLiteral("Running: %1 T-states").arg(tstates));
}

void MainWindow::ClearRunStatus() {
    lblRunStatus->clear();
}

void MainWindow::InstallAssistantFrame(QWidget* frame) {
    frame->setParent(Client);
    // The same corner as the register frame, so the assistant's frame starts exactly on top of it.
    // Raising it puts it above its siblings in the client area.
    frame->move(480, 40);
    frame->raise();
}

// The source file commands.
void MainWindow::mnuNew_Click() {
    Files->New();
}
void MainWindow::mnuOpen_Click() {
    Files->Open();
}
void MainWindow::mnuSave_Click() {
    Files->Save();
}
void MainWindow::mnuSaveAs_Click() {
    Files->SaveAs();
}
void MainWindow::mnuCut_Click() {
    Files->Cut();
}
void MainWindow::mnuCopy_Click() {
    Files->Copy();
}
void MainWindow::mnuPaste_Click() {
    Files->Paste();
}
void MainWindow::mnuSelectAll_Click() {
    Files->SelectAll();
}

void MainWindow::mnuCPU_Click() {
    // The items already follow their buttons; copying again on opening keeps
    // the menu right even for a state set while the menu was closed.
    mnuCompile->setEnabled(cmdCompile->isEnabled());
    mnuReset->setEnabled(cmdReset->isEnabled());
    mnuHalt->setEnabled(cmdHalt->isEnabled());
    mnuRun->setEnabled(cmdRun->isEnabled());
    mnuSlowRun->setEnabled(cmdSlowRun->isEnabled());
    mnuSingleStep->setEnabled(cmdSingleStep->isEnabled());
}

// Same copy as for the CPU menu. The calculator has no button, so its item is not touched.
void MainWindow::mnuTools_Click() {
    mnuDelay->setEnabled(cmdDelay->isEnabled());
    mnuCodeAssistant->setEnabled(cmdCodeAssistant->isEnabled());
}

// Assembling and execution control. No second run, step or assembly starts
// inside a running one: their buttons and menu items are off meanwhile, and
// the handlers check again, since a run hands events to Qt.
void MainWindow::AssembleCode() {
    if (Running || ShuttingDown)
        return;
    LabelSplit split;
    // The call fills split with the places where labels need a line break. These refer to the text
    // just read from the editor, so the editor must not change before they are applied.
    const bool ok = AssembleEditorText(txtCode->Text(), Sim.Machine, Sim.Assembler, split);
    // The user sees the labels moved onto lines of their own, as one edit
    // that Undo takes back; like any edit it disables the run commands.
    txtCode->InsertLineBreaks(split.InsertPositions);
    // Also reached after a failed assembly, as the label split may have changed the lines in that
    // case too.
    Control.LineMapChanged();
    // Must follow InsertLineBreaks, whose edit switches the run commands off. In the other order a
    // good assembly that split a label would leave them disabled.
    SetRunButtons(ok);
    if (!ok) {
        txtCode->GotoLine(Sim.Assembler.AsmErrorLine, Sim.Machine);
        const std::string& message = Sim.Assembler.AsmErrorMessage;
        // Latin-1 turns each byte into one character, and the explicit length avoids relying on a
        // terminating zero.
        Tk.MessageBox(QString::fromLatin1(message.data(), static_cast<qsizetype>(message.size())),
                      MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Error"));
        txtCode->setFocus();
        return;
    }
    DisplayRegs();
}

void MainWindow::cmdCompile_Click() {
    AssembleCode();
    RefreshRAMDisplay();
}
void MainWindow::mnuCompile_Click() {
    AssembleCode();
}

// False means that a run or an exit is in progress and nothing was changed. After true the caller
// must call EndRun, or Running stays set and blocks every later assembly, run, step and reset.
bool MainWindow::BeginRun() {
    if (Running || ShuttingDown)
        return false;
    Running = true;
    Host.BeginRun();
    return true;
}

void MainWindow::EndRun() {
    // Cleared before the possible Quit below, because closeEvent refuses to close the window while
    // Running is set.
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
    // Returns only when the run is over. Stop, edits and Exit are handled inside this call, as
    // events that the loop lets through.
    Control.RunCode(Host);
    EndRun();
}

// A single step does not go through BeginRun, so IsRunning stays false during it and EndRun's
// flush and delayed quit do not apply.
void MainWindow::StepCode() {
    if (Running || ShuttingDown)
        return;
    Control.StepCode(Host);
}

void MainWindow::cmdRun_Click() {
    RunCode();
}
void MainWindow::mnuRun_Click() {
    RunCode();
}
void MainWindow::cmdSlowRun_Click() {
    if (!BeginRun())
        return;
    Control.SlowRunCode(Host);
    EndRun();
}
void MainWindow::mnuSlowRun_Click() {
    cmdSlowRun_Click();
}
void MainWindow::cmdSingleStep_Click() {
    StepCode();
}
void MainWindow::mnuSingleStep_Click() {
    StepCode();
}
void MainWindow::cmdHalt_Click() {
    // A request, not an immediate end: the loop leaves before its next instruction and control
    // then returns to the run handler.
    Control.Stop();
}
void MainWindow::mnuHalt_Click() {
    cmdHalt_Click();
}
void MainWindow::cmdReset_Click() {
    // The reset is refused during a run, as the loop further down the stack is still working on
    // the same machine.
    if (Running)
        return;
    Control.ResetCode(Host);
}
void MainWindow::mnuReset_Click() {
    cmdReset_Click();
}

// Programming aids.
void MainWindow::InsertIntoSource(const QString& text) {
    txtCode->ReplaceSelection(text);
}

void MainWindow::cmdCodeAssistant_Click() {
    CodeAssistant->cmdCodeAssistant_Click();
}
void MainWindow::mnuCodeAssistant_Click() {
    cmdCodeAssistant_Click();
}
void MainWindow::cmdDelay_Click() {
    // The label count is a member and not a local, so it outlives a single use of the designer. It
    // starts at 0 with the window.
    RunDelayDesigner(Tk, DelayLabelCount, [this](const QString& text) { InsertIntoSource(text); });
}
void MainWindow::mnuDelay_Click() {
    cmdDelay_Click();
}
void MainWindow::mnuCalculator_Click() {
    StartCalculator(Tk);
}

// The Memory menu runs the memory frame's own commands.
void MainWindow::mnuMemoryClear_Click() {
    frmRAM->cmdClear_Click();
}
void MainWindow::mnuMemoryAdd_Click() {
    frmRAM->cmdAdd_Click();
}
void MainWindow::mnuMemoryRemove_Click() {
    frmRAM->cmdRemove_Click();
}
void MainWindow::mnuLoadData_Click() {
    // The grid is redrawn only when the command reports that data was loaded; otherwise the
    // display is left as it is.
    if (LoadDataFileCommand(Tk, cDialog, Sim.Machine))
        RefreshRAMDisplay();
}
void MainWindow::mnuSaveData_Click() {
    SaveData->Show();
}

void MainWindow::mnuAbout_Click() {
    frmSplash->ShowAbout(this);
}

} // namespace pelmora
