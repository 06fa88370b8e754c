// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/KitSettingsPage.h"

#include "devices/DeviceKinds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <utility>

namespace pelmora {

namespace {

// A port in hexadecimal, 00h to FFh (or to last).
QSpinBox* PortBox(QWidget* parent, const char* name, const QString& accessible, int last = 0xFF) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(accessible);
    // The base affects what is shown and typed; value() stays a plain int, so 80h reads back as
    // 128.
    box->setDisplayIntegerBase(16);
    box->setRange(0, last);
    box->setSuffix(QStringLiteral("h"));
    return box;
}

// An ampersand in text marks the letter that, with Alt, reaches the box.
QCheckBox* ChipBox(QWidget* parent, const char* name, const QString& text) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

// Builds the controls and then fills them from a default KitSettings. The public pointers have no
// initialiser, so they must be assigned here before Show uses them. Widgets are owned by the
// parent they are given, and Qt deletes them with it.
KitSettingsPage::KitSettingsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pgKitSettings"));
    auto* chips = new QGroupBox(QStringLiteral("Chips on the ports"), this);
    // Qt's Tab order follows the order of creation unless told otherwise, so the controls are
    // created in the order they appear, row by row.
    PpiOn = ChipBox(chips, "chkPpi", QStringLiteral("8255 &PPI at"));
    PpiBase = PortBox(chips, "spnPpiBase", QStringLiteral("8255 base port"));
    TimerOn = ChipBox(chips, "chkTimer", QStringLiteral("8253 &timer at"));
    TimerBase = PortBox(chips, "spnTimerBase", QStringLiteral("8253 base port"));
    TimerDivider = new QSpinBox(chips);
    TimerDivider->setObjectName(QStringLiteral("spnDivider"));
    TimerDivider->setAccessibleName(QStringLiteral("8253 clock divider"));
    // Starting at 1 keeps a divider of zero from being chosen.
    TimerDivider->setRange(1, 65535);
    TimerDivider->setPrefix(QStringLiteral("a count every "));
    TimerDivider->setSuffix(QStringLiteral(" T"));
    Out0Wiring = new QComboBox(chips);
    Out0Wiring->setObjectName(QStringLiteral("cboOut0"));
    Out0Wiring->setAccessibleName(QStringLiteral("8253 OUT0 wired to"));
    // The order of the items must match the values of TimerOutput: Show casts the enum to an index
    // and Chosen casts the index back. A new item also needs the upper limit of the clamp in
    // Chosen raised.
    Out0Wiring->addItems({QStringLiteral("OUT0 not wired"), QStringLiteral("OUT0 to RST 7.5"),
                          QStringLiteral("OUT0 to TRAP")});
    KeyboardOn = ChipBox(chips, "chkKeyboard", QStringLiteral("8279 &keyboard/display at"));
    KeyboardBase = PortBox(chips, "spnKeyboardBase", QStringLiteral("8279 base port"));
    SegmentChoice = new QComboBox(chips);
    SegmentChoice->setObjectName(QStringLiteral("cboSegments"));
    SegmentChoice->setAccessibleName(QStringLiteral("Segment map"));
    // The three names are shortcuts. A map of the user's own can be typed in, so the text may be
    // anything until KitWindow::Apply parses it.
    SegmentChoice->setEditable(true);
    SegmentChoice->addItems(
        {QStringLiteral("pgfedcba"), QStringLiteral("common-anode"), QStringLiteral("abcdefgp")});
    SegmentChoice->setToolTip(QStringLiteral(
        "The segment each bit lights, bits 7 to 0 (p is the point, - a bit wired to nothing), "
        "~ in front for active low"));
    auto* chipGrid = new QGridLayout(chips);
    chipGrid->addWidget(PpiOn, 0, 0);
    chipGrid->addWidget(PpiBase, 0, 1);
    chipGrid->addWidget(TimerOn, 1, 0);
    chipGrid->addWidget(TimerBase, 1, 1);
    chipGrid->addWidget(TimerDivider, 1, 2);
    chipGrid->addWidget(Out0Wiring, 1, 3);
    chipGrid->addWidget(KeyboardOn, 2, 0);
    chipGrid->addWidget(KeyboardBase, 2, 1);
    auto* segmentsLabel = new QLabel(QStringLiteral("Se&gments:"), chips);
    // A plain label cannot take the focus; with a buddy, its Alt letter moves to the segment
    // choice.
    segmentsLabel->setBuddy(SegmentChoice);
    chipGrid->addWidget(segmentsLabel, 2, 2);
    chipGrid->addWidget(SegmentChoice, 2, 3);

    auto* wiring = new QGroupBox(QStringLiteral("Wiring"), this);
    auto* form = new QFormLayout(wiring);
    LedPort = PortBox(wiring, "spnLeds", QStringLiteral("LEDs port"));
    SwitchPort = PortBox(wiring, "spnSwitches", QStringLiteral("Switches port"));
    TrafficPort = PortBox(wiring, "spnTraffic", QStringLiteral("Traffic light port"));
    StepperPort = PortBox(wiring, "spnStepper", QStringLiteral("Stepper motor port"));
    StepperBit = new QSpinBox(wiring);
    StepperBit->setObjectName(QStringLiteral("spnStepperBit"));
    StepperBit->setAccessibleName(QStringLiteral("Stepper motor's lowest bit"));
    // The motor takes four neighbouring bits, so 4 is the highest start that stays within the
    // port: bits 4 to 7.
    StepperBit->setRange(0, 4);
    StepperBit->setPrefix(QStringLiteral("bits from "));
    DacPort = PortBox(wiring, "spnDac", QStringLiteral("DAC port"));
    // The digits take a run of KitDigitCount ports, so the first may not be so high that the run
    // passes FFh. With six digits the limit is 100h - 6 = FAh, for ports FAh to FFh.
    DigitPort = PortBox(wiring, "spnDigits", QStringLiteral("Digits' first port without an 8279"),
                        0x100 - static_cast<int>(KitDigitCount));
    KeypadPort = PortBox(wiring, "spnKeypad", QStringLiteral("Keypad port without an 8279"));
    auto* stepperRow = new QHBoxLayout;
    stepperRow->addWidget(StepperPort);
    stepperRow->addWidget(StepperBit);
    form->addRow(QStringLiteral("&LEDs:"), LedPort);
    form->addRow(QStringLiteral("S&witches:"), SwitchPort);
    form->addRow(QStringLiteral("T&raffic light:"), TrafficPort);
    form->addRow(QStringLiteral("St&epper motor:"), stepperRow);
    form->addRow(QStringLiteral("&DAC (scope):"), DacPort);
    form->addRow(QStringLiteral("Digits without an 8279, &from:"), DigitPort);
    form->addRow(QStringLiteral("Ke&ypad without an 8279:"), KeypadPort);

    cmdApply = new QPushButton(QStringLiteral("&Apply"), this);
    cmdApply->setObjectName(QStringLiteral("cmdApplyKit"));
    cmdSaveKit = new QPushButton(QStringLiteral("&Save Beside the Program"), this);
    cmdSaveKit->setObjectName(QStringLiteral("cmdSaveKit"));
    cmdSaveKit->setToolTip(QStringLiteral("Writes these settings to a .kit file beside the "
                                          "program, loaded with it the next time it is opened"));
    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblKitNote"));
    // Refusals from KitWindow::Apply can be whole sentences; wrapping keeps them from forcing the
    // page wide.
    lblNote->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdApply);
    buttons->addWidget(cmdSaveKit);
    buttons->addStretch(1);

    auto* page = new QVBoxLayout(this);
    page->addWidget(chips);
    page->addWidget(wiring);
    page->addLayout(buttons);
    page->addWidget(lblNote);
    // Takes up the spare height, so the groups stay together at the top when the window grows.
    page->addStretch(1);

    // A chip this version does not have cannot be ticked.
    for (const auto& [box, kind] : {std::pair{TimerOn, "8253"}, std::pair{KeyboardOn, "8279"}}) {
        // Making a device at port 0 serves here as a test of whether the kind exists; null means
        // it does not.
        if (MakeDevice(kind, 0) == nullptr) {
            box->setEnabled(false);
            box->setToolTip(QStringLiteral("This version has no %1.").arg(QLatin1String(kind)));
        }
    }

    // Both clicks are passed on as signals. The page neither checks the settings nor touches the
    // machine; KitWindow does that and answers through ShowNote.
    connect(cmdApply, &QPushButton::clicked, this, &KitSettingsPage::ApplyRequested);
    connect(cmdSaveKit, &QPushButton::clicked, this, &KitSettingsPage::SaveRequested);
    // Has to come after the last control is made, since it writes to nearly all of them.
    Show(KitSettings{});
}

// Writes the settings into the controls, replacing edits not yet applied. Nothing on the page
// reacts to a changed value, so this applies nothing. A spin box clamps a number outside its
// range, in which case Chosen returns the clamped one.
void KitSettingsPage::Show(const KitSettings& kit) {
    PpiOn->setChecked(kit.Ppi.On);
    PpiBase->setValue(static_cast<int>(kit.Ppi.Base));
    TimerOn->setChecked(kit.Timer.On);
    TimerBase->setValue(static_cast<int>(kit.Timer.Base));
    TimerDivider->setValue(static_cast<int>(kit.TimerDivider));
    Out0Wiring->setCurrentIndex(static_cast<int>(kit.Out0));
    KeyboardOn->setChecked(kit.Keyboard.On);
    KeyboardBase->setValue(static_cast<int>(kit.Keyboard.Base));
    // On an editable box this sets the text even when it matches no item, so a map of the user's
    // own is shown as it was written.
    SegmentChoice->setCurrentText(QString::fromStdString(kit.Segments));
    LedPort->setValue(static_cast<int>(kit.LedPort));
    SwitchPort->setValue(static_cast<int>(kit.SwitchPort));
    TrafficPort->setValue(static_cast<int>(kit.TrafficPort));
    StepperPort->setValue(static_cast<int>(kit.StepperPort));
    StepperBit->setValue(static_cast<int>(kit.StepperBit));
    DacPort->setValue(static_cast<int>(kit.DacPort));
    DigitPort->setValue(static_cast<int>(kit.DigitPort));
    KeypadPort->setValue(static_cast<int>(kit.KeypadPort));
}

// The reverse of Show: reads the controls into a new KitSettings. Ranges of single fields are kept
// by the spin boxes, but overlapping chips and a wrong segment map pass through, for the caller to
// refuse. A setting added to one of the two methods belongs in the other as well.
KitSettings KitSettingsPage::Chosen() const {
    // The boxes start at 0 or 1, so the cast to unsigned never meets a negative number.
    const auto value = [](const QSpinBox* box) { return static_cast<unsigned>(box->value()); };
    KitSettings kit;
    kit.Ppi = {PpiOn->isChecked(), value(PpiBase)};
    kit.Timer = {TimerOn->isChecked(), value(TimerBase)};
    kit.TimerDivider = value(TimerDivider);
    // currentIndex is -1 when nothing is selected; the clamp turns that into 0, OUT0 not wired.
    kit.Out0 = static_cast<TimerOutput>(std::clamp(Out0Wiring->currentIndex(), 0, 2));
    kit.Keyboard = {KeyboardOn->isChecked(), value(KeyboardBase)};
    // Spaces round a typed map are dropped, so they do not make it fail to parse.
    kit.Segments = SegmentChoice->currentText().trimmed().toStdString();
    kit.LedPort = value(LedPort);
    kit.SwitchPort = value(SwitchPort);
    kit.TrafficPort = value(TrafficPort);
    kit.StepperPort = value(StepperPort);
    kit.StepperBit = value(StepperBit);
    kit.DacPort = value(DacPort);
    kit.DigitPort = value(DigitPort);
    kit.KeypadPort = value(KeypadPort);
    return kit;
}

// The text stays until the next call replaces it; Show leaves it alone.
void KitSettingsPage::ShowNote(const QString& text) {
    lblNote->setText(text);
}

} // namespace pelmora
