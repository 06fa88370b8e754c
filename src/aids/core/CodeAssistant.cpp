// SPDX-License-Identifier: GPL-3.0-or-later
#include "aids/core/CodeAssistant.h"

#include "base/Trim.h"

#include <cctype>
#include <utility>

namespace pelmora {

namespace {

// Lays out the mnemonic buttons and runs the step-by-step entry of one instruction, sending text
// out piece by piece through the host's callbacks. A mnemonic click finds its row in the
// instruction table and counts the operands; CAGetOperand then opens the keypad each operand
// needs, asks for a label, or ends the line. Digit and register clicks return to CAGetOperand
// until no operand is left. Frame says which clicks are accepted, and Entry holds the table row
// and the progress through it.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// True for an empty text too, so a field outside the table counts as a missing operand.
bool AllSpaces(std::string_view text) {
    return TrimSpaces(text).empty();
}

} // namespace

// Words are split at spaces and each newline starts a group. With y at 600, the next group's
// caption goes to 1000 and its first row to 1300; within a group a full row is followed by one 380
// lower.
CALayout LayoutCodeAssistant(std::string_view mnemonicGroupList, CAGrid grid) {
    CALayout layout;
    // The first group's caption keeps its place; the others follow their group.
    layout.CaptionLeft[0] = 120;
    layout.CaptionTop[0] = 360;
    int index = 1;
    const int firstLeft = 100;
    const int lastLeft = firstLeft + (grid.Columns - 1) * grid.Step;
    // Starts one step left of the first column, so the first word's step lands on it.
    int x = firstLeft - grid.Step;
    int y = 600;
    int caption = 1;
    bool newGroup = false;
    std::string word;
    auto place = [&] {
        if (word.empty())
            return;
        // Raised before use, so the first button gets 2; the panel keeps 0 and 1 for its own
        // buttons.
        ++index;
        if (newGroup && caption < static_cast<int>(layout.CaptionTop.size())) {
            layout.CaptionLeft[static_cast<size_t>(caption)] = 100;
            layout.CaptionTop[static_cast<size_t>(caption)] = y + 400;
            y += 700;
            x = firstLeft;
            ++caption;
        } else if (x >= lastLeft) {
            x = firstLeft;
            y += 380;
        } else {
            x += grid.Step;
        }
        std::string upper = word;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        layout.Buttons.push_back({index, upper, x, y});
        newGroup = false;
        word.clear();
    };
    for (const char c : mnemonicGroupList) {
        if (c == ' ' || c == '\n') {
            place();
            if (c == '\n')
                newGroup = true;
        } else {
            word += c;
        }
    }
    // Places the last word when the list does not end in a space or newline.
    place();
    return layout;
}

CodeAssistant::CodeAssistant(Host host) : Out(std::move(host)) {}

void CodeAssistant::Emit(std::string_view piece) {
    if (!piece.empty() && Out.Insert)
        Out.Insert(piece);
}

std::string CodeAssistant::Ask(const std::string& prompt) {
    return Out.AskLabel ? Out.AskLabel(prompt) : std::string();
}

// Each table begins with the smaller ones: a position means the same row.
std::string_view CodeAssistant::Table() const {
    return Set == OpcodeSet::Chip              ? ChipInstructionTable()
           : Set == OpcodeSet::WholeDocumented ? FullInstructionTable()
                                               : InstructionTable();
}

// Positions count from 1. One outside the table gives an empty view, and a field running past the
// end is cut short.
std::string_view CodeAssistant::Field(int position, int length) const {
    const std::string_view table = Table();
    if (position < 1 || static_cast<size_t>(position - 1) >= table.size())
        return {};
    return table.substr(static_cast<size_t>(position - 1), static_cast<size_t>(length));
}

std::string CodeAssistant::CurrentMnemonic() const {
    return std::string(TrimSpaces(Field(Entry.CAPos + 1, 5)));
}

// Stopping in the middle of an operand leaves the inserted text; starting again begins at the
// mnemonics.
void CodeAssistant::Toggle() {
    Frame = Started() ? CAFrame::Stopped : CAFrame::Mnemonics;
}

void CodeAssistant::MnemonicClicked(std::string_view mnemonic) {
    if (Frame != CAFrame::Mnemonics)
        return;
    Emit(Lower(mnemonic) + " ");
    Entry.CAPos = static_cast<std::int16_t>(FindTableRow(MnemonicKey(mnemonic), 1, Set));
    Entry.CAOperandCount = 0;
    // A position of 0 means no row was found. The count then stays 0, so CAGetOperand ends the
    // line without reading the table.
    if (Entry.CAPos != 0 && !AllSpaces(Field(Entry.CAPos + 5, 4))) {
        Entry.CAOperandCount = 1;
        if (!AllSpaces(Field(Entry.CAPos + 9, 4)))
            Entry.CAOperandCount = 2;
    }
    Entry.CAOperandIndex = 1;
    CAGetOperand();
}

void CodeAssistant::CAGetOperand() {
    if (Entry.CAOperandCount < Entry.CAOperandIndex) {
        Emit("\r\n");
        return;
    }
    if (Entry.CAOperandIndex == 2)
        Emit(",");
    ++Entry.CAOperandIndex;
    // The index was just raised, so it is 2 for the first operand and 3 for the second: the fields
    // start at CAPos + 6 and CAPos + 10.
    const int field = Entry.CAPos + 6 + 4 * (Entry.CAOperandIndex - 2);
    if (CurrentMnemonic() == "RST") { // its operand is the restart number
        GetDigits(1);
        // Must follow GetDigits, which clears the flag.
        RstDigit = true;
        return;
    }
    if (Field(field, 2) == "I8") {
        GetDigits(2);
        return;
    }
    if (Field(field, 3) == "I16") {
        const std::string_view first = Field(Entry.CAPos + 1, 1);
        // Jumps and calls take a label; the other 16-bit operands are numbers.
        if (first == "J" || first == "C") {
            Emit(Ask("Enter a label for " + CurrentMnemonic() + ":"));
            Emit("\r\n");
            return;
        }
        GetDigits(4);
        return;
    }
    EnableRegisters();
    Frame = CAFrame::Registers;
}

void CodeAssistant::EnableRegisters() {
    RegEnabled.fill(false);
    const std::string mnemonic = CurrentMnemonic();
    // An empty search text would match at every position of the table.
    if (mnemonic.empty())
        return;
    const int offset = 5 + 4 * (Entry.CAOperandIndex - 2);
    // Every occurrence of the mnemonic in the text is one of its rows.
    const std::string_view table = Table();
    // Collects the registers this operand takes in any row. A match at offset 20 is position 21,
    // so its first operand is read from 26, the same place CAGetOperand uses.
    for (size_t at = table.find(mnemonic); at != std::string_view::npos;
         at = table.find(mnemonic, at + 1)) {
        const std::string_view operand = TrimSpaces(Field(static_cast<int>(at) + 1 + offset, 4));
        for (size_t i = 0; i < CARegisterCaptions.size(); ++i)
            if (operand == CARegisterCaptions[i])
                RegEnabled[i] = true;
    }
}

void CodeAssistant::GetDigits(std::int16_t count) {
    Frame = CAFrame::Digits;
    RstDigit = false;
    Entry.CADigitsEntered = 0;
    Entry.CADigitsWanted = count;
}

bool CodeAssistant::DigitEnabled(int index) const {
    return index >= 0 && index < (RstDigit ? 8 : 16);
}

void CodeAssistant::DigitClicked(int index) {
    if (Frame != CAFrame::Digits || !DigitEnabled(index))
        return;
    ++Entry.CADigitsEntered;
    Emit(std::string(1, "0123456789abcdef"[index]));
    if (Entry.CADigitsEntered == Entry.CADigitsWanted) {
        // Set before CAGetOperand, which changes the frame only if another operand needs a keypad.
        // After the fourth digit of a 16-bit number that ends the instruction, the mnemonics stay.
        Frame = CAFrame::Mnemonics;
        CAGetOperand();
    }
}

void CodeAssistant::RegisterClicked(int index) {
    if (Frame != CAFrame::Registers || index < 0 || index >= CARegisterCount ||
        !RegEnabled[static_cast<size_t>(index)])
        return;
    const std::string_view caption = CARegisterCaptions[static_cast<size_t>(index)];
    // Pairs go in by their first register, as the 8085 assembler names them.
    Emit(caption == "PSW" || caption == "SP" ? Lower(caption) : Lower(caption.substr(0, 1)));
    Frame = CAFrame::Mnemonics;
    CAGetOperand();
}

void CodeAssistant::LabelClicked() {
    if (Frame != CAFrame::Mnemonics)
        return;
    const std::string answer = Ask("Enter a label:");
    Emit(answer);
    // The colon is added only if the answer lacks one: "loop" and "loop:" both give "loop:".
    if (answer.empty() || answer.back() != ':')
        Emit(":");
    Emit("\r\n");
}

} // namespace pelmora
