#include "panel/RegisterPanel.h"

#include "panel/PanelFormat.h"
#include "processor/MachineState.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pelmora {

namespace {

QString ToQt(const std::string& text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace

RegisterPanel::RegisterPanel(MachineState& machine, QWidget* parent)
    : Frame(QStringLiteral("8085 Registers"), parent), Machine(machine) {
    setObjectName(QStringLiteral("frmRegs"));

    // Created top to bottom: each box covers the lower edge of the one above,
    // so the pairs read as one block.
    AddLabel(QStringLiteral("A"), 16, 24, 14, 16);
    txtA = AddBox("txtA", QStringLiteral("Register A"), {32, 24, 25, 21});
    txtF = AddBox("txtF", QStringLiteral("Flag byte"), {56, 24, 25, 21});
    AddLabel(QStringLiteral("F"), 88, 24, 14, 16);
    AddLabel(QStringLiteral("B"), 16, 40, 14, 16);
    txtB = AddBox("txtB", QStringLiteral("Register B"), {32, 40, 25, 21});
    txtC = AddBox("txtC", QStringLiteral("Register C"), {56, 40, 25, 21});
    AddLabel(QStringLiteral("C"), 88, 40, 14, 16);
    AddLabel(QStringLiteral("D"), 16, 56, 14, 16);
    txtD = AddBox("txtD", QStringLiteral("Register D"), {32, 56, 25, 21});
    txtE = AddBox("txtE", QStringLiteral("Register E"), {56, 56, 25, 21});
    AddLabel(QStringLiteral("E"), 88, 56, 14, 16);
    AddLabel(QStringLiteral("H"), 16, 72, 14, 16);
    txtH = AddBox("txtH", QStringLiteral("Register H"), {32, 72, 25, 21});
    txtL = AddBox("txtL", QStringLiteral("Register L"), {56, 72, 25, 21});
    AddLabel(QStringLiteral("L"), 88, 72, 14, 16);
    AddLabel(QStringLiteral("PC"), 8, 88, 22, 16);
    txtPC = AddBox("txtPC", QStringLiteral("Program counter"), {32, 88, 49, 19});
    AddLabel(QStringLiteral("SP"), 8, 104, 22, 16);
    txtSP = AddBox("txtSP", QStringLiteral("Stack pointer"), {32, 104, 49, 19});
    AddLabel(QStringLiteral("T-states:"), 136, 80, 56, 13);
    txtTstates = AddBox("txtTstates", QStringLiteral("T-states"), {192, 80, 73, 13});
    txtTstates->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // PC and SP are shown, never taken from the panel; typing there would
    // only be overwritten by the next refresh.
    for (QLineEdit* shown : {txtF, txtPC, txtSP, txtTstates})
        shown->setReadOnly(true);

    Registers = {{{txtA, &MachineState::A},
                  {txtB, &MachineState::B},
                  {txtC, &MachineState::C},
                  {txtD, &MachineState::D},
                  {txtE, &MachineState::E},
                  {txtH, &MachineState::H},
                  {txtL, &MachineState::L}}};
    for (const RegisterBox& box : Registers)
        box.Box->installEventFilter(this);

    struct Flag {
        const char* Label;
        const char* Name;
        const char* Accessible;
    };
    static constexpr Flag Flags[] = {
        {" S", "txtSf", "Flag S"},         {" Z", "txtZf", "Flag Z"},
        {" -", "txtUndef1", "Flag bit 5"}, {"AC", "txtACf", "Flag AC"},
        {" -", "txtUndef2", "Flag bit 3"}, {" P", "txtPf", "Flag P"},
        {" -", "txtUndef3", "Flag bit 1"}, {"CY", "txtCyf", "Flag CY"},
    };
    std::array<QPushButton*, 8> buttons{};
    for (int i = 0; i < 8; ++i) {
        const int x = 136 + 16 * i;
        QLabel* label = AddLabel(QString::fromLatin1(Flags[i].Label), x, 16, 17, 15);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        buttons[i] = AddFlagButton(Flags[i].Name, QString::fromLatin1(Flags[i].Accessible), x);
    }
    txtSf = buttons[0];
    txtZf = buttons[1];
    txtUndef1 = buttons[2];
    txtACf = buttons[3];
    txtUndef2 = buttons[4];
    txtPf = buttons[5];
    txtUndef3 = buttons[6];
    txtCyf = buttons[7];
    AddLabel(QStringLiteral("Click buttons to toggle flags"), 136, 56, 168, 15);

    connect(txtSf, &QPushButton::clicked, this, &RegisterPanel::txtSf_Click);
    connect(txtZf, &QPushButton::clicked, this, &RegisterPanel::txtZf_Click);
    connect(txtACf, &QPushButton::clicked, this, &RegisterPanel::txtACf_Click);
    connect(txtPf, &QPushButton::clicked, this, &RegisterPanel::txtPf_Click);
    connect(txtCyf, &QPushButton::clicked, this, &RegisterPanel::txtCyf_Click);
    for (QPushButton* undefined : {txtUndef1, txtUndef2, txtUndef3})
        connect(undefined, &QPushButton::clicked, this, &RegisterPanel::txtUndef_Click);

    setTabOrder(txtA, txtB);
    setTabOrder(txtB, txtC);
    setTabOrder(txtC, txtD);
    setTabOrder(txtD, txtE);
    setTabOrder(txtE, txtH);
    setTabOrder(txtH, txtL);
    setTabOrder(txtL, txtF);
    setTabOrder(txtF, txtPC);
    setTabOrder(txtPC, txtSP);
    setTabOrder(txtSP, txtTstates);
    QWidget* previous = txtTstates;
    for (QPushButton* button : buttons) {
        setTabOrder(previous, button);
        previous = button;
    }
}

QLineEdit* RegisterPanel::AddBox(const char* name, const QString& accessible, const QRect& where) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(accessible);
    box->setGeometry(where);
    box->setFrame(false);
    box->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    box->setTextMargins(0, 1, 0, 0);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QColor(224, 224, 224));
    palette.setColor(QPalette::Text, Qt::black);
    box->setPalette(palette);
    return box;
}

QLabel* RegisterPanel::AddLabel(const QString& text, int x, int y, int width, int height) {
    auto* label = new QLabel(text, this);
    label->setGeometry(x, y, width, height);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton* RegisterPanel::AddFlagButton(const char* name, const QString& accessible, int x) {
    auto* button = new QPushButton(QStringLiteral("0"), this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(accessible);
    button->setGeometry(x, 32, 17, 17);
    return button;
}

void RegisterPanel::DisplayRegs() {
    const MachineState& m = Machine;
    txtA->setText(ToQt(FormatHexByte(m.A)));
    txtF->setText(ToQt(FormatHexByte(m.GetFlags())));
    txtB->setText(ToQt(FormatHexByte(m.B)));
    txtC->setText(ToQt(FormatHexByte(m.C)));
    txtD->setText(ToQt(FormatHexByte(m.D)));
    txtE->setText(ToQt(FormatHexByte(m.E)));
    txtH->setText(ToQt(FormatHexByte(m.H)));
    txtL->setText(ToQt(FormatHexByte(m.L)));
    txtSf->setText(ToQt(FormatBool(m.S)));
    txtZf->setText(ToQt(FormatBool(m.Z)));
    txtACf->setText(ToQt(FormatBool(m.AC)));
    txtPf->setText(ToQt(FormatBool(m.P)));
    txtCyf->setText(ToQt(FormatBool(m.CY)));
    txtPC->setText(ToQt(FormatHexLong(m.PC)));
    txtSP->setText(ToQt(FormatHexLong(m.SP)));
    txtTstates->setText(QString::number(m.TStates));
}

bool RegisterPanel::eventFilter(QObject* watched, QEvent* event) {
    const RegisterBox* box = nullptr;
    for (const RegisterBox& candidate : Registers) {
        if (candidate.Box == watched)
            box = &candidate;
    }
    if (!box)
        return Frame::eventFilter(watched, event);

    if (event->type() == QEvent::KeyPress) {
        // Only typed characters are filtered; editing keys and shortcuts
        // (arrows, Delete, Ctrl+C) keep their usual effect.
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const bool typed = text.size() == 1 && !(key->modifiers() & Qt::ControlModifier) &&
                           (text[0].unicode() >= 32 || text[0].unicode() == 8);
        if (typed && !ValidateInput(text[0].unicode()))
            return true;
    } else if (event->type() == QEvent::FocusOut) {
        TakeRegister(*box);
    }
    return Frame::eventFilter(watched, event);
}

void RegisterPanel::TakeRegister(const RegisterBox& box) {
    const auto value = ReadRegisterText(box.Box->text().toStdString());
    if (value)
        Machine.*box.Register = *value;
    box.Box->setText(ToQt(FormatHexByte(Machine.*box.Register)));
}

void RegisterPanel::ReturnFocus() {
    if (SourceEditor)
        SourceEditor->setFocus(Qt::OtherFocusReason);
}

void RegisterPanel::ToggleFlag(bool MachineState::*flag) {
    ReturnFocus();
    Machine.*flag = !(Machine.*flag);
    DisplayRegs();
}

void RegisterPanel::txtSf_Click() {
    ToggleFlag(&MachineState::S);
}
void RegisterPanel::txtZf_Click() {
    ToggleFlag(&MachineState::Z);
}
void RegisterPanel::txtACf_Click() {
    ToggleFlag(&MachineState::AC);
}
void RegisterPanel::txtPf_Click() {
    ToggleFlag(&MachineState::P);
}
void RegisterPanel::txtCyf_Click() {
    ToggleFlag(&MachineState::CY);
}
void RegisterPanel::txtUndef_Click() {
    ReturnFocus();
}

} // namespace pelmora
