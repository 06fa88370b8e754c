// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assembler/InstructionTable.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// Where one entry of an instruction line stands; kept by the main window.
struct CodeAssistantState {
    std::int16_t CAPos = 0;           // table position of the mnemonic's first row (column 3)
    std::int16_t CAOperandCount = 0;  // 0, 1 or 2
    std::int16_t CAOperandIndex = 0;  // operand about to be entered, from 1
    std::int16_t CADigitsWanted = 0;  // 2 or 4
    std::int16_t CADigitsEntered = 0; // digits keyed so far
};

// Which of the assistant's frames is shown; Stopped shows the Memory frame.
enum class CAFrame { Stopped, Mnemonics, Digits, Registers };

inline constexpr int CARegisterCount = 13;
// Captions of the register keypad, by index.
inline constexpr std::array<std::string_view, CARegisterCount> CARegisterCaptions = {
    "A", "B", "C", "D", "E", "H", "L", "M", "BC", "DE", "HL", "SP", "PSW"};

inline constexpr std::array<std::string_view, 5> CAGroupCaptions = {
    "Data transfer instructions:", "Arithmetic instructions:", "Logical instructions:",
    "Branch control instructions:", "Machine control instructions:"};

// Placement of the mnemonic buttons and group captions inside frmCA, in twips.
struct CAButtonPlace {
    int Index = 0; // cmdCodes index, 2 to 76
    std::string Caption;
    int Left = 0;
    int Top = 0;
};
struct CALayout {
    std::vector<CAButtonPlace> Buttons;
    std::array<int, 5> CaptionLeft{};
    std::array<int, 5> CaptionTop{};
};
// The rows of buttons: how many to a row, from one left edge to the next,
// and a button's width (its height is the model button's).
struct CAGrid {
    int Columns = 6;
    int Step = 700;
    int Width = 615;
};
// The chip's ten more mnemonics fit the frame's height in rows of seven.
inline constexpr CAGrid CAChipGrid{7, 630, 570};
// Lays the buttons out from the mnemonic group list: rows of the grid's
// columns under the caption of their group.
CALayout LayoutCodeAssistant(std::string_view mnemonicGroupList = MnemonicGroupList,
                             CAGrid grid = {});

// The assistant's entry logic over the instruction table of its set. Pieces of text go
// out through Insert in the order they belong in the editor; AskLabel puts
// a question to the user (title "Label") and returns the answer, empty on Cancel.
class CodeAssistant {
public:
    struct Host {
        std::function<void(std::string_view)> Insert;
        std::function<std::string(const std::string& prompt)> AskLabel;
    };

    explicit CodeAssistant(Host host);

    // Start or stop, as the window's button does; the entry state is kept.
    void Toggle();
    bool Started() const { return Frame != CAFrame::Stopped; }
    CAFrame Shown() const { return Frame; }

    void MnemonicClicked(std::string_view mnemonic);
    void LabelClicked();
    void DigitClicked(int index);
    void RegisterClicked(int index);

    // Moves on to the next operand, or ends the line.
    void CAGetOperand();
    void GetDigits(std::int16_t count);

    bool RegisterEnabled(int index) const { return RegEnabled.at(static_cast<size_t>(index)); }
    // RST takes one digit, 0 to 7, from the keypad; every other entry any of the 16.
    bool DigitEnabled(int index) const;

    // With the whole documented 8085, RST, EI, DI, RIM and SIM are entered
    // too; with the chip, its ten undocumented instructions besides.
    void SetInstructionSet(OpcodeSet set) { Set = set; }
    OpcodeSet InstructionSet() const { return Set; }
    void SetFullInstructionSet(bool on) {
        Set = on ? OpcodeSet::WholeDocumented : OpcodeSet::Classic;
    }
    bool FullInstructionSet() const { return Set != OpcodeSet::Classic; }
    const CodeAssistantState& State() const { return Entry; }

private:
    void Emit(std::string_view piece);
    std::string Ask(const std::string& prompt);
    std::string_view Table() const;
    std::string_view Field(int position, int length) const;
    std::string CurrentMnemonic() const;
    void EnableRegisters();

    Host Out;
    CodeAssistantState Entry;
    CAFrame Frame = CAFrame::Stopped;
    std::array<bool, CARegisterCount> RegEnabled{};
    OpcodeSet Set = OpcodeSet::Classic;
    bool RstDigit = false; // the one digit of RST is wanted
};

} // namespace pelmora
