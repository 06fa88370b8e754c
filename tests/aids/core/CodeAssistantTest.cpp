// SPDX-License-Identifier: GPL-3.0-or-later
#include "aids/core/CodeAssistant.h"

#include <deque>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace pelmora {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Drives the assistant as the buttons would and records what it puts out.
struct Assistant {
    // One entry per call of the output callback, so a test can check how a line is cut up as well
    // as its text.
    std::vector<std::string> Pieces;
    std::vector<std::string> Prompts;
    // Used from the front, one per prompt. An empty queue gives an empty string, which is how the
    // tests stand for a cancelled box.
    std::deque<std::string> Answers;
    // Both callbacks hold this, so an Assistant must stay where it was built; a copy would still
    // write to the first object's lists. Declared last, so the lists exist before the logic and
    // outlive it.
    CodeAssistant Logic{{[this](std::string_view piece) { Pieces.emplace_back(piece); },
                         [this](const std::string& prompt) {
                             Prompts.push_back(prompt);
                             std::string answer;
                             if (!Answers.empty()) {
                                 answer = Answers.front();
                                 Answers.pop_front();
                             }
                             return answer;
                         }}};

    // The logic begins stopped; one toggle brings up the mnemonics, where the tests start.
    Assistant() { Logic.Toggle(); }

    std::string Text() const {
        std::string text;
        for (const auto& piece : Pieces)
            text += piece;
        return text;
    }
    // A set, so the order of the keys is lost; Walk below builds its own string where the order
    // counts.
    std::set<std::string> Enabled() const {
        std::set<std::string> names;
        for (int i = 0; i < CARegisterCount; ++i)
            if (Logic.RegisterEnabled(i))
                names.emplace(CARegisterCaptions[static_cast<size_t>(i)]);
        return names;
    }
    // Turns a caption into the index that RegisterClicked takes, or -1 for a caption that is not
    // on the keypad.
    int Reg(std::string_view caption) const {
        for (int i = 0; i < CARegisterCount; ++i)
            if (CARegisterCaptions[static_cast<size_t>(i)] == caption)
                return i;
        return -1;
    }
    // Takes lowercase hex only: '3' gives 3 and 'f' gives 'f' - 'a' + 10 = 15, while an uppercase
    // letter would come out negative.
    void Digits(std::string_view hex) {
        for (const char c : hex)
            Logic.DigitClicked(c <= '9' ? c - '0' : c - 'a' + 10);
    }
};

const std::set<std::string> Regs8 = {"A", "B", "C", "D", "E", "H", "L", "M"};

TEST(CodeAssistant, InstructionWithoutOperandsKeepsItsSpace) {
    Assistant ca;
    ca.Logic.MnemonicClicked("RET");
    // The space is part of the mnemonic's own piece, written before any operand is looked at, so
    // it stays even when none follows.
    EXPECT_THAT(ca.Pieces, ElementsAre("ret ", "\r\n"));
    EXPECT_EQ(ca.Logic.Shown(), CAFrame::Mnemonics);
    EXPECT_EQ(ca.Logic.State().CAOperandCount, 0);
}

// The five of the full set: RST takes one digit, 0 to 7; the others none.
// Without the option they have no row and take nothing.
TEST(CodeAssistant, FullSetRstTakesARestartDigitTheOthersNothing) {
    Assistant ca;
    // Has to come before the click, since the set decides whether RST is given an operand at all.
    ca.Logic.SetFullInstructionSet(true);
    ca.Logic.MnemonicClicked("RST");
    EXPECT_EQ(ca.Logic.Shown(), CAFrame::Digits);
    EXPECT_TRUE(ca.Logic.DigitEnabled(7));
    EXPECT_FALSE(ca.Logic.DigitEnabled(8));
    // Digit 9 is beyond RST's range; it neither writes text nor counts as the one digit wanted, so
    // the keypad stays up.
    ca.Logic.DigitClicked(9); // refused
    EXPECT_EQ(ca.Logic.Shown(), CAFrame::Digits);
    ca.Digits("5");
    EXPECT_EQ(ca.Logic.Shown(), CAFrame::Mnemonics);
    for (const char* m : {"EI", "DI", "RIM", "SIM"})
        ca.Logic.MnemonicClicked(m);
    ca.Logic.MnemonicClicked("MVI"); // the digits are all back after RST
    ca.Logic.RegisterClicked(ca.Reg("B"));
    EXPECT_TRUE(ca.Logic.DigitEnabled(15));
    ca.Digits("fe");
    EXPECT_EQ(ca.Text(), "rst 5\r\nei \r\ndi \r\nrim \r\nsim \r\nmvi b,fe\r\n");

    Assistant plain;
    plain.Logic.MnemonicClicked("RST");
    // Position 0 means that no row was found for the mnemonic. Its text still goes out, followed
    // at once by the line end.
    EXPECT_EQ(plain.Logic.State().CAPos, 0);
    EXPECT_EQ(plain.Text(), "rst \r\n") << "no row: no operand asked for";
}

// The chip's ten take their operands as the documented ones do: LDHI and
// LDSI a byte, JNK and JK a label (so do JNX5 and JX5), the rest nothing.
TEST(CodeAssistant, ChipInstructionsTakeTheirOperands) {
    Assistant ca;
    ca.Logic.SetInstructionSet(OpcodeSet::Chip);
    // The two labels are for JNK and JX5, the only ones here that ask; the instructions before
    // them leave the queue alone.
    ca.Answers = {"NEXT", "BACK"};
    ca.Logic.MnemonicClicked("LDHI");
    EXPECT_EQ(ca.Logic.Shown(), CAFrame::Digits);
    ca.Digits("0a");
    ca.Logic.MnemonicClicked("LDSI");
    ca.Digits("ff");
    // No frame needs handling between these clicks: the first six take no operand, and the labels
    // are answered inside the click itself.
    for (const char* m : {"DSUB", "ARHL", "RDEL", "RSTV", "SHLX", "LHLX", "JNK", "JX5"})
        ca.Logic.MnemonicClicked(m);
    EXPECT_EQ(ca.Text(), "ldhi 0a\r\nldsi ff\r\ndsub \r\narhl \r\nrdel \r\nrstv \r\n"
                         "shlx \r\nlhlx \r\njnk NEXT\r\njx5 BACK\r\n");

    Assistant full;
    full.Logic.SetFullInstructionSet(true);
    full.Logic.MnemonicClicked("LDHI");
    EXPECT_EQ(full.Logic.State().CAPos, 0) << "no row below the chip";
    EXPECT_EQ(full.Logic.Shown(), CAFrame::Mnemonics);
}

// Follows one instruction through all three frames. The register completes the first operand, the
// comma goes out as a piece of its own, and the second digit reaches CADigitsWanted, which ends
// the line and returns to the mnemonics.
TEST(CodeAssistant, MviTakesARegisterThenTwoDigits) {
    Assistant ca;
    ca.Logic.MnemonicClicked("MVI");
    EXPECT_EQ(ca.Logic.Shown(), CAFrame::Registers);
    EXPECT_EQ(ca.Enabled(), Regs8);
    ca.Logic.RegisterClicked(ca.Reg("A"));
    EXPECT_EQ(ca.Logic.Shown(), CAFrame::Digits);
    EXPECT_EQ(ca.Logic.State().CADigitsWanted, 2);
    ca.Digits("3");
    EXPECT_EQ(ca.Logic.Shown(), CAFrame::Digits);
    ca.Digits("f");
    EXPECT_EQ(ca.Logic.Shown(), CAFrame::Mnemonics);
    EXPECT_THAT(ca.Pieces, ElementsAre("mvi ", "a", ",", "3", "f", "\r\n"));
    // Two operands leave the index at 3, one past the second, and ending the line does not reset
    // it.
    EXPECT_EQ(ca.Logic.State().CAOperandIndex, 3);
}

TEST(CodeAssistant, MovOffersTheEightRegistersForBothOperands) {
    Assistant ca;
    ca.Logic.MnemonicClicked("MOV");
    EXPECT_EQ(ca.Enabled(), Regs8);
    ca.Logic.RegisterClicked(ca.Reg("B"));
    EXPECT_EQ(ca.Logic.Shown(), CAFrame::Registers);
    // The second operand offers the same eight keys whatever the first was.
    EXPECT_EQ(ca.Enabled(), Regs8);
    ca.Logic.RegisterClicked(ca.Reg("C"));
    EXPECT_EQ(ca.Text(), "mov b,c\r\n");
    EXPECT_EQ(ca.Logic.Shown(), CAFrame::Mnemonics);
}

TEST(CodeAssistant, PairsGoInByTheirFirstRegister) {
    Assistant lxi;
    lxi.Logic.MnemonicClicked("LXI");
    EXPECT_EQ(lxi.Enabled(), (std::set<std::string>{"BC", "DE", "HL", "SP"}));
    // HL is written as its first letter, "h", while PSW and SP, further down, are written whole.
    lxi.Logic.RegisterClicked(lxi.Reg("HL"));
    // LXI takes a 16-bit value, hence four digits where MVI takes two.
    EXPECT_EQ(lxi.Logic.State().CADigitsWanted, 4);
    lxi.Digits("2050");
    EXPECT_EQ(lxi.Text(), "lxi h,2050\r\n");

    Assistant push;
    push.Logic.MnemonicClicked("PUSH");
    // PUSH has PSW where LXI has SP, so the enabled keys depend on the instruction and not just on
    // its taking a pair.
    EXPECT_EQ(push.Enabled(), (std::set<std::string>{"BC", "DE", "HL", "PSW"}));
    push.Logic.RegisterClicked(push.Reg("PSW"));
    EXPECT_EQ(push.Text(), "push psw\r\n");

    Assistant dad;
    dad.Logic.MnemonicClicked("DAD");
    dad.Logic.RegisterClicked(dad.Reg("SP"));
    EXPECT_EQ(dad.Text(), "dad sp\r\n");
}

TEST(CodeAssistant, DisabledRegisterKeysDoNothing) {
    Assistant ca;
    ca.Logic.MnemonicClicked("PUSH");
    // SP is on the keypad but not enabled for PUSH. The click writes nothing, and the instruction
    // goes on waiting for a register.
    ca.Logic.RegisterClicked(ca.Reg("SP"));
    EXPECT_EQ(ca.Text(), "push ");
    EXPECT_EQ(ca.Logic.Shown(), CAFrame::Registers);
}

TEST(CodeAssistant, JumpsAndCallsAskForALabel) {
    Assistant ca;
    // The mixed case shows that a label is inserted as typed, while the mnemonic before it is put
    // in lower case.
    ca.Answers = {"loop", "Fetch"};
    ca.Logic.MnemonicClicked("JMP");
    ca.Logic.MnemonicClicked("CALL");
    EXPECT_THAT(ca.Prompts, ElementsAre("Enter a label for JMP:", "Enter a label for CALL:"));
    EXPECT_EQ(ca.Text(), "jmp loop\r\ncall Fetch\r\n");
    EXPECT_EQ(ca.Logic.Shown(), CAFrame::Mnemonics);
    // A cancelled box leaves the operand empty, the line still ends.
    ca.Logic.MnemonicClicked("JNZ");
    EXPECT_EQ(ca.Text(), "jmp loop\r\ncall Fetch\r\njnz \r\n");
}

TEST(CodeAssistant, LabelButtonEndsTheNameWithOneColon) {
    Assistant ca;
    // Runs one instruction first, so that there is a finished state for the Label button to leave
    // alone.
    ca.Logic.MnemonicClicked("RET");
    // A copy, not a reference, so the values from before the labels are still there to compare
    // with at the end.
    const CodeAssistantState before = ca.Logic.State();
    ca.Pieces.clear();
    // The second answer brings its own colon and gets no other. The third click finds the queue
    // empty and still inserts a colon and a line end.
    ca.Answers = {"LOOP", "LOOP:"};
    ca.Logic.LabelClicked();
    ca.Logic.LabelClicked();
    ca.Logic.LabelClicked(); // cancelled
    EXPECT_THAT(ca.Prompts, ElementsAre("Enter a label:", "Enter a label:", "Enter a label:"));
    EXPECT_EQ(ca.Text(), "LOOP:\r\nLOOP:\r\n:\r\n");
    EXPECT_EQ(ca.Logic.State().CAPos, before.CAPos);
    EXPECT_EQ(ca.Logic.State().CAOperandIndex, before.CAOperandIndex);
}

TEST(CodeAssistant, StopInTheMiddleOfANumber) {
    Assistant ca;
    ca.Logic.MnemonicClicked("MVI");
    ca.Logic.RegisterClicked(ca.Reg("A"));
    ca.Digits("3");
    ca.Logic.Toggle();
    EXPECT_FALSE(ca.Logic.Started());
    EXPECT_EQ(ca.Logic.Shown(), CAFrame::Stopped);
    ca.Digits("f"); // no keypad while stopped
    EXPECT_EQ(ca.Text(), "mvi a,3");
    // Still 1: the "f" typed while stopped was neither written nor counted.
    EXPECT_EQ(ca.Logic.State().CADigitsEntered, 1);

    ca.Logic.Toggle();
    // The new start drops the half-entered MVI and shows the mnemonics. No line end was written
    // for it, so "nop" follows the "3" directly.
    EXPECT_EQ(ca.Logic.Shown(), CAFrame::Mnemonics);
    ca.Logic.MnemonicClicked("NOP");
    EXPECT_EQ(ca.Text(), "mvi a,3nop \r\n");
}

// What each mnemonic asks for, operand by operand: the enabled register
// keys, "2 digits", "4 digits" or "label".
std::vector<std::string> Walk(const std::string& mnemonic) {
    // A fresh assistant per mnemonic, so no state or text carries over from the one before.
    Assistant ca;
    ca.Answers = {"x"};
    std::vector<std::string> steps;
    ca.Logic.MnemonicClicked(mnemonic);
    // The first piece must be the mnemonic in lower case with its space: "MVI" gives "mvi ".
    EXPECT_EQ(ca.Pieces.front(), [&] {
        std::string lower = mnemonic;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return lower + " ";
    }());
    // A label is asked for and answered within MnemonicClicked, so no frame shows it afterwards;
    // the recorded prompt is the only trace.
    if (!ca.Prompts.empty())
        steps.emplace_back("label");
    // One pass per keypad operand. The table needs two at most, as for MOV, so the guard of three
    // only stops a walk that would not return to the mnemonics.
    for (int guard = 0; ca.Logic.Shown() != CAFrame::Mnemonics && guard < 3; ++guard) {
        if (ca.Logic.Shown() == CAFrame::Digits) {
            steps.push_back(std::to_string(ca.Logic.State().CADigitsWanted) + " digits");
            for (int i = 0; i < ca.Logic.State().CADigitsWanted; ++i)
                ca.Logic.DigitClicked(0);
        } else {
            std::string names;
            int first = -1;
            for (int i = 0; i < CARegisterCount; ++i)
                if (ca.Logic.RegisterEnabled(i)) {
                    if (!names.empty())
                        names += ' ';
                    names += CARegisterCaptions[static_cast<size_t>(i)];
                    // Remembers the lowest enabled key, which is pressed below to move on to the
                    // next operand. For LXI the step reads "BC DE HL SP" and BC is pressed.
                    if (first < 0)
                        first = i;
                }
            steps.push_back(names);
            ca.Logic.RegisterClicked(first);
        }
    }
    EXPECT_EQ(ca.Pieces.back(), "\r\n") << mnemonic;
    return steps;
}

TEST(CodeAssistant, EveryMnemonicOffersWhatTheTableHolds) {
    const std::string regs = "A B C D E H L M";
    std::map<std::string, std::vector<std::string>> expected;
    // Gives every name in the list the same steps. A name listed twice would overwrite its first
    // entry and leave the map short of the 75 asserted below.
    auto put = [&](std::initializer_list<const char*> names,
                   const std::vector<std::string>& steps) {
        for (const char* name : names)
            expected[name] = steps;
    };
    put({"MOV"}, {regs, regs});
    put({"MVI"}, {regs, "2 digits"});
    put({"LXI"}, {"BC DE HL SP", "4 digits"});
    put({"LDAX", "STAX"}, {"BC DE"});
    put({"PUSH", "POP"}, {"BC DE HL PSW"});
    put({"DAD", "INX", "DCX"}, {"BC DE HL SP"});
    put({"INR", "DCR", "ADD", "ADC", "SUB", "SBB", "ANA", "XRA", "ORA", "CMP"}, {regs});
    put({"ACI", "ADI", "SUI", "SBI", "ANI", "XRI", "ORI", "CPI", "IN", "OUT"}, {"2 digits"});
    put({"LDA", "STA", "LHLD", "SHLD"}, {"4 digits"});
    put({"CALL", "CC", "CM", "CNC", "CNZ", "CP", "CPE", "CPO", "CZ", "JC", "JM", "JMP", "JNC",
         "JNZ", "JP", "JPE", "JPO", "JZ"},
        {"label"});
    // No steps at all: the click alone writes the mnemonic and ends the line.
    put({"SPHL", "XCHG", "XTHL", "DAA", "RAL", "RAR", "RLC", "RRC", "CMA",  "CMC", "STC", "RC",
         "RET",  "RM",   "RNC",  "RNZ", "RP",  "RPE", "RPO", "RZ",  "PCHL", "HLT", "NOP"},
        {});
    ASSERT_EQ(expected.size(), 75u);

    const CALayout layout = LayoutCodeAssistant();
    ASSERT_EQ(layout.Buttons.size(), 75u);
    for (const CAButtonPlace& button : layout.Buttons) {
        // Comes before the lookup because operator[] would add a missing caption with no steps,
        // and an unknown instruction without operands would then pass.
        ASSERT_TRUE(expected.count(button.Caption)) << button.Caption;
        EXPECT_EQ(Walk(button.Caption), expected[button.Caption]) << button.Caption;
    }
}

TEST(CodeAssistantLayout, RowsOfSixUnderTheirGroupCaptions) {
    const CALayout layout = LayoutCodeAssistant();
    ASSERT_EQ(layout.Buttons.size(), 75u);
    // Button indices start at 2, so the entry at position i has index i + 2; the helper below
    // takes the 2 off again.
    for (size_t i = 0; i < layout.Buttons.size(); ++i)
        EXPECT_EQ(layout.Buttons[i].Index, static_cast<int>(i) + 2);

    auto at = [&](int index) { return layout.Buttons[static_cast<size_t>(index - 2)]; };
    EXPECT_EQ(at(2).Caption, "LDA");
    EXPECT_EQ(at(2).Left, 100);
    EXPECT_EQ(at(2).Top, 600);
    std::vector<int> lefts;
    // Seven buttons show the wrap: six columns 700 apart, then the seventh back at 100 and one row
    // of 380 lower, at 600 + 380 = 980.
    for (int i = 2; i <= 8; ++i)
        lefts.push_back(at(i).Left);
    EXPECT_THAT(lefts, ElementsAre(100, 800, 1500, 2200, 2900, 3600, 100));
    EXPECT_EQ(at(8).Top, 980);

    // Group boundaries: the last of one group and the first of the next.
    struct Boundary {
        int Index;
        const char* Caption;
        int Left, Top;
    };
    // XTHL is entry 13 of its group counted from 0: row 2, column 1, so left 100 + 700 = 800 and
    // top 600 + 2 * 380 = 1360. A new group starts in the first column, 700 below the last row of
    // the one before, so ACI is at 1360 + 700 = 2060.
    for (const Boundary& b : {Boundary{15, "XTHL", 800, 1360}, Boundary{16, "ACI", 100, 2060},
                              Boundary{33, "SUI", 3600, 2820}, Boundary{34, "ANA", 100, 3520},
                              Boundary{44, "XRI", 2900, 3900}, Boundary{45, "CALL", 100, 4600},
                              Boundary{72, "PCHL", 2200, 6120}, Boundary{73, "HLT", 100, 6820},
                              Boundary{76, "OUT", 2200, 6820}}) {
        EXPECT_EQ(at(b.Index).Caption, b.Caption);
        EXPECT_EQ(at(b.Index).Left, b.Left) << b.Caption;
        EXPECT_EQ(at(b.Index).Top, b.Top) << b.Caption;
    }
    EXPECT_THAT(layout.CaptionLeft, ElementsAre(120, 100, 100, 100, 100));
    // From the second group on, a caption is 300 above its first row, as in 2060 - 300 = 1760; the
    // first is only 240 above, at 600 - 240 = 360.
    EXPECT_THAT(layout.CaptionTop, ElementsAre(360, 1760, 3220, 4300, 6520));
}

} // namespace
} // namespace pelmora
