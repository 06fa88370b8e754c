// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "aids/AidsCommands.h"
#include "aids/core/CodeAssistant.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVector>
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace pelmora {

class Toolkit;

// The Code Assistant's three frames, laid over the right-hand side of the
// main window: mnemonic buttons, hexadecimal keypad and register keypad.
// The window wires insertText to its editor and follows the two signals with
// its cmdCodeAssistant caption and its Memory frame.
class CodeAssistantPanel : public QObject {
    Q_OBJECT
public:
    static const QString StartCaption; // "Start &Code Assistant"
    static const QString StopCaption;  // "Stop &Code Assistant"

    // The frames become children of window (the client area, 792 x 554).
    CodeAssistantPanel(QWidget* window, Toolkit& toolkit);

    void SetInsertText(InsertTextFn insert) { InsertText = std::move(insert); }
    // The frames' common top left corner; it follows the window's layout.
    void MoveFrames(QPoint topLeft);

    // Creates the 75 mnemonic buttons from the model button, once.
    void InitCodeAssistant();
    // With the whole documented 8085: DI, EI, RIM, RST and SIM in the machine
    // control group (made on first use), RST with the keypad's digits 0 to 7.
    void SetFullInstructionSet(bool on);
    // The same for a set; with the chip its ten undocumented mnemonics join
    // their groups, and every group's rows hold seven narrower buttons.
    void SetInstructionSet(OpcodeSet set);

    void cmdCodeAssistant_Click();
    void cmdCodes_Click(int index);
    void cmdDigits_Click(int index);
    void cmdRegs_Click(int index);

    bool Started() const { return Logic.Started(); }
    const CodeAssistantState& State() const { return Logic.State(); }

Q_SIGNALS:
    void CaptionChanged(const QString& caption);
    void MemoryFrameVisibleChanged(bool visible);

private:
    void BuildMnemonicFrame();
    void BuildDigitFrame();
    void BuildRegisterFrame();
    void ShowState();
    void ShowSetButtons();
    void MakeButtons(OpcodeSet set, QVector<QPushButton*>& made);
    void PlaceButtons(OpcodeSet set);
    QPushButton* ButtonFor(const QString& caption) const;

    Toolkit& Tk;
    InsertTextFn InsertText;
    CodeAssistant Logic;
    QWidget* Window;
    QGroupBox* FrameCA = nullptr;
    QGroupBox* FrameCA2 = nullptr;
    QGroupBox* FrameCA3 = nullptr;
    QVector<QPushButton*> Codes;        // index 0 is the model button
    QVector<QPushButton*> FullSetCodes; // the five of the full set, once made
    QVector<QPushButton*> ChipCodes;    // the chip's ten, once made
    QVector<QPushButton*> Digits;
    QVector<QPushButton*> Regs;
    QVector<QLabel*> Captions;
    // The mnemonic button the keys last pressed, where the focus returns.
    QPointer<QPushButton> LastMnemonic;
};

} // namespace pelmora
