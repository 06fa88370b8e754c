// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/InterruptsWindow.h"

#include "control/InterruptInputs.h"
#include "processor/MachineState.h"
#include "ui/ToolWindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace pelmora {

namespace {

// Builds a small tool window whose controls drive the machine's interrupt inputs and serial input,
// and show its serial output. A click or toggle goes straight to the machine through
// RaiseInterrupt, SetInterruptLevel or SetSerialInput; the window keeps no levels of its own.
// Refresh carries the state the other way on a timer, with the signals of the level controls
// blocked, so that showing a level does not set it again. MakeButton has to know which buttons
// hold a level, since only a checkable button emits toggled.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& accessible, bool level) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(accessible);
    button->setCheckable(level);
    return button;
}

} // namespace

InterruptsWindow::InterruptsWindow(MachineState& machine, QWidget* parent)
    : QWidget(parent, Qt::Tool), Machine(machine) {
    setObjectName(QStringLiteral("frmInterrupts"));
    setWindowTitle(QStringLiteral("Interrupts"));
    setAccessibleName(QStringLiteral("Interrupts"));

    cmdTrap = MakeButton(this, "cmdTrap", QStringLiteral("&TRAP"),
                         QStringLiteral("TRAP, non-maskable, vector 0024h"), false);
    cmdRst75 = MakeButton(this, "cmdRst75", QStringLiteral("RST &7.5"),
                          QStringLiteral("RST 7.5, edge, vector 003Ch"), false);
    cmdRst65 = MakeButton(this, "cmdRst65", QStringLiteral("RST &6.5"),
                          QStringLiteral("RST 6.5, level held while on, vector 0034h"), true);
    cmdRst55 = MakeButton(this, "cmdRst55", QStringLiteral("RST &5.5"),
                          QStringLiteral("RST 5.5, level held while on, vector 002Ch"), true);
    cmdIntr = MakeButton(this, "cmdIntr", QStringLiteral("&INTR"),
                         QStringLiteral("INTR with the RST chosen"), false);
    IntrRstChooser = new QSpinBox(this);
    IntrRstChooser->setObjectName(QStringLiteral("spnIntrRst"));
    // An RST instruction has three bits for its number, so 0 to 7 is the whole range; RST n calls
    // address 8 * n, which makes the default of 7 go to 0038h.
    IntrRstChooser->setRange(0, 7);
    IntrRstChooser->setValue(7);
    IntrRstChooser->setPrefix(QStringLiteral("RST "));
    IntrRstChooser->setAccessibleName(QStringLiteral("RST that the device supplies with INTR"));
    SidInput = new QCheckBox(QStringLiteral("&SID high"), this);
    SidInput->setObjectName(QStringLiteral("chkSid"));
    SidInput->setAccessibleName(QStringLiteral("SID serial input level"));
    lblSod = new QLabel(this);
    lblSod->setObjectName(QStringLiteral("lblSod"));
    lblSod->setAccessibleName(QStringLiteral("SOD serial output"));
    cmdClose =
        MakeButton(this, "cmdClose", QStringLiteral("Close"), QStringLiteral("Close"), false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(cmdTrap, 0, 0);
    grid->addWidget(cmdRst75, 0, 1);
    grid->addWidget(cmdRst65, 1, 0);
    grid->addWidget(cmdRst55, 1, 1);
    grid->addWidget(cmdIntr, 2, 0);
    grid->addWidget(IntrRstChooser, 2, 1);
    grid->addWidget(SidInput, 3, 0);
    grid->addWidget(lblSod, 3, 1);
    grid->addWidget(cmdClose, 4, 1);
    OpenBesideOwner(*this);

    connect(cmdTrap, &QPushButton::clicked, this,
            [this] { RaiseInterrupt(Machine, InterruptInput::Trap); });
    connect(cmdRst75, &QPushButton::clicked, this,
            [this] { RaiseInterrupt(Machine, InterruptInput::Rst75); });
    // The chooser is read at the click, so a number changed later does not alter a request already
    // made.
    connect(cmdIntr, &QPushButton::clicked, this,
            [this] { RaiseInterrupt(Machine, InterruptInput::Intr, IntrRstChooser->value()); });
    // The signal is toggled, not clicked, so both the press and the release reach the machine. It
    // is also emitted when code changes the check state, which is why Refresh has to block it.
    connect(cmdRst65, &QPushButton::toggled, this,
            [this](bool on) { SetInterruptLevel(Machine, InterruptInput::Rst65, on); });
    connect(cmdRst55, &QPushButton::toggled, this,
            [this](bool on) { SetInterruptLevel(Machine, InterruptInput::Rst55, on); });
    connect(SidInput, &QCheckBox::toggled, this, [this](bool on) { SetSerialInput(Machine, on); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    // SOD changes as the program runs; a glance a few times a second is enough.
    Follow = new QTimer(this);
    Follow->setInterval(100);
    connect(Follow, &QTimer::timeout, this, &InterruptsWindow::Refresh);
    Follow->start();
    // Fills the SOD label, still empty here, and sets the enabled states before the first tick 100
    // ms later.
    Refresh();
}

void InterruptsWindow::keyPressEvent(QKeyEvent* event) {
    // A tool window, not a dialog: Escape is its own to close it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Only Escape without modifiers closes; other keys go on to QWidget.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Safe to call at any rate: it reads the machine and changes only the controls. With the full 8085
// option off, every input is disabled and only Close still works.
void InterruptsWindow::Refresh() {
    const InterruptState& s = Machine.Int;
    const bool on = s.Full;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdTrap, cmdRst75, cmdRst65, cmdRst55,
                                                      cmdIntr, IntrRstChooser, SidInput})
        w->setEnabled(on);
    // A level dropped by switching the option off shows as released.
    const QSignalBlocker block65(cmdRst65), block55(cmdRst55), blockSid(SidInput);
    // Without the blockers above, each setChecked that changes a button would call back into the
    // machine through toggled. They end with this method, so the user's next click is heard again.
    cmdRst65->setChecked(s.Level65);
    cmdRst55->setChecked(s.Level55);
    SidInput->setChecked(s.SID);
    const QString sod = !on     ? QStringLiteral("SOD: -")
                        : s.SOD ? QStringLiteral("SOD: 1")
                                : QStringLiteral("SOD: 0");
    if (lblSod->text() != sod)
        lblSod->setText(sod);
}

} // namespace pelmora
