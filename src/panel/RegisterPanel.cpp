#include "panel/RegisterPanel.h"

#include "panel/AnnouncementThrottle.h"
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
    // Each label is its box's buddy, so a screen reader relates the two.
    QLabel* label = AddLabel("lblA", QStringLiteral("A"), 16, 24, 14, 16);
    txtA = AddBox("txtA", QStringLiteral("Register A"), {32, 24, 25, 21});
    label->setBuddy(txtA);
    txtF = AddBox("txtF", QStringLiteral("Flag byte"), {56, 24, 25, 21});
    AddLabel("lblF", QStringLiteral("F"), 88, 24, 14, 16)->setBuddy(txtF);
    label = AddLabel("lblB", QStringLiteral("B"), 16, 40, 14, 16);
    txtB = AddBox("txtB", QStringLiteral("Register B"), {32, 40, 25, 21});
    label->setBuddy(txtB);
    txtC = AddBox("txtC", QStringLiteral("Register C"), {56, 40, 25, 21});
    AddLabel("lblC", QStringLiteral("C"), 88, 40, 14, 16)->setBuddy(txtC);
    label = AddLabel("lblD", QStringLiteral("D"), 16, 56, 14, 16);
    txtD = AddBox("txtD", QStringLiteral("Register D"), {32, 56, 25, 21});
    label->setBuddy(txtD);
    txtE = AddBox("txtE", QStringLiteral("Register E"), {56, 56, 25, 21});
    AddLabel("lblE", QStringLiteral("E"), 88, 56, 14, 16)->setBuddy(txtE);
    label = AddLabel("lblH", QStringLiteral("H"), 16, 72, 14, 16);
    txtH = AddBox("txtH", QStringLiteral("Register H"), {32, 72, 25, 21});
    label->setBuddy(txtH);
    txtL = AddBox("txtL", QStringLiteral("Register L"), {56, 72, 25, 21});
    AddLabel("lblL", QStringLiteral("L"), 88, 72, 14, 16)->setBuddy(txtL);
    label = AddLabel("lblPC", QStringLiteral("PC"), 8, 88, 22, 16);
    txtPC = AddBox("txtPC", QStringLiteral("Program counter"), {32, 88, 49, 19});
    label->setBuddy(txtPC);
    label = AddLabel("lblSP", QStringLiteral("SP"), 8, 104, 22, 16);
    txtSP = AddBox("txtSP", QStringLiteral("Stack pointer"), {32, 104, 49, 19});
    label->setBuddy(txtSP);
    label = AddLabel("lblTstates", QStringLiteral("T-states:"), 136, 80, 56, 13);
    txtTstates = AddBox("txtTstates", QStringLiteral("T-states"), {192, 80, 73, 13});
    label->setBuddy(txtTstates);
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
        const char* LabelName;
        const char* Name;
        const char* Accessible;
    };
    static constexpr Flag Flags[] = {
        {" S", "lblSf", "txtSf", "Flag S"},
        {" Z", "lblZf", "txtZf", "Flag Z"},
        {" -", "lblUndef1", "txtUndef1", "Flag bit 5"},
        {"AC", "lblACf", "txtACf", "Flag AC"},
        {" -", "lblUndef2", "txtUndef2", "Flag bit 3"},
        {" P", "lblPf", "txtPf", "Flag P"},
        {" -", "lblUndef3", "txtUndef3", "Flag bit 1"},
        {"CY", "lblCyf", "txtCyf", "Flag CY"},
    };
    std::array<QPushButton*, 8> buttons{};
    for (int i = 0; i < 8; ++i) {
        const int x = 136 + 16 * i;
        QLabel* flagLabel =
            AddLabel(Flags[i].LabelName, QString::fromLatin1(Flags[i].Label), x, 16, 17, 15);
        flagLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        buttons[i] = AddFlagButton(Flags[i].Name, QString::fromLatin1(Flags[i].Accessible), x);
        // " -" says nothing when read aloud; the bit's button says what it is.
        flagLabel->setAccessibleName(QString::fromLatin1(Flags[i].Accessible));
        flagLabel->setBuddy(buttons[i]);
    }
    txtSf = buttons[0];
    txtZf = buttons[1];
    txtUndef1 = buttons[2];
    txtACf = buttons[3];
    txtUndef2 = buttons[4];
    txtPf = buttons[5];
    txtUndef3 = buttons[6];
    txtCyf = buttons[7];
    AddLabel("lblFlagHint", QStringLiteral("Click buttons to toggle flags"), 136, 56, 168, 15);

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

QLabel* RegisterPanel::AddLabel(const char* name, const QString& text, int x, int y, int width,
                                int height) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(x, y, width, height);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton* RegisterPanel::AddFlagButton(const char* name, const QString& accessible, int x) {
    auto* button = new QPushButton(QStringLiteral("0"), this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(accessible);
    button->setGeometry(x, 32, 17, 17);
    button->setAccessibleDescription(button->text());
    return button;
}

namespace {

// QLineEdit redraws and drops its undo history even for the same text; a
// slow run refreshes the panel after every instruction.
void ShowText(QLineEdit* box, const QString& text) {
    if (box->text() != text)
        box->setText(text);
}

} // namespace

void RegisterPanel::DisplayRegs() {
    const MachineState& m = Machine;
    ShowText(txtA, ToQt(FormatHexByte(m.A)));
    ShowText(txtF, ToQt(FormatHexByte(m.GetFlags())));
    ShowText(txtB, ToQt(FormatHexByte(m.B)));
    ShowText(txtC, ToQt(FormatHexByte(m.C)));
    ShowText(txtD, ToQt(FormatHexByte(m.D)));
    ShowText(txtE, ToQt(FormatHexByte(m.E)));
    ShowText(txtH, ToQt(FormatHexByte(m.H)));
    ShowText(txtL, ToQt(FormatHexByte(m.L)));
    ShowFlag(txtSf, m.S);
    ShowFlag(txtZf, m.Z);
    ShowFlag(txtACf, m.AC);
    ShowFlag(txtPf, m.P);
    ShowFlag(txtCyf, m.CY);
    ShowText(txtPC, ToQt(FormatHexLong(m.PC)));
    ShowText(txtSP, ToQt(FormatHexLong(m.SP)));
    ShowText(txtTstates, QString::number(m.TStates));
}

void RegisterPanel::WatchControls(AnnouncementThrottle& throttle) const {
    for (QLineEdit* box :
         {txtA, txtF, txtB, txtC, txtD, txtE, txtH, txtL, txtPC, txtSP, txtTstates})
        throttle.WatchText(box);
    for (QPushButton* flag : {txtSf, txtZf, txtACf, txtPf, txtCyf})
        throttle.WatchDescription(flag);
}

void RegisterPanel::ShowFlag(QPushButton* button, bool value) {
    // The name stays "Flag S"; the value is read after it. Set only on a
    // change: a slow run refreshes after every instruction, and a new
    // caption repaints and tells assistive technology even when it is the
    // same.
    const QString caption = ToQt(FormatBool(value));
    if (button->text() != caption)
        button->setText(caption);
    if (button->accessibleDescription() != caption)
        button->setAccessibleDescription(caption);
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
        // (arrows, Delete, Ctrl+C) keep their usual effect. X11 gives Delete
        // the text DEL (127), which is no typed character.
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const char16_t code = text.isEmpty() ? 0 : text[0].unicode();
        const bool typed = text.size() == 1 && !(key->modifiers() & Qt::ControlModifier) &&
                           ((code >= 32 && code != 127) || code == 8);
        if (typed && !ValidateInput(code))
            return true;
    } else if (event->type() == QEvent::FocusOut &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // A popup (context menu, a menu opened with the mouse) leaves the
        // focus where it is: the box is left only when another widget takes it.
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
