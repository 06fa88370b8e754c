// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/AssemblyText.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace pelmora {
namespace {

// Drives editor text through label splitting, line break conversion and the whole assemble
// command. The table cases give an input, the expected split text and the break positions, and one
// parameterised test checks them in three ways. The later fixture starts each test with a fresh
// machine and assembler state, then checks what success sets and what failure leaves alone. Error
// lines and line map entries count from 1 in the split text, not in the text as typed.
struct SplitCase {
    std::string Input;
    std::string Output;
    std::vector<int> Positions;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.Input);
}

class SplitLabelsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitLabelsTest, PutsEveryLabelOnItsOwnLine) {
    const SplitCase& c = GetParam();
    const LabelSplit split = SplitLabels(c.Input);
    EXPECT_FALSE(split.Refused);
    EXPECT_EQ(split.Text, c.Output);
    EXPECT_EQ(split.InsertPositions, c.Positions);

    // Inserting one after another, as the editor does, gives the same text.
    std::string edited = c.Input;
    for (std::size_t i = 0; i < split.InsertPositions.size(); ++i) {
        // Positions refer to the unedited input, so each break already inserted shifts the next by
        // two. For "A:B: C" the positions are 2 and 5, and the second break goes in at 5 + 2 = 7.
        edited.insert(static_cast<std::size_t>(split.InsertPositions[i]) + 2 * i, "\r\n");
    }
    EXPECT_EQ(edited, c.Output);

    // A second run changes nothing more.
    const LabelSplit again = SplitLabels(split.Text);
    EXPECT_EQ(again.Text, split.Text);
    EXPECT_TRUE(again.InsertPositions.empty());
}

// A break goes after the colon and the spaces behind it, but before a tab, and is left out where a
// CR LF already follows. "X:  " therefore breaks at 4 and "L:\tNOP" at 2, while a lone CR does not
// count as a line break.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitLabelsTest,
    ::testing::Values(SplitCase{"LOOP: MOV A,B", "LOOP: \r\nMOV A,B", {6}},
                      SplitCase{"LOOP:   \r\nMOV A,B", "LOOP:   \r\nMOV A,B", {}},
                      SplitCase{"LOOP:\r\nNOP", "LOOP:\r\nNOP", {}},
                      SplitCase{"; wait: here", "; wait: \r\nhere", {8}},
                      SplitCase{"NOP\r\nEND:", "NOP\r\nEND:\r\n", {9}},
                      SplitCase{"X:  ", "X:  \r\n", {4}}, SplitCase{"L:\tNOP", "L:\r\n\tNOP", {2}},
                      SplitCase{"A:B: C", "A:\r\nB: \r\nC", {2, 5}},
                      SplitCase{"A::", "A:\r\n:\r\n", {2, 3}},
                      SplitCase{"A: :", "A: \r\n:\r\n", {3, 4}}, SplitCase{"A:\r", "A:\r\n\r", {2}},
                      SplitCase{"", "", {}}, SplitCase{"MOV A,B", "MOV A,B", {}}));

TEST(SplitLabels, RefusesLongTextsUnchanged) {
    // The limit applies to the input length: these 32766 colons are accepted although the breaks
    // make the result far longer.
    const std::string longest(32766, ':');
    EXPECT_FALSE(SplitLabels(longest).Refused);
    const std::string tooLong = "L: NOP" + std::string(32761, ' ');
    ASSERT_EQ(tooLong.size(), 32767u);
    const LabelSplit split = SplitLabels(tooLong);
    EXPECT_TRUE(split.Refused);
    EXPECT_EQ(split.Text, tooLong);
    EXPECT_TRUE(split.InsertPositions.empty());
}

TEST(PrepareSource, LineBreaksBecomeLfAndSpace) {
    EXPECT_EQ(PrepareSource(""), "\n");
    EXPECT_EQ(PrepareSource("NOP"), "NOP\n");
    // CR LF and its replacement, LF and a space, are both two characters long, so only the LF
    // added at the end makes the text longer.
    EXPECT_EQ(PrepareSource("A\r\nB\r\n\r\nC"), "A\n B\n \n C\n");
    EXPECT_EQ(PrepareSource("A\r\r\nB\n"), "A\r\n B\n\n");
}

class AssembleEditorTextTest : public ::testing::Test {
protected:
    std::unique_ptr<MachineState> Machine = std::make_unique<MachineState>();
    std::unique_ptr<AssemblerState> State = std::make_unique<AssemblerState>();
    LabelSplit Split;
};

TEST_F(AssembleEditorTextTest, SplitsAssemblesAndReadiesTheMachine) {
    Machine->PC = 0x1234;
    Machine->SP = 0x4321;
    Machine->TStates = 99;
    Machine->A = 0x55;
    ASSERT_TRUE(AssembleEditorText("loop: mov a,b\r\njmp loop", *Machine, *State, Split));
    EXPECT_EQ(Split.Text, "loop: \r\nmov a,b\r\njmp loop");
    EXPECT_EQ(Machine->Memory[0x8000], 0x78);
    EXPECT_EQ(Machine->Memory[0x8001], 0xC3);
    EXPECT_EQ(Machine->Memory[0x8002], 0x00);
    EXPECT_EQ(Machine->Memory[0x8003], 0x80);
    EXPECT_EQ(State->LineMap[0x8000], 2);
    EXPECT_EQ(State->LineMap[0x8001], 3); // the last line had no line break
    EXPECT_EQ(Machine->PC, 0x8000);
    EXPECT_EQ(Machine->SP, 0xFFF0);
    EXPECT_EQ(Machine->TStates, 0);
    EXPECT_EQ(Machine->A, 0x55);
}

TEST_F(AssembleEditorTextTest, ColonInACommentSplitsTheLine) {
    Machine->PC = 0x1234;
    ASSERT_FALSE(AssembleEditorText("NOP ; wait: here", *Machine, *State, Split));
    EXPECT_EQ(Split.Text, "NOP ; wait: \r\nhere");
    EXPECT_EQ(State->AsmErrorMessage, "Bad opcode - HERE");
    EXPECT_EQ(State->AsmErrorLine, 2);
    EXPECT_EQ(Machine->PC, 0x1234);
}

TEST_F(AssembleEditorTextTest, TooLongTextIsRefusedAtTheLineOfItsLimit) {
    std::string text;
    for (int i = 0; i < 10; ++i) {
        text += "NOP\r\n";
    }
    text += std::string(32767 - text.size(), 'x');
    Machine->Memory[0x8000] = 0xEE;
    ASSERT_FALSE(AssembleEditorText(text, *Machine, *State, Split));
    EXPECT_TRUE(Split.Refused);
    EXPECT_EQ(State->AsmErrorMessage, "Bad operand");
    EXPECT_EQ(State->AsmErrorLine, 11);
    // The marker byte survives because a refused text is not assembled at all, not even its valid
    // first lines.
    EXPECT_EQ(Machine->Memory[0x8000], 0xEE);
}

} // namespace
} // namespace pelmora
