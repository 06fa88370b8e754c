// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/KitWindow.h"

#include "devices/Kdc8279.h"
#include "devices/KitKeypad.h"
#include "devices/SegmentMap.h"
#include "kit/KitLamps.h"
#include "kit/KitSettingsPage.h"
#include "kit/ScopeView.h"
#include "kit/core/KitPorts.h"
#include "processor/MachineState.h"
#include "ui/ToolWindow.h"
#include "ui/Toolkit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <utility>

namespace pelmora {

namespace {

// How often the window follows the machine.
constexpr int FollowMilliseconds = 40;

QString PortText(unsigned port) {
    // Two digits at least, filled with zeros: 5 gives "05h" and 143 gives "8Fh". The number is put
    // in capitals before the suffix is added, so the h stays small.
    return QStringLiteral("%1h").arg(QString::number(port, 16).toUpper(), 2, QLatin1Char('0'));
}

// Gives the first attached device of type Chip, or null when there is none. The device list keeps
// ownership. Callers look the chip up anew each time and hold no pointer, as applying a kit may
// change what is attached.
template <class Chip, class Machine> Chip* Find(Machine& m) {
    for (std::size_t i = 0; i < m.Devices.Count(); ++i) {
        if (auto* chip = dynamic_cast<Chip*>(&m.Devices.At(i)))
            return chip;
    }
    return nullptr;
}

// The caption is made here and handed back through the reference, but the caller has to add it to
// the box's layout, below the part it describes.
QGroupBox* Box(QWidget* parent, const QString& title, QLabel*& caption) {
    auto* box = new QGroupBox(title, parent);
    caption = new QLabel(box);
    return box;
}

} // namespace

// Builds the Kit and Settings pages, connects them and shows the default kit. machine and toolkit
// are kept by reference and must outlive the window; the destructor still uses the machine.
// Neither the timer nor the watch is started here, as that waits for showEvent.
KitWindow::KitWindow(MachineState& machine, Toolkit& toolkit, QWidget* parent)
    : QWidget(parent, Qt::Tool), Machine(machine), Tk(toolkit) {
    setObjectName(QStringLiteral("frmKit"));
    setWindowTitle(QStringLiteral("Kit"));
    setAccessibleName(QStringLiteral("Kit"));

    auto* kitPage = new QWidget(this);
    kitPage->setObjectName(QStringLiteral("pgKit"));

    auto* leds = Box(kitPage, QStringLiteral("LEDs"), lblLeds);
    auto* ledRow = new QHBoxLayout;
    // Counting down puts bit 7 at the left, as a byte is written, while the array stays indexed by
    // bit number.
    for (int bit = 7; bit >= 0; --bit) {
        Leds[bit] = new LedLamp(bit, leds);
        ledRow->addWidget(Leds[bit]);
    }
    auto* ledLayout = new QVBoxLayout(leds);
    ledLayout->addLayout(ledRow);
    ledLayout->addWidget(lblLeds);

    auto* switches = Box(kitPage, QStringLiteral("Switches"), lblSwitches);
    auto* switchRow = new QHBoxLayout;
    for (int bit = 7; bit >= 0; --bit) {
        auto* sw = new QPushButton(switches);
        sw->setObjectName(QStringLiteral("swBit%1").arg(bit));
        sw->setAccessibleName(QStringLiteral("Switch %1, off").arg(bit));
        sw->setCheckable(true);
        sw->setText(QStringLiteral("%1\noff").arg(bit));
        sw->setMinimumWidth(34);
        connect(sw, &QPushButton::toggled, this, &KitWindow::SwitchToggled);
        Switches[bit] = sw;
        switchRow->addWidget(sw);
    }
    auto* switchLayout = new QVBoxLayout(switches);
    switchLayout->addLayout(switchRow);
    switchLayout->addWidget(lblSwitches);

    auto* display = Box(kitPage, QStringLiteral("Display and keypad"), lblDigits);
    auto* digitRow = new QHBoxLayout;
    digitRow->setSpacing(0);
    for (int i = 0; i < 6; ++i) {
        Digits[i] = new SegmentDigit(i, display);
        digitRow->addWidget(Digits[i]);
    }
    auto* keyGrid = new QGridLayout;
    int at = 0;
    for (const KeypadKey& key : KitKeypad) {
        auto* button = new QPushButton(
            QString::fromLatin1(key.Name.data(), static_cast<int>(key.Name.size())), display);
        button->setObjectName(QStringLiteral("key%1").arg(button->text()));
        button->setAccessibleName(QStringLiteral("Key %1").arg(button->text()));
        button->setMinimumWidth(40);
        // Copied so that the lambda holds the code itself and not a reference to the loop's key,
        // which is gone by the time the button is clicked.
        const std::uint8_t code = key.Code;
        connect(button, &QPushButton::clicked, this, [this, code] { PressKey(code); });
        // The hex keys four a row, the command keys in two rows beside them.
        const int row = at < 16 ? 3 - at / 4 : (at - 16) / 2;
        // Relies on the order of KitKeypad, sixteen hex keys first. Key 0 lands at row 3, column 0
        // and key 15 at row 0, column 3, so the values rise from the bottom; key 16 starts column
        // 4 at row 0 and key 18 goes below it.
        const int column = at < 16 ? at % 4 : 4 + (at - 16) % 2;
        keyGrid->addWidget(button, row, column);
        Keys.push_back(button);
        ++at;
    }
    auto* displayLayout = new QVBoxLayout(display);
    displayLayout->addLayout(digitRow);
    displayLayout->addWidget(lblDigits);
    displayLayout->addLayout(keyGrid);

    auto* traffic = Box(kitPage, QStringLiteral("Traffic light"), lblTraffic);
    Traffic = new TrafficJunction(traffic);
    auto* trafficLayout = new QVBoxLayout(traffic);
    trafficLayout->addWidget(Traffic, 1);
    trafficLayout->addWidget(lblTraffic);

    auto* stepper = Box(kitPage, QStringLiteral("Stepper motor"), lblStepper);
    Stepper = new StepperView(stepper);
    auto* stepperLayout = new QVBoxLayout(stepper);
    stepperLayout->addWidget(Stepper, 1);
    stepperLayout->addWidget(lblStepper);

    auto* scope = Box(kitPage, QStringLiteral("DAC scope"), lblScope);
    Scope = new ScopeView(Watch.Scope, Tk, scope);
    auto* scopeLayout = new QVBoxLayout(scope);
    scopeLayout->addWidget(Scope, 1);
    scopeLayout->addWidget(lblScope);

    auto* grid = new QGridLayout(kitPage);
    grid->addWidget(leds, 0, 0, 1, 2);
    grid->addWidget(switches, 1, 0, 1, 2);
    grid->addWidget(display, 0, 2, 2, 2);
    grid->addWidget(traffic, 2, 0);
    grid->addWidget(stepper, 2, 1);
    grid->addWidget(scope, 2, 2, 1, 2);

    Settings = new KitSettingsPage(this);
    Tabs = new QTabWidget(this);
    Tabs->setObjectName(QStringLiteral("tabKit"));
    Tabs->addTab(kitPage, QStringLiteral("&Kit"));
    Tabs->addTab(Settings, QStringLiteral("S&ettings"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Tabs);

    // What is saved is what was applied: a kit the machine refused is no file.
    connect(Settings, &KitSettingsPage::SaveRequested, this, [this] {
        // On success Apply has put the chosen settings into Current through SetKit, so the signal
        // carries what the machine accepted. KitApplied has then gone out before SaveRequested.
        if (Apply())
            Q_EMIT SaveRequested(Current);
    });
    connect(Settings, &KitSettingsPage::ApplyRequested, this, [this] { Apply(); });
    Follow = new QTimer(this);
    Follow->setInterval(FollowMilliseconds);
    connect(Follow, &QTimer::timeout, this, &KitWindow::Refresh);
    // Fills the captions and lamps for the first time, so it must follow the creation of both
    // pages.
    SetKit(Current);
    OpenBesideOwner(*this);
}

KitWindow::~KitWindow() {
    // Watch is a member, so the device list must let go of it before it is destroyed; otherwise it
    // would keep a dangling pointer.
    Machine.Devices.SetWatch(nullptr);
}

// Makes kit the one the window shows and follows. It attaches no chips: Apply does that
// beforehand, and another caller must see to it. Current is set first because ShowWiring and
// Refresh read it.
void KitWindow::SetKit(const KitSettings& kit) {
    Current = kit;
    Settings->Show(kit);
    Watch.Follow(kit.DacPort, kit.StepperPort, kit.StepperBit);
    ShowWiring();
    Refresh();
}

// Writes the port captions, which change with the settings and not with the machine's state, so
// the timer has no need to call this.
void KitWindow::ShowWiring() {
    const KitSettings& k = Current;
    const bool kdc = k.Keyboard.On;
    lblLeds->setText(QStringLiteral("Port %1").arg(PortText(k.LedPort)));
    lblSwitches->setText(QStringLiteral("Port %1").arg(PortText(k.SwitchPort)));
    lblDigits->setText(
        kdc ? QStringLiteral("On the 8279 at %1").arg(PortText(k.Keyboard.Base))
            : QStringLiteral("Digits on ports %1-%2, keypad on port %3")
                  .arg(PortText(k.DigitPort), PortText(k.DigitPort + 5), PortText(k.KeypadPort)));
    lblTraffic->setText(QStringLiteral("Port %1").arg(PortText(k.TrafficPort)));
    // The motor's four bits are named by first and last: a StepperBit of 4 reads "bits 4-7".
    lblStepper->setText(QStringLiteral("Port %1, bits %2-%3")
                            .arg(PortText(k.StepperPort))
                            .arg(k.StepperBit)
                            .arg(k.StepperBit + 3));
    lblScope->setText(QStringLiteral("Writes to port %1").arg(PortText(k.DacPort)));
}

// Copies the machine's present state into the painted parts, on the timer and after anything the
// user does here. It may run 25 times a second, which is bearable because unchanged lamps return
// early.
void KitWindow::Refresh() {
    const KitSettings& k = Current;
    const std::uint8_t leds = PortPins(Machine, k.LedPort);
    for (int bit = 0; bit < 8; ++bit)
        Leds[bit]->SetLit((leds >> bit & 1) != 0);
    const auto* kdc = Find<const Kdc8279>(std::as_const(Machine));
    // A map that does not parse falls back to the default SegmentMap, so the digits are still
    // drawn. Apply refuses such a map, but SetKit takes its settings unchecked.
    const SegmentMap map = ParseSegmentMap(k.Segments).value_or(SegmentMap{});
    for (unsigned i = 0; i < Digits.size(); ++i) {
        // An attached 8279 supplies the segments itself; without one, digit i comes from the pins
        // of port DigitPort + i, put through the map.
        const std::uint8_t segments =
            kdc != nullptr ? kdc->DigitSegments(i) : map.Lit(PortPins(Machine, k.DigitPort + i));
        Digits[i]->SetSegments(segments, QString::fromStdString(DigitText(segments)));
    }
    Traffic->SetPins(PortPins(Machine, k.TrafficPort));
    // The coils as the pins drive them now; the angle from every write seen.
    const auto coils = static_cast<std::uint8_t>(PortPins(Machine, k.StepperPort) >> k.StepperBit);
    // The shift has dropped the bits below the motor's and the mask drops those above. Pins of 96h
    // with StepperBit 4 give 9, coils 0 and 3; with StepperBit 0 they give 6, coils 1 and 2.
    Stepper->SetRotor(Watch.Stepper.Degrees(), Watch.Stepper.HalfSteps(), coils & 0x0F);
    Scope->Refresh(Machine.TStates);
}

// Serves the keypad's buttons and the hex keys of the keyboard. The key goes to the 8279 when one
// is attached, and otherwise its code is driven onto the keypad port. The refresh shows the effect
// without waiting for the timer.
void KitWindow::PressKey(std::uint8_t code) {
    if (auto* kdc = Find<Kdc8279>(Machine))
        kdc->PressKey(code);
    else
        DrivePort(Machine, Current.KeypadPort, code);
    Refresh();
}

// Packs the switches into a byte by bit number: switches 0 and 7 on give 81h.
std::uint8_t KitWindow::SwitchValue() const {
    std::uint8_t value = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (Switches[bit]->isChecked())
            value |= static_cast<std::uint8_t>(1 << bit);
    }
    return value;
}

// Relabels the whole row, because the slot is not told which switch changed, and then drives the
// port with the full byte. The state goes into the accessible name too, so that it can be heard as
// well as seen.
void KitWindow::SwitchToggled() {
    for (int bit = 0; bit < 8; ++bit) {
        const bool on = Switches[bit]->isChecked();
        Switches[bit]->setText(QStringLiteral("%1\n%2").arg(bit).arg(on ? QStringLiteral("ON")
                                                                        : QStringLiteral("off")));
        Switches[bit]->setAccessibleName(
            QStringLiteral("Switch %1, %2")
                .arg(bit)
                .arg(on ? QStringLiteral("on") : QStringLiteral("off")));
    }
    DrivePort(Machine, Current.SwitchPort, SwitchValue());
    Refresh();
}

// Tries the settings on the page and returns whether they were taken. Both refusals come before
// SetKit, so Current, the captions and the page's edits stay as they were and the user can correct
// them. The reason is left on the page as well as shown in a message.
bool KitWindow::Apply() {
    const KitSettings kit = Settings->Chosen();
    // Parsed before AttachKit, so a wrong map is refused before the machine is asked to change
    // anything.
    if (!ParseSegmentMap(kit.Segments)) {
        const QString why =
            QStringLiteral("The segment map \"%1\" is none of pgfedcba, common-anode, abcdefgp, "
                           "nor eight of the letters abcdefgp and - for bits 7 to 0 (~ in front "
                           "for active low).")
                .arg(QString::fromStdString(kit.Segments));
        Settings->ShowNote(why);
        Tk.MessageBox(why, MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    // AttachKit answers with the reason for a refusal; an empty string means the chips are
    // attached.
    if (const std::string refused = AttachKit(kit, Machine); !refused.empty()) {
        const QString why = QString::fromStdString(refused);
        Settings->ShowNote(why);
        Tk.MessageBox(why, MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    SetKit(kit);
    // The switches may now be wired to another port, and no toggle will follow to tell it their
    // positions, so they are driven there at once.
    DrivePort(Machine, kit.SwitchPort, SwitchValue());
    Settings->ShowNote(QStringLiteral("Applied."));
    Q_EMIT KitApplied(kit);
    return true;
}

// The watch and the timer run from show to hide, so a hidden window costs the machine nothing. The
// refresh fills the lamps before the first tick.
void KitWindow::showEvent(QShowEvent* event) {
    Machine.Devices.SetWatch(&Watch);
    Follow->start();
    Refresh();
    QWidget::showEvent(event);
}

void KitWindow::hideEvent(QHideEvent* event) {
    Follow->stop();
    Machine.Devices.SetWatch(nullptr);
    QWidget::hideEvent(event);
}

// Keys arrive here when the focused control has not used them. On the Kit page 0 to 9 and A to F
// press the keypad's keys, in either case; on the Settings page they are left alone. Escape closes
// the window, and the rest goes on to QWidget.
void KitWindow::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text().toUpper();
    if (Tabs->currentIndex() == 0 && text.size() == 1) {
        const char c = text.at(0).toLatin1();
        // The digit's value is the key code: '7' gives 7 and 'B' gives 11. Other characters give
        // -1, including those outside Latin-1, which toLatin1 turns into 0.
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit >= 0) {
            PressKey(static_cast<std::uint8_t>(digit));
            return;
        }
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace pelmora
