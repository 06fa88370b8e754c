// SPDX-License-Identifier: GPL-3.0-or-later
#include "aids/CodeAssistantPanel.h"

#include "ui/Controls.h"
#include "ui/Frame.h"
#include "ui/Toolkit.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <set>
#include <vector>

namespace pelmora {

// Builds the three frames of buttons and turns clicks into calls on Logic, which decides what text
// to insert and which frame comes next. A click handler passes the click to Logic and then calls
// ShowState, which copies Logic's state back to the widgets: enabled keys, visible frame and
// keyboard focus. The mnemonic frame starts with just the Label button and a hidden model;
// InitCodeAssistant adds the mnemonic buttons and applies an instruction set chosen before that.
// Buttons for the larger sets are made once, then shown, hidden and placed anew as the set
// changes.
const QString CodeAssistantPanel::StartCaption = QStringLiteral("Start &Code Assistant");
const QString CodeAssistantPanel::StopCaption = QStringLiteral("Stop &Code Assistant");

namespace {

// The families are tried in order; the style hint asks for some other fixed-width font when none
// of them is installed.
QFont ButtonFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                      QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(8.25);
    return font;
}

// The frame belongs to window and starts hidden; ShowState is what brings it up.
QGroupBox* MakeFrame(QWidget* window, const char* name, const QString& caption, QRect geometry) {
    auto* frame = new Frame(caption, window);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setAccessibleName(caption);
    frame->setGeometry(geometry);
    frame->hide();
    return frame;
}

// The assistant's labels and buttons are read by their text.
QLabel* MakeCaption(QWidget* frame, const QString& name, const QString& text, QRect geometry) {
    return MakeLabel(frame, name, text, geometry, text);
}

// Gives object names such as cmdCodes_1 from "cmdCodes" and 1.
QString Indexed(const char* name, int index) {
    return QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(index);
}

} // namespace

// Logic reaches the outside only through these two callbacks. They read InsertText when called,
// not now, so SetInsertText may come after construction; until then the text is dropped. The
// length is passed along with the data because a string_view need not end in a null character.
CodeAssistantPanel::CodeAssistantPanel(QWidget* window, Toolkit& toolkit)
    : QObject(window), Tk(toolkit),
      Logic({[this](std::string_view piece) {
                 if (InsertText)
                     InsertText(
                         QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size())));
             },
             [this](const std::string& prompt) {
                 return Tk.InputBox(QString::fromStdString(prompt), QStringLiteral("Label"))
                     .toStdString();
             }}),
      Window(window) {
    BuildMnemonicFrame();
    BuildDigitFrame();
    BuildRegisterFrame();
}

// Fixes the first two places in Codes: 0 is the model, 1 the Label button. Mnemonic buttons follow
// from 2, and other methods tell by a size above 2 that they exist.
void CodeAssistantPanel::BuildMnemonicFrame() {
    FrameCA = MakeFrame(Window, "frmCA", QStringLiteral("Code Assistant"),
                        TwipsRect(7200, 600, 4575, 7575));
    // All captions start on the same spot; the layout moves each to its group later.
    for (int i = 0; i < static_cast<int>(CAGroupCaptions.size()); ++i) {
        const QString text = QString::fromLatin1(CAGroupCaptions[static_cast<size_t>(i)].data());
        Captions.append(
            MakeCaption(FrameCA, Indexed("lblCaption", i), text, TwipsRect(120, 360, 4200, 255)));
    }
    // The model the mnemonic buttons are copied from; never shown.
    auto* model = MakeButton(FrameCA, Indexed("cmdCodes", 0), QStringLiteral("Backspace"),
                             QStringLiteral("Backspace"), TwipsRect(0, 0, 615, 255));
    model->setFont(ButtonFont());
    model->hide();
    Codes.append(model);
    auto* label = MakeButton(FrameCA, Indexed("cmdCodes", 1), QStringLiteral("Label"),
                             QStringLiteral("Label"), TwipsRect(120, 7200, 615, 255));
    label->setFont(ButtonFont());
    connect(label, &QPushButton::clicked, this, [this] { cmdCodes_Click(1); });
    Codes.append(label);
}

void CodeAssistantPanel::BuildDigitFrame() {
    // As wide as the other frames: a wider one would run past the window's
    // right edge and lose its border.
    FrameCA2 = MakeFrame(Window, "frmCA2", QStringLiteral("Hexadecimal Keypad"),
                         TwipsRect(7200, 600, 4575, 3615));
    // Four keys to a row: digit 6 is in column 2 of row 1, so its left edge is 1200 + 480 * 2 =
    // 2160 twips and its top is 720 + 480 = 1200.
    for (int i = 0; i < 16; ++i) {
        const QString digit = QString::number(i, 16).toUpper();
        // As wide as their spacing: a key 15 twips wider would lie under the
        // next key's left edge.
        auto* button =
            MakeButton(FrameCA2, Indexed("cmdDigits", i), digit, QStringLiteral("Digit ") + digit,
                       TwipsRect(1200 + 480 * (i % 4), 720 + 480 * (i / 4), 480, 480));
        connect(button, &QPushButton::clicked, this, [this, i] { cmdDigits_Click(i); });
        Digits.append(button);
    }
    auto* hint =
        MakeCaption(FrameCA2, QStringLiteral("Label21"),
                    QStringLiteral("Key in a hexadecimal number"), TwipsRect(540, 2880, 3240, 255));
    hint->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

void CodeAssistantPanel::BuildRegisterFrame() {
    FrameCA3 = MakeFrame(Window, "frmCA3", QStringLiteral("Register Keypad"),
                         TwipsRect(7200, 600, 4575, 3615));
    MakeCaption(FrameCA3, QStringLiteral("Label19"), QStringLiteral("8 Bit Registers:"),
                TwipsRect(240, 600, 3000, 255));
    MakeCaption(FrameCA3, QStringLiteral("Label20"), QStringLiteral("16 Bit Registers:"),
                TwipsRect(240, 1920, 3000, 255));
    for (int i = 0; i < CARegisterCount; ++i) {
        const QString caption = QString::fromLatin1(
            CARegisterCaptions[static_cast<size_t>(i)].data(),
            static_cast<qsizetype>(CARegisterCaptions[static_cast<size_t>(i)].size()));
        // The first eight keys form the upper row, 510 twips apart. The rest start the lower row
        // again from the left, 660 apart: key 9 has its left edge at 240 + 660 = 900.
        const QRect place = i < 8 ? TwipsRect(240 + 510 * i, 960, 495, 495)
                                  : TwipsRect(240 + 660 * (i - 8), 2280, 615, 495);
        auto* button = MakeButton(FrameCA3, Indexed("cmdRegs", i), caption, caption, place);
        connect(button, &QPushButton::clicked, this, [this, i] { cmdRegs_Click(i); });
        Regs.append(button);
    }
}

// All three move together because they take turns in the same place; a hidden one must already be
// there when ShowState shows it.
void CodeAssistantPanel::MoveFrames(QPoint topLeft) {
    for (QGroupBox* frame : {FrameCA, FrameCA2, FrameCA3})
        frame->move(topLeft);
}

// A second call returns at once, as the mnemonic buttons are already in Codes.
void CodeAssistantPanel::InitCodeAssistant() {
    if (Codes.size() > 2)
        return;
    const CALayout layout = LayoutCodeAssistant();
    for (size_t i = 0; i < layout.CaptionTop.size(); ++i)
        Captions[static_cast<qsizetype>(i)]->move(TwipsToPixels(layout.CaptionLeft[i]),
                                                  TwipsToPixels(layout.CaptionTop[i]));
    const QPushButton* model = Codes[0];
    for (const CAButtonPlace& place : layout.Buttons) {
        const QString caption = QString::fromStdString(place.Caption);
        auto* button = MakeButton(
            FrameCA, Indexed("cmdCodes", place.Index), caption, caption,
            QRect(QPoint(TwipsToPixels(place.Left), TwipsToPixels(place.Top)), model->size()));
        button->setFont(model->font());
        const int index = place.Index;
        connect(button, &QPushButton::clicked, this, [this, index] { cmdCodes_Click(index); });
        // The layout numbers its buttons from 2 and Codes already holds two, so each lands at the
        // position equal to its index. cmdCodes_Click depends on that match.
        Codes.append(button);
    }
    // Applies a set chosen before the buttons existed, when ShowSetButtons had to return early.
    ShowSetButtons();
}

void CodeAssistantPanel::SetFullInstructionSet(bool on) {
    SetInstructionSet(on ? OpcodeSet::WholeDocumented : OpcodeSet::Classic);
}

void CodeAssistantPanel::SetInstructionSet(OpcodeSet set) {
    // Logic must have the new set first, since ShowSetButtons reads it back from there.
    Logic.SetInstructionSet(set);
    ShowSetButtons();
    ShowState();
}

// The buttons beyond the 75, made on first use: those of the set's group
// list that no button has yet.
void CodeAssistantPanel::MakeButtons(OpcodeSet set, QVector<QPushButton*>& made) {
    const QPushButton* model = Codes[0];
    // Object names go on from the buttons already made: with 75 mnemonics, Codes holds 77, so the
    // next is cmdCodes_77. The number is taken once and counted up, because made may be the very
    // list counted here.
    int index = static_cast<int>(Codes.size() + FullSetCodes.size());
    for (const CAButtonPlace& place : LayoutCodeAssistant(MnemonicGroupListOf(set)).Buttons) {
        const QString caption = QString::fromStdString(place.Caption);
        if (ButtonFor(caption) != nullptr)
            continue;
        auto* button = MakeButton(FrameCA, Indexed("cmdCodes", index++), caption, caption,
                                  QRect(QPoint(), model->size()));
        button->setFont(model->font());
        // These buttons are not in Codes, so cmdCodes_Click could not find them by index. The
        // click carries the button itself and uses its text as the mnemonic.
        connect(button, &QPushButton::clicked, this, [this, button] {
            Logic.MnemonicClicked(button->text().toStdString());
            ShowState();
        });
        made.append(button);
    }
}

// Looks through all three lists for an exact, case-sensitive match. In Codes the search starts at
// 2, so the model and the Label button are never taken for mnemonics. Returns null when no button
// has the caption.
QPushButton* CodeAssistantPanel::ButtonFor(const QString& caption) const {
    for (const QVector<QPushButton*>* list : {&Codes, &FullSetCodes, &ChipCodes})
        for (qsizetype i = list == &Codes ? 2 : 0; i < list->size(); ++i)
            if ((*list)[i]->text() == caption)
                return (*list)[i];
    return nullptr;
}

void CodeAssistantPanel::ShowSetButtons() {
    const OpcodeSet set = Logic.InstructionSet();
    if (Codes.size() <= 2) // made with the others in InitCodeAssistant
        return;
    // The full set's buttons must be made before the chip's, even when going straight from Classic
    // to Chip. Otherwise MakeButtons would put them all in ChipCodes, and a later change to
    // WholeDocumented would hide buttons that set needs.
    if (set != OpcodeSet::Classic && FullSetCodes.isEmpty())
        MakeButtons(OpcodeSet::WholeDocumented, FullSetCodes);
    if (set == OpcodeSet::Chip && ChipCodes.isEmpty())
        MakeButtons(OpcodeSet::Chip, ChipCodes);
    // A child added to a frame already on screen stays hidden until it is shown, so this also
    // brings up buttons just made.
    for (QPushButton* button : FullSetCodes)
        button->setVisible(set != OpcodeSet::Classic);
    for (QPushButton* button : ChipCodes)
        button->setVisible(set == OpcodeSet::Chip);
    PlaceButtons(set);
}

// Every button of the set in its place, and the Tab key's order the same.
void CodeAssistantPanel::PlaceButtons(OpcodeSet set) {
    // The chip's grid has its own column count, step and button width, so a change of set lays out
    // every button again, not just the added ones.
    const CAGrid grid = set == OpcodeSet::Chip ? CAChipGrid : CAGrid{};
    const CALayout layout = LayoutCodeAssistant(MnemonicGroupListOf(set), grid);
    for (size_t i = 0; i < layout.CaptionTop.size(); ++i)
        Captions[static_cast<qsizetype>(i)]->move(TwipsToPixels(layout.CaptionLeft[i]),
                                                  TwipsToPixels(layout.CaptionTop[i]));
    const QRect label = Codes[1]->geometry();
    const QSize size(TwipsToPixels(grid.Width), Codes[0]->height());
    auto placeOf = [&](const CAButtonPlace& place) {
        return QRect(QPoint(TwipsToPixels(place.Left), TwipsToPixels(place.Top)), size);
    };
    // A group's last row may share the Label button's row: the whole row
    // moves one column of six right (the Label button is as wide as those),
    // so that no button lands on the next.
    const int labelShift = TwipsToPixels(std::max(grid.Step, CAGrid{}.Step));
    std::set<int> rowsOnLabel;
    // A first pass finds the rows that touch the Label button, by their top. One overlapping
    // button marks its whole row; moving that button alone would put it on its neighbour.
    for (const CAButtonPlace& place : layout.Buttons)
        if (placeOf(place).intersects(label))
            rowsOnLabel.insert(place.Top);
    QWidget* previous = nullptr;
    for (const CAButtonPlace& place : layout.Buttons) {
        QPushButton* button = ButtonFor(QString::fromStdString(place.Caption));
        // A caption without a button is passed over and previous is kept, so the Tab chain joins
        // the buttons on either side of the gap.
        if (button == nullptr)
            continue;
        QRect where = placeOf(place);
        if (rowsOnLabel.count(place.Top) != 0)
            where.translate(labelShift, 0);
        button->setGeometry(where);
        if (previous != nullptr)
            QWidget::setTabOrder(previous, button);
        previous = button;
    }
    // The Label button stands below the mnemonics; the Tab key takes it last.
    if (previous != nullptr)
        QWidget::setTabOrder(previous, Codes[1]);
}

// The signals go out after ShowState, so a listener finds the frames already changed. The Memory
// frame's visibility is the opposite of the assistant's: starting sends false, stopping sends
// true.
void CodeAssistantPanel::cmdCodeAssistant_Click() {
    Logic.Toggle();
    ShowState();
    Q_EMIT CaptionChanged(Started() ? StopCaption : StartCaption);
    Q_EMIT MemoryFrameVisibleChanged(!Started());
}

void CodeAssistantPanel::cmdCodes_Click(int index) {
    if (index == 1)
        Logic.LabelClicked();
    else if (QPushButton* button = Codes.value(index); button && index >= 2)
        Logic.MnemonicClicked(button->text().toStdString());
    ShowState();
}

void CodeAssistantPanel::cmdDigits_Click(int index) {
    Logic.DigitClicked(index);
    ShowState();
}

void CodeAssistantPanel::cmdRegs_Click(int index) {
    Logic.RegisterClicked(index);
    ShowState();
}

void CodeAssistantPanel::ShowState() {
    // The focus is read before any key is disabled or frame hidden, since Qt moves it away from a
    // widget that can no longer hold it. The later steps use this remembered widget.
    QWidget* focus = QApplication::focusWidget();
    const bool focusInFrames =
        focus && (FrameCA->isAncestorOf(focus) || FrameCA2->isAncestorOf(focus) ||
                  FrameCA3->isAncestorOf(focus));
    // Remembers where to return after a keypad. If the focused widget is not a button this becomes
    // null, and the Label button is used instead.
    if (focusInFrames && FrameCA->isAncestorOf(focus))
        LastMnemonic = qobject_cast<QPushButton*>(focus);

    const CAFrame shown = Logic.Shown();
    // The keys are set before the focus is placed, because the search for a usable register below
    // goes by isEnabled.
    for (int i = 0; i < Regs.size(); ++i)
        Regs[i]->setEnabled(Logic.RegisterEnabled(i));
    for (int i = 0; i < Digits.size(); ++i)
        Digits[i]->setEnabled(Logic.DigitEnabled(i));
    // Shown before the others hide, so the focus never falls out of the
    // assistant on the way.
    QGroupBox* const frames[] = {FrameCA, FrameCA2, FrameCA3};
    const bool visible[] = {shown == CAFrame::Mnemonics, shown == CAFrame::Digits,
                            shown == CAFrame::Registers};
    for (int i = 0; i < 3; ++i) {
        if (visible[i])
            frames[i]->show();
    }
    // With the keys alone the user goes on in the frame that takes over: at
    // its first key, or back at the mnemonic just used.
    const QGroupBox* target = shown == CAFrame::Mnemonics   ? FrameCA
                              : shown == CAFrame::Digits    ? FrameCA2
                              : shown == CAFrame::Registers ? FrameCA3
                                                            : nullptr;
    // The focus moves only if it was in the assistant and its frame is giving way. Typing the
    // second of two digits leaves it on the keypad, a focus elsewhere in the window is not taken,
    // and stopping has no target.
    if (focusInFrames && target && !target->isAncestorOf(focus)) {
        QWidget* next = nullptr;
        if (shown == CAFrame::Mnemonics)
            next = LastMnemonic ? static_cast<QWidget*>(LastMnemonic.data()) : Codes.value(1);
        else if (shown == CAFrame::Digits)
            next = Digits.value(0);
        else if (shown == CAFrame::Registers) {
            // The first register may be disabled for this operand, and a disabled button cannot
            // take the focus, so the first enabled one is chosen.
            const auto usable = std::find_if(Regs.begin(), Regs.end(),
                                             [](QPushButton* b) { return b->isEnabled(); });
            if (usable != Regs.end())
                next = *usable;
        }
        if (next)
            next->setFocus(Qt::OtherFocusReason);
    }
    // Hiding comes last, when the focus already has its new home.
    for (int i = 0; i < 3; ++i) {
        if (!visible[i])
            frames[i]->hide();
    }
}

} // namespace pelmora
