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
    box->setDisplayIntegerBase(16);
    box->setRange(0, last);
    box->setSuffix(QStringLiteral("h"));
    return box;
}

QCheckBox* ChipBox(QWidget* parent, const char* name, const QString& text) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

KitSettingsPage::KitSettingsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pgKitSettings"));
    auto* chips = new QGroupBox(QStringLiteral("Chips on the ports"), this);
    chkPpi = ChipBox(chips, "chkPpi", QStringLiteral("8255 &PPI at"));
    spnPpiBase = PortBox(chips, "spnPpiBase", QStringLiteral("8255 base port"));
    chkTimer = ChipBox(chips, "chkTimer", QStringLiteral("8253 &timer at"));
    spnTimerBase = PortBox(chips, "spnTimerBase", QStringLiteral("8253 base port"));
    spnDivider = new QSpinBox(chips);
    spnDivider->setObjectName(QStringLiteral("spnDivider"));
    spnDivider->setAccessibleName(QStringLiteral("8253 clock divider"));
    spnDivider->setRange(1, 255);
    spnDivider->setPrefix(QStringLiteral("clock \u00f7 "));
    cboOut0 = new QComboBox(chips);
    cboOut0->setObjectName(QStringLiteral("cboOut0"));
    cboOut0->setAccessibleName(QStringLiteral("8253 OUT0 wired to"));
    cboOut0->addItems({QStringLiteral("OUT0 not wired"), QStringLiteral("OUT0 to RST 7.5"),
                       QStringLiteral("OUT0 to TRAP")});
    chkKeyboard = ChipBox(chips, "chkKeyboard", QStringLiteral("8279 &keyboard/display at"));
    spnKeyboardBase = PortBox(chips, "spnKeyboardBase", QStringLiteral("8279 base port"));
    cboSegments = new QComboBox(chips);
    cboSegments->setObjectName(QStringLiteral("cboSegments"));
    cboSegments->setAccessibleName(QStringLiteral("Segment map"));
    cboSegments->setEditable(true);
    cboSegments->addItems(
        {QStringLiteral("pgfedcba"), QStringLiteral("common-anode"), QStringLiteral("abcdefgp")});
    cboSegments->setToolTip(QStringLiteral(
        "The segment each bit lights, bits 7 to 0 (p is the point, - a bit wired to nothing), "
        "~ in front for active low"));
    auto* chipGrid = new QGridLayout(chips);
    chipGrid->addWidget(chkPpi, 0, 0);
    chipGrid->addWidget(spnPpiBase, 0, 1);
    chipGrid->addWidget(chkTimer, 1, 0);
    chipGrid->addWidget(spnTimerBase, 1, 1);
    chipGrid->addWidget(spnDivider, 1, 2);
    chipGrid->addWidget(cboOut0, 1, 3);
    chipGrid->addWidget(chkKeyboard, 2, 0);
    chipGrid->addWidget(spnKeyboardBase, 2, 1);
    auto* segmentsLabel = new QLabel(QStringLiteral("Se&gments:"), chips);
    segmentsLabel->setBuddy(cboSegments);
    chipGrid->addWidget(segmentsLabel, 2, 2);
    chipGrid->addWidget(cboSegments, 2, 3);

    auto* wiring = new QGroupBox(QStringLiteral("Wiring"), this);
    auto* form = new QFormLayout(wiring);
    spnLeds = PortBox(wiring, "spnLeds", QStringLiteral("LEDs port"));
    spnSwitches = PortBox(wiring, "spnSwitches", QStringLiteral("Switches port"));
    spnTraffic = PortBox(wiring, "spnTraffic", QStringLiteral("Traffic light port"));
    spnStepper = PortBox(wiring, "spnStepper", QStringLiteral("Stepper motor port"));
    spnStepperBit = new QSpinBox(wiring);
    spnStepperBit->setObjectName(QStringLiteral("spnStepperBit"));
    spnStepperBit->setAccessibleName(QStringLiteral("Stepper motor's lowest bit"));
    spnStepperBit->setRange(0, 4);
    spnStepperBit->setPrefix(QStringLiteral("bits from "));
    spnDac = PortBox(wiring, "spnDac", QStringLiteral("DAC port"));
    spnDigits = PortBox(wiring, "spnDigits", QStringLiteral("Digits' first port without an 8279"),
                        0x100 - static_cast<int>(KitDigitCount));
    spnKeypad = PortBox(wiring, "spnKeypad", QStringLiteral("Keypad port without an 8279"));
    auto* stepperRow = new QHBoxLayout;
    stepperRow->addWidget(spnStepper);
    stepperRow->addWidget(spnStepperBit);
    form->addRow(QStringLiteral("&LEDs:"), spnLeds);
    form->addRow(QStringLiteral("S&witches:"), spnSwitches);
    form->addRow(QStringLiteral("T&raffic light:"), spnTraffic);
    form->addRow(QStringLiteral("St&epper motor:"), stepperRow);
    form->addRow(QStringLiteral("&DAC (scope):"), spnDac);
    form->addRow(QStringLiteral("Digits without an 8279, &from:"), spnDigits);
    form->addRow(QStringLiteral("Ke&ypad without an 8279:"), spnKeypad);

    cmdApply = new QPushButton(QStringLiteral("&Apply"), this);
    cmdApply->setObjectName(QStringLiteral("cmdApplyKit"));
    cmdSaveKit = new QPushButton(QStringLiteral("&Save Beside the Program"), this);
    cmdSaveKit->setObjectName(QStringLiteral("cmdSaveKit"));
    cmdSaveKit->setToolTip(QStringLiteral("Writes these settings to a .kit file beside the "
                                          "program, loaded with it the next time it is opened"));
    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblKitNote"));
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
    page->addStretch(1);

    // A chip this version does not have cannot be ticked.
    for (const auto& [box, kind] : {std::pair{chkTimer, "8253"}, std::pair{chkKeyboard, "8279"}}) {
        if (MakeDevice(kind, 0) == nullptr) {
            box->setEnabled(false);
            box->setToolTip(QStringLiteral("This version has no %1.").arg(QLatin1String(kind)));
        }
    }

    connect(cmdApply, &QPushButton::clicked, this, &KitSettingsPage::ApplyRequested);
    connect(cmdSaveKit, &QPushButton::clicked, this, &KitSettingsPage::SaveRequested);
    Show(KitSettings{});
}

void KitSettingsPage::Show(const KitSettings& kit) {
    chkPpi->setChecked(kit.Ppi.On);
    spnPpiBase->setValue(static_cast<int>(kit.Ppi.Base));
    chkTimer->setChecked(kit.Timer.On);
    spnTimerBase->setValue(static_cast<int>(kit.Timer.Base));
    spnDivider->setValue(static_cast<int>(kit.TimerDivider));
    cboOut0->setCurrentIndex(static_cast<int>(kit.Out0));
    chkKeyboard->setChecked(kit.Keyboard.On);
    spnKeyboardBase->setValue(static_cast<int>(kit.Keyboard.Base));
    cboSegments->setCurrentText(QString::fromStdString(kit.Segments));
    spnLeds->setValue(static_cast<int>(kit.LedPort));
    spnSwitches->setValue(static_cast<int>(kit.SwitchPort));
    spnTraffic->setValue(static_cast<int>(kit.TrafficPort));
    spnStepper->setValue(static_cast<int>(kit.StepperPort));
    spnStepperBit->setValue(static_cast<int>(kit.StepperBit));
    spnDac->setValue(static_cast<int>(kit.DacPort));
    spnDigits->setValue(static_cast<int>(kit.DigitPort));
    spnKeypad->setValue(static_cast<int>(kit.KeypadPort));
}

KitSettings KitSettingsPage::Chosen() const {
    const auto value = [](const QSpinBox* box) { return static_cast<unsigned>(box->value()); };
    KitSettings kit;
    kit.Ppi = {chkPpi->isChecked(), value(spnPpiBase)};
    kit.Timer = {chkTimer->isChecked(), value(spnTimerBase)};
    kit.TimerDivider = value(spnDivider);
    kit.Out0 = static_cast<TimerOutput>(std::clamp(cboOut0->currentIndex(), 0, 2));
    kit.Keyboard = {chkKeyboard->isChecked(), value(spnKeyboardBase)};
    kit.Segments = cboSegments->currentText().trimmed().toStdString();
    kit.LedPort = value(spnLeds);
    kit.SwitchPort = value(spnSwitches);
    kit.TrafficPort = value(spnTraffic);
    kit.StepperPort = value(spnStepper);
    kit.StepperBit = value(spnStepperBit);
    kit.DacPort = value(spnDac);
    kit.DigitPort = value(spnDigits);
    kit.KeypadPort = value(spnKeypad);
    return kit;
}

void KitSettingsPage::ShowNote(const QString& text) {
    lblNote->setText(text);
}

} // namespace pelmora
