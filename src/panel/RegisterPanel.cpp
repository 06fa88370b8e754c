// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/RegisterPanel.h"

#include "control/FlagExplanation.h"
#include "control/StopChanges.h"
#include "panel/core/PanelFormat.h"
#include "processor/MachineState.h"
#include "ui/AnnouncementThrottle.h"
#include "ui/Controls.h"
#include "ui/Theme.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <iterator>
#include <utility>

namespace pelmora {

namespace {

QString ToQt(const std::string& text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Box and label of every value, in the order they are created: top to
// bottom, so that each box covers the lower edge of the one above and the
// pairs read as one block. The first eight are bytes.
struct BoxRow {
    const char* Name;
    const char* Accessible;
    QRect Where;
    const char* LabelName;
    const char* LabelText;
    QRect LabelWhere;
    bool LabelFirst;
    std::uint8_t MachineState::*Register; // typed into; null: only shown
};
// clang-format off
const BoxRow BoxRows[] = {
    {"txtA", "Register A", {32, 24, 25, 21}, "lblA", "A", {16, 24, 14, 16}, true, &MachineState::A},
    {"txtF", "Flag byte", {56, 24, 25, 21}, "lblF", "F", {88, 24, 14, 16}, false, nullptr},
    {"txtB", "Register B", {32, 40, 25, 21}, "lblB", "B", {16, 40, 14, 16}, true, &MachineState::B},
    {"txtC", "Register C", {56, 40, 25, 21}, "lblC", "C", {88, 40, 14, 16}, false, &MachineState::C},
    {"txtD", "Register D", {32, 56, 25, 21}, "lblD", "D", {16, 56, 14, 16}, true, &MachineState::D},
    {"txtE", "Register E", {56, 56, 25, 21}, "lblE", "E", {88, 56, 14, 16}, false, &MachineState::E},
    {"txtH", "Register H", {32, 72, 25, 21}, "lblH", "H", {16, 72, 14, 16}, true, &MachineState::H},
    {"txtL", "Register L", {56, 72, 25, 21}, "lblL", "L", {88, 72, 14, 16}, false, &MachineState::L},
    {"txtPC", "Program counter", {32, 88, 49, 19}, "lblPC", "PC", {8, 88, 22, 16}, true, nullptr},
    {"txtSP", "Stack pointer", {32, 104, 49, 19}, "lblSP", "SP", {8, 104, 22, 16}, true, nullptr},
    {"txtTstates", "T-states", {192, 80, 73, 13}, "lblTstates", "T-states:", {136, 80, 56, 13},
     true, nullptr},
};
// clang-format on
QPalette WithColour(QPalette palette, QPalette::ColorRole role, const QColor& colour) {
    palette.setColor(role, colour);
    return palette;
}

constexpr int BoxF = 1;
constexpr int BoxPC = 8;
constexpr int BoxSP = 9;
constexpr int BoxTstates = 10;

QLineEdit* AddBox(QWidget* frame, const BoxRow& row) {
    auto* box = MakeTextBox(frame, QString::fromLatin1(row.Name),
                            QString::fromLatin1(row.Accessible), row.Where);
    box->setFrame(false);
    box->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    box->setTextMargins(0, 1, 0, 0);
    // PC and SP are shown, never taken from the panel; typing there would
    // only be overwritten by the next refresh.
    box->setReadOnly(row.Register == nullptr);
    return box;
}

QLabel* AddLabel(QWidget* frame, const char* name, const char* text, const QRect& where) {
    QLabel* label = MakeLabel(frame, QString::fromLatin1(name), QString::fromLatin1(text), where);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

RegisterPanel::RegisterPanel(MachineState& machine, QWidget* parent)
    : Frame(QStringLiteral("8085 Registers"), parent), Machine(machine) {
    setObjectName(QStringLiteral("frmRegs"));

    static_assert(std::size(BoxRows) == std::tuple_size_v<decltype(Boxes)>);
    for (std::size_t i = 0; i < Boxes.size(); ++i) {
        const BoxRow& row = BoxRows[i];
        QLabel* label =
            row.LabelFirst ? AddLabel(this, row.LabelName, row.LabelText, row.LabelWhere) : nullptr;
        Boxes[i] = {AddBox(this, row), row.Register};
        if (!label)
            label = AddLabel(this, row.LabelName, row.LabelText, row.LabelWhere);
        // Each label is its box's buddy, so a screen reader relates the two.
        label->setBuddy(Boxes[i].Edit);
        Boxes[i].Edit->installEventFilter(this);
    }
    Boxes[BoxTstates].Edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ApplyScheme(CurrentScheme());

    struct FlagRow {
        const char* Label;
        const char* LabelName;
        const char* Name;
        const char* Accessible;
        bool MachineState::*Flag; // null: a bit without a flag
        void (RegisterPanel::*Click)();
    };
    static const FlagRow FlagRows[FlagCount] = {
        {" S", "lblSf", "txtSf", "Flag S", &MachineState::S, &RegisterPanel::txtSf_Click},
        {" Z", "lblZf", "txtZf", "Flag Z", &MachineState::Z, &RegisterPanel::txtZf_Click},
        {" -", "lblUndef1", "txtUndef1", "Flag bit 5", nullptr, &RegisterPanel::txtUndef_Click},
        {"AC", "lblACf", "txtACf", "Flag AC", &MachineState::AC, &RegisterPanel::txtACf_Click},
        {" -", "lblUndef2", "txtUndef2", "Flag bit 3", nullptr, &RegisterPanel::txtUndef_Click},
        {" P", "lblPf", "txtPf", "Flag P", &MachineState::P, &RegisterPanel::txtPf_Click},
        {" -", "lblUndef3", "txtUndef3", "Flag bit 1", nullptr, &RegisterPanel::txtUndef_Click},
        {"CY", "lblCyf", "txtCyf", "Flag CY", &MachineState::CY, &RegisterPanel::txtCyf_Click},
    };
    for (int i = 0; i < FlagCount; ++i) {
        const FlagRow& row = FlagRows[i];
        const int x = 136 + 16 * i;
        const QString accessible = QString::fromLatin1(row.Accessible);
        QLabel* label = AddLabel(this, row.LabelName, row.Label, {x, 16, 17, 15});
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QPushButton* button = MakeButton(this, QString::fromLatin1(row.Name), QStringLiteral("0"),
                                         accessible, {x, 32, 17, 17});
        button->setAccessibleDescription(button->text());
        // " -" says nothing when read aloud; the bit's button says what it is.
        label->setAccessibleName(accessible);
        label->setBuddy(button);
        connect(button, &QPushButton::clicked, this, row.Click);
        button->installEventFilter(this);
        FlagButtons[static_cast<std::size_t>(i)] = button;
        FlagLabels[static_cast<std::size_t>(i)] = label;
        Flags[static_cast<std::size_t>(i)] = row.Flag;
    }
    AddLabel(this, "lblFlagHint", "Click buttons to toggle flags", {136, 56, 168, 15});

    // The registers that can be typed into, then the values only shown, then the flags.
    QWidget* previous = nullptr;
    const auto chain = [&previous](QWidget* next) {
        if (previous)
            QWidget::setTabOrder(previous, next);
        previous = next;
    };
    for (const Box& box : Boxes) {
        if (box.Register)
            chain(box.Edit);
    }
    for (const Box& box : Boxes) {
        if (!box.Register)
            chain(box.Edit);
    }
    for (QPushButton* button : FlagButtons)
        chain(button);
}

QWidget* RegisterPanel::FirstInTabChain() const {
    return Boxes.front().Edit;
}

QWidget* RegisterPanel::LastInTabChain() const {
    return FlagButtons.back();
}

namespace {

// QLineEdit redraws and drops its undo history even for the same text; a
// slow run refreshes the panel after every instruction.
void ShowText(QLineEdit* box, const QString& text) {
    if (box->text() != text)
        box->setText(text);
}

} // namespace

void RegisterPanel::ApplyScheme(const ColourScheme& scheme) {
    for (const Box& box : Boxes)
        SetFixedColours(*box.Edit, scheme.BoxBackground, scheme.BoxText);
    // Every box has the same colours and every label the desktop's: two
    // palettes each serve them all, made again for a new scheme.
    const QColor changed = ToQColor(scheme.Changed);
    BoxPlain = Boxes[0].Edit->palette();
    BoxMarked = WithColour(BoxPlain, QPalette::Text, changed);
    // Only the text colour is the label's own: the rest follows the desktop.
    LabelMarked = QPalette();
    LabelMarked.setColor(QPalette::WindowText, changed);
    for (std::size_t i = 0; i < BoxShownChanged.size(); ++i) {
        if (i < Boxes.size())
            Boxes[i].Edit->setPalette(BoxShownChanged[i] ? BoxMarked : BoxPlain);
    }
    for (QLabel* label : FlagLabels) {
        if (label && label->testAttribute(Qt::WA_SetPalette))
            label->setPalette(LabelMarked);
    }
}

// Bits 5 and 1 hold the chip's K and V in its model, and no flag in the
// others: their labels, accessible names and buttons follow the model.
void RegisterPanel::ShowModelBits() {
    const bool chip = Machine.Int.Chip;
    if (chip == ShownChipBits)
        return;
    ShownChipBits = chip;
    struct Bit {
        std::size_t Index;
        const char* Label;
        const char* Accessible;
        bool MachineState::*Flag;
    };
    const Bit bits[] = {
        {2, chip ? " K" : " -", chip ? "Flag K" : "Flag bit 5", chip ? &MachineState::K : nullptr},
        {6, chip ? " V" : " -", chip ? "Flag V" : "Flag bit 1", chip ? &MachineState::V : nullptr}};
    for (const Bit& bit : bits) {
        const QString accessible = QString::fromLatin1(bit.Accessible);
        FlagLabels[bit.Index]->setText(QString::fromLatin1(bit.Label));
        FlagLabels[bit.Index]->setAccessibleName(accessible);
        FlagButtons[bit.Index]->setAccessibleName(accessible);
        Flags[bit.Index] = bit.Flag;
        Reasons[bit.Index].clear();
        if (!chip)
            ShowFlag(bit.Index, false, false);
    }
}

void RegisterPanel::DisplayRegs() {
    const MachineState& m = Machine;
    ShowModelBits();
    for (int i = 0; i < ByteBoxes; ++i) {
        const Box& box = Boxes[static_cast<std::size_t>(i)];
        ShowText(box.Edit, ToQt(FormatHexByte(i == BoxF ? m.GetFlags() : m.*box.Register)));
    }
    for (std::size_t i = 0; i < Flags.size(); ++i) {
        if (Flags[i])
            ShowFlag(i, m.*Flags[i], Changes && Changes->Changed(Flags[i]));
        if (Flags[i] && Changes)
            ShowFlagChange(FlagLabels[i], Changes->Changed(Flags[i]));
    }
    ShowText(Boxes[BoxPC].Edit, ToQt(FormatHexLong(m.PC)));
    ShowText(Boxes[BoxSP].Edit, ToQt(FormatHexLong(m.SP)));
    ShowText(Boxes[BoxTstates].Edit, QString::number(m.TStates));
    if (Changes)
        ShowBoxChanges();
}

void RegisterPanel::ShowBoxChanges() {
    // The T-state count changes with every instruction: it is no register.
    for (int i = 0; i < BoxTstates; ++i) {
        const Box& box = Boxes[static_cast<std::size_t>(i)];
        const bool changed = i == BoxF    ? Changes->FlagsChanged()
                             : i == BoxPC ? Changes->Changed(&MachineState::PC)
                             : i == BoxSP ? Changes->Changed(&MachineState::SP)
                                          : Changes->Changed(box.Register);
        bool& shown = BoxShownChanged[static_cast<std::size_t>(i)];
        if (changed == shown)
            continue;
        shown = changed;
        box.Edit->setPalette(changed ? BoxMarked : BoxPlain);
        box.Edit->setAccessibleDescription(changed ? QStringLiteral("changed") : QString());
    }
}

void RegisterPanel::WatchControls(AnnouncementThrottle& throttle) const {
    for (const Box& box : Boxes)
        throttle.WatchText(box.Edit);
    for (std::size_t i = 0; i < Flags.size(); ++i) {
        if (Flags[i])
            throttle.WatchDescription(FlagButtons[i]);
    }
}

void RegisterPanel::SetReasons(const FlagExplanation* explained) {
    for (std::size_t i = 0; i < Flags.size(); ++i) {
        // The buttons run from bit 7 down to bit 0.
        const auto bit = static_cast<std::uint8_t>(0x80 >> i);
        Reasons[i] =
            explained && Flags[i] ? QString::fromStdString(explained->Part(bit)) : QString();
    }
}

void RegisterPanel::ShowFlagChange(QLabel* label, bool changed) {
    // The flag's label turns red, not its button: the style caches its
    // drawing of a button by palette, so a new one at a stop would have
    // the button drawn afresh.
    // Unmarked, it takes the desktop's palette again.
    if (changed == label->testAttribute(Qt::WA_SetPalette))
        return;
    if (changed)
        label->setPalette(LabelMarked);
    else
        label->setPalette(QPalette());
}

void RegisterPanel::ShowFlag(std::size_t i, bool value, bool changed) {
    // The name stays "Flag S"; the value is read after it, then whether it
    // changed, then the reason. Set only on a change: a slow run refreshes
    // after every instruction, and a new caption repaints and tells
    // assistive technology even when it is the same.
    QPushButton* button = FlagButtons[i];
    const QString caption = ToQt(FormatBool(value));
    if (button->text() != caption)
        button->setText(caption);
    QString description = changed ? caption + QStringLiteral(", changed") : caption;
    if (!Reasons[i].isEmpty())
        description += QStringLiteral(", ") + Reasons[i];
    if (button->accessibleDescription() != description)
        button->setAccessibleDescription(description);
    if (button->toolTip() != Reasons[i])
        button->setToolTip(Reasons[i]);
}

bool RegisterPanel::WatchFlagButton(QPushButton* button, QEvent* event) {
    // A click from the keys keeps the focus on the button, so that the next
    // flag is one Tab away; a mouse click sends it to the editor.
    const auto* key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease
                          ? static_cast<QKeyEvent*>(event)
                          : nullptr;
    if (event->type() == QEvent::MouseButtonPress) {
        ToggledByKey = false;
    } else if (key && key->key() == Qt::Key_Space && event->type() == QEvent::KeyRelease &&
               !key->isAutoRepeat()) {
        ToggledByKey = true; // the button clicks on this release
    } else if (key && event->type() == QEvent::KeyPress && key->modifiers() == Qt::NoModifier &&
               (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        ToggledByKey = true;
        button->click();
        ToggledByKey = false;
        return true;
    }
    return false;
}

bool RegisterPanel::eventFilter(QObject* watched, QEvent* event) {
    for (QPushButton* button : FlagButtons) {
        if (button == watched)
            return WatchFlagButton(button, event) || Frame::eventFilter(watched, event);
    }
    // A box entered by a click selects its value, as one entered by Tab
    // does, so that typing replaces it; a drag keeps the part it chose.
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
        if (event->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
            SelectOnRelease = edit;
        else if (event->type() == QEvent::MouseButtonRelease && SelectOnRelease == edit) {
            SelectOnRelease = nullptr;
            if (!edit->hasSelectedText())
                edit->selectAll();
        }
    }
    const Box* box = nullptr;
    for (const Box& candidate : Boxes) {
        if (candidate.Register && candidate.Edit == watched)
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

void RegisterPanel::TakeRegister(const Box& box) {
    const auto value = ReadRegisterText(box.Edit->text().toStdString());
    if (value)
        Machine.*box.Register = *value;
    box.Edit->setText(ToQt(FormatHexByte(Machine.*box.Register)));
}

void RegisterPanel::ReturnFocus() {
    if (SourceEditor)
        SourceEditor->setFocus(Qt::OtherFocusReason);
}

void RegisterPanel::ToggleFlag(bool MachineState::*flag) {
    if (!std::exchange(ToggledByKey, false))
        ReturnFocus();
    Machine.*flag = !(Machine.*flag);
    // The user's value: the last instruction's reason no longer holds.
    for (std::size_t i = 0; i < Flags.size(); ++i) {
        if (Flags[i] == flag)
            Reasons[i].clear();
    }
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
    // K and V turn over in the chip model; bit 3, and bits 5 and 1 in the
    // others, stay 0.
    for (const std::size_t i : {std::size_t{2}, std::size_t{6}}) {
        if (Flags[i] != nullptr && sender() == FlagButtons[i]) {
            ToggleFlag(Flags[i]);
            return;
        }
    }
    if (!std::exchange(ToggledByKey, false))
        ReturnFocus();
}

} // namespace pelmora
