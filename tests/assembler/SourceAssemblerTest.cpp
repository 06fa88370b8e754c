// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/SourceAssembler.h"

#include "assembler/AssemblyFixture.h"
#include "assembler/AssemblyText.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace pelmora {
namespace {

// Feeds short 8085 programs to the assembler and checks the bytes from 8000h, the first error and
// its line, the label table and the address-to-line map. The Assemble helper joins the lines,
// prepares the text and assembles it without the full-set option; tests about raw text, length
// limits or that option call the assembler directly. Machine and State belong to the fixture and
// survive repeated calls within a test, which is how leftovers of an earlier assembly become
// visible. GoogleTest builds a new fixture for each test, so these leftovers do not pass between
// tests.
class AssemblerFixture : public AssemblyFixture {
protected:
    bool Assemble(const Lines& lines) {
        std::string prepared = PrepareSource(EditorText(lines));
        return AssembleSource(prepared, *Machine, *State);
    }
};

// An empty Message selects the success branch, so a failing case must name its text. Line counts
// from 1 and is compared only on failure.
struct LineCase {
    Lines Source;
    Bytes Expected;      // bytes from 8000h on success
    std::string Message; // set: the assembly fails with it
    int Line = 0;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.Source);
}

class AssembleLines : public AssemblerFixture, public ::testing::WithParamInterface<LineCase> {};

TEST_P(AssembleLines, BytesOrFirstError) {
    const LineCase& c = GetParam();
    // A byte pattern that no case produces, to see exactly what was written.
    Machine->Memory.fill(0xEE);
    const bool ok = Assemble(c.Source);
    if (c.Message.empty()) {
        ASSERT_TRUE(ok) << State->AsmErrorMessage;
        Bytes expected = c.Expected;
        // The extra EE must still stand after the expected bytes, which catches an assembler that
        // writes one byte too many; with no expected bytes it checks 8000h itself.
        expected.push_back(0xEE);
        EXPECT_EQ(MemoryAt(0x8000, expected.size()), expected);
    } else {
        ASSERT_FALSE(ok);
        EXPECT_EQ(State->AsmErrorMessage, c.Message);
        EXPECT_EQ(State->AsmErrorLine, c.Line);
    }
}

LineCase Ok(Lines source, Bytes bytes) {
    return {std::move(source), std::move(bytes), "", 0};
}
LineCase Err(Lines source, std::string message, int line = 1) {
    return {std::move(source), {}, std::move(message), line};
}

// Numbers are hexadecimal with or without H, so MVI A,10 stores 10h, and the value counts, not the
// digits: 00000FFH fits a byte, 100 does not. A comment needs a blank before its semicolon, or it
// joins the operand or opcode. Refused numbers give the bare message, while refused registers add
// the token after a dash. Jumps take labels, so JMP 2000 looks for a label named 2000.
INSTANTIATE_TEST_SUITE_P(
    Instructions, AssembleLines,
    ::testing::Values(
        Ok({"MOV A,B"}, {0x78}), Ok({"MOV A , B"}, {0x78}), Ok({"MOV A,  B"}, {0x78}),
        Ok({"\tmov\ta,\tb\t"}, {0x78}), Ok({"MOV M,A", "MOV A,M", "HLT"}, {0x77, 0x7E, 0x76}),
        Ok({"mvi b, 0ah ; load"}, {0x06, 0x0A}), Ok({"MVI A,10"}, {0x3E, 0x10}),
        Ok({"MVI M,FF"}, {0x36, 0xFF}), Ok({"ADI 00000FFH"}, {0xC6, 0xFF}),
        Ok({"LXI H,2000"}, {0x21, 0x00, 0x20}), Ok({"LXI HL,2000H"}, {0x21, 0x00, 0x20}),
        Ok({"LXI H,2000h"}, {0x21, 0x00, 0x20}), Ok({"LXI B,FFFF"}, {0x01, 0xFF, 0xFF}),
        Ok({"LXI SP,FFF0"}, {0x31, 0xF0, 0xFF}), Ok({"PUSH P"}, {0xF5}), Ok({"PUSH PSW"}, {0xF5}),
        Ok({"POP H"}, {0xE1}), Ok({"DAD S"}, {0x39}), Ok({"STAX D", "LDAX B"}, {0x12, 0x0A}),
        Ok({"INR A ;count"}, {0x3C}), Ok({"NOP 5"}, {0x00}), Ok({"CMA B,C"}, {0x2F}),
        Ok({"LDA 2050"}, {0x3A, 0x50, 0x20}),
        Ok({"SHLD 1234", "LHLD 0", "STA FFFF"},
           {0x22, 0x34, 0x12, 0x2A, 0x00, 0x00, 0x32, 0xFF, 0xFF}),
        Ok({"OUT 1", "IN 0FFH", "CPI 5"}, {0xD3, 0x01, 0xDB, 0xFF, 0xFE, 0x05}),
        Ok({"", "  ", "; only a comment", "XCHG"}, {0xEB}), Ok({}, {}),
        Err({"MVI A,100"}, "Bad operand"), Err({"MVI A"}, "Bad operand"),
        Err({"MVI A,"}, "Bad operand"), Err({"MVI A,H"}, "Bad operand"),
        Err({"MVI A,G1"}, "Bad operand"), Err({"LXI H,10000"}, "Bad operand"),
        Err({"LDA VALUE"}, "Bad operand"), Err({"LDA"}, "Bad operand"),
        Err({"MOV A"}, "Bad operand - "), Err({"INR"}, "Bad operand - "),
        Err({"MOV M,M"}, "Bad operand - M"), Err({"STAX H"}, "Bad operand - H"),
        Err({"MOV A,BC"}, "Bad operand - BC"), Err({"MVI X,1"}, "Bad operand - X"),
        Err({"INR A;count"}, "Bad operand - A;COUNT"), Err({"NOP;x"}, "Bad opcode - NOP;X"),
        Err({"RST 1"}, "Bad opcode - RST"), Err({"EI"}, "Bad opcode - EI"),
        Err({"DI"}, "Bad opcode - DI"), Err({"RIM"}, "Bad opcode - RIM"),
        Err({"SIM"}, "Bad opcode - SIM"), Err({"MOV A,B C"}, "Bad opcode - C"),
        Err({"A"}, "Bad opcode - A"), Err({"move a,b"}, "Bad opcode - MOVE"),
        Err({"ABCDEF"}, "Bad opcode - ABCDEF"), Err({",MOV A,B"}, "Bad opcode - ,MOV"),
        Err({"JMP 2000"}, "Bad label - 2000"), Err({"JMP"}, "Bad label - "),
        Err({"NOP", "", "; x", "MOV M,M"}, "Bad operand - M", 4),
        Err({"NOP", "mvi a,1ff"}, "Bad operand", 2),
        Err({"NOP", "rz", "bogus"}, "Bad opcode - BOGUS", 3),
        Err({"JMP NOWHERE", "NOP", "JZ ALSO"}, "Bad label - NOWHERE", 1)));

TEST_F(AssemblerFixture, ForwardAndBackwardLabels) {
    ASSERT_TRUE(
        Assemble({"JMP LOOP", "NOP", "loop:", "HLT", "jnz Loop", "CALL FETCH", "FETCH:", "RET"}))
        << State->AsmErrorMessage;
    // JMP, NOP, HLT, JNZ and CALL take 3, 1, 1, 3 and 3 bytes, so LOOP is 8004h and FETCH 800Bh,
    // stored low byte first.
    EXPECT_EQ(MemoryAt(0x8000, 12),
              (Bytes{0xC3, 0x04, 0x80, 0x00, 0x76, 0xC2, 0x04, 0x80, 0xCD, 0x0B, 0x80, 0xC9}));
    // A name that ends in H stays whole.
    EXPECT_EQ(FindLabel(*State, "FETCH", LabelKind::Definition), 4);
    // Entries are indexed from 0 in source order, with references and definitions in one table:
    // FETCH is defined in the fifth. 100, one past the last possible index, means not found.
    EXPECT_EQ(FindLabel(*State, "FETC", LabelKind::Definition), 100);
    EXPECT_EQ(FindLabel(*State, "LOOP", LabelKind::Reference), 0);
}

TEST_F(AssemblerFixture, FirstOfTwoDefinitionsWinsAndEmptyNameCanBeDefined) {
    // The first TWICE is 8003h and the second 8004h; the jump gets 8003h. JMP without an operand
    // refers to the empty name, which the lone colon defines at 8008h.
    ASSERT_TRUE(Assemble({"JMP TWICE", "TWICE:", "NOP", "TWICE:", "HLT", "JMP", ":"}));
    EXPECT_EQ(MemoryAt(0x8000, 8), (Bytes{0xC3, 0x03, 0x80, 0x00, 0x76, 0xC3, 0x08, 0x80}));
}

TEST_F(AssemblerFixture, LabelTableHoldsOneHundredEntries) {
    Lines source;
    for (int i = 0; i < 41; ++i) {
        // Appended: GCC 12 warns of a false overlap in a literal + string.
        std::string label = std::to_string(i);
        label.insert(label.begin(), 'L');
        source.push_back(label + ":");
    }
    for (int i = 0; i < 59; ++i) {
        source.push_back("JMP L0");
    }
    ASSERT_TRUE(Assemble(source)) << State->AsmErrorMessage;
    EXPECT_EQ(State->LabelCount, 100);

    source.push_back("JMP L0"); // the 101st entry, a reference
    ASSERT_FALSE(Assemble(source));
    EXPECT_EQ(State->AsmErrorMessage, "Bad operand");
    EXPECT_EQ(State->AsmErrorLine, 101);

    // A 101st entry that is a definition blames its own line.
    source.pop_back();
    source.push_back("NOP");
    source.push_back("EXTRA:");
    ASSERT_FALSE(Assemble(source));
    EXPECT_EQ(State->AsmErrorMessage, "Bad operand");
    EXPECT_EQ(State->AsmErrorLine, 102);
}

TEST_F(AssemblerFixture, FullLabelTableBlamesTheLineBeingRead) {
    // After 100 jumps the address before the next entry is an operand byte,
    // whose line map entry is 0 or, as here, a line of an earlier program.
    Lines longer(400, "NOP");
    ASSERT_TRUE(Assemble(longer));
    Lines source(100, "JMP L0");
    source.insert(source.begin(), "L0:");
    source.pop_back();
    source.push_back("NEXT:");
    // One definition and 99 jumps fill the table, and NEXT comes at 8129h. The map entry for 8128h
    // still holds 297 from the NOP program, so taking the line from the map would report 297
    // instead of 101.
    ASSERT_FALSE(Assemble(source));
    EXPECT_EQ(State->AsmErrorMessage, "Bad operand");
    EXPECT_EQ(State->AsmErrorLine, 101);
}

TEST_F(AssemblerFixture, LabelsOfAnEarlierAssemblyAreGone) {
    ASSERT_TRUE(Assemble({"OLD:", "JMP OLD"}));
    ASSERT_FALSE(Assemble({"NOP", "JMP OLD"}));
    EXPECT_EQ(State->AsmErrorMessage, "Bad label - OLD");
    EXPECT_EQ(State->AsmErrorLine, 2);
}

TEST_F(AssemblerFixture, FailureKeepsWrittenBytesAndHalted) {
    // Set beforehand to show both outcomes: a failed assembly leaves the flag alone, a successful
    // one clears it.
    Machine->Halted = true;
    ASSERT_FALSE(Assemble({"MVI A,5", "MOV M,M", "HLT"}));
    // MOV M,M got as far as the first MOV M row before its source was refused.
    EXPECT_EQ(MemoryAt(0x8000, 3), (Bytes{0x3E, 0x05, 0x70}));
    EXPECT_TRUE(Machine->Halted);
    EXPECT_EQ(State->AsmErrorLine, 2);

    // The error stays until the next failure.
    ASSERT_TRUE(Assemble({"HLT"}));
    EXPECT_FALSE(Machine->Halted);
    EXPECT_EQ(State->AsmErrorMessage, "Bad operand - M");
    EXPECT_EQ(State->AsmErrorLine, 2);
}

TEST_F(AssemblerFixture, UnresolvedLabelLeavesTheOperandBytes) {
    Machine->Memory.fill(0xEE);
    ASSERT_FALSE(Assemble({"JMP AWAY", "MVI A,1"}));
    // Labels are resolved after the whole text is read: the MVI behind the unknown jump is
    // written, and the jump's two address bytes keep the fill.
    EXPECT_EQ(MemoryAt(0x8000, 5), (Bytes{0xC3, 0xEE, 0xEE, 0x3E, 0x01}));
}

TEST_F(AssemblerFixture, LineMapIsOverwrittenNeverCleared) {
    Machine->Memory.fill(0xEE);
    ASSERT_TRUE(Assemble({"LXI H,1234", "", "LOOP:", "MOV A,M", "JMP LOOP", "HLT"}));
    EXPECT_EQ(State->LineMap[0x8000], 1);
    EXPECT_EQ(State->LineMap[0x8001], 0);
    EXPECT_EQ(State->LineMap[0x8003], 4);
    EXPECT_EQ(State->LineMap[0x8004], 5);
    EXPECT_EQ(State->LineMap[0x8007], 6);
    EXPECT_EQ(State->LineMap[0x8008], 0);

    ASSERT_TRUE(Assemble({"; shorter", "NOP"}));
    EXPECT_EQ(State->LineMap[0x8000], 2);
    EXPECT_EQ(State->LineMap[0x8003], 4);
    EXPECT_EQ(State->LineMap[0x8007], 6);
    EXPECT_EQ(MemoryAt(0x8000, 8), (Bytes{0x00, 0x34, 0x12, 0x7E, 0xC3, 0x03, 0x80, 0x76}));
}

TEST_F(AssemblerFixture, EmptyTextWritesNothing) {
    Machine->Memory.fill(0xEE);
    Machine->Halted = true;
    std::string empty;
    ASSERT_TRUE(AssembleSource(empty, *Machine, *State));
    EXPECT_FALSE(Machine->Halted);
    EXPECT_EQ(MemoryAt(0x8000, 1), Bytes{0xEE});
}

TEST_F(AssemblerFixture, TextIsUpperCasedInPlace) {
    std::string text = "mvi a,0ffh ; é\n";
    ASSERT_TRUE(AssembleSource(text, *Machine, *State));
    EXPECT_EQ(text, "MVI A,0FFH ; é\n");
}

// Nop lines padded with spaces to an exact editor length.
std::string NopText(std::size_t length) {
    std::string text;
    // The 8 is a five-character line plus the closing NOP. A length of 32765 gives 6552 full
    // lines, the closing NOP and two blanks. A length below 3 would make the append count below
    // wrap around.
    while (text.size() + 8 <= length) {
        text += "NOP\r\n";
    }
    text += "NOP";
    text.append(length - text.size(), ' ');
    return text;
}

TEST_F(AssemblerFixture, PreparedTextMustStayShorterThan32767) {
    std::string fits = PrepareSource(NopText(32765));
    // Preparing adds one character here, so 32765 gives the longest accepted text, and one more
    // blank in the editor text tips it over.
    ASSERT_EQ(fits.size(), 32766u);
    ASSERT_TRUE(AssembleSource(fits, *Machine, *State)) << State->AsmErrorMessage;

    const std::string editor = NopText(32766);
    const auto lastLine = std::count(editor.begin(), editor.end(), '\n') + 1;
    std::string tooLong = PrepareSource(editor);
    ASSERT_FALSE(AssembleSource(tooLong, *Machine, *State));
    EXPECT_EQ(State->AsmErrorMessage, "Bad operand");
    EXPECT_EQ(State->AsmErrorLine, lastLine); // the last NOP

    // An earlier error is the one reported.
    std::string early = "BAD" + tooLong.substr(3);
    ASSERT_FALSE(AssembleSource(early, *Machine, *State));
    EXPECT_EQ(State->AsmErrorMessage, "Bad opcode - BAD");

    // A comment that runs past the limit.
    std::string comment = "MVI A,1\n ;" + std::string(33000, 'x') + "\n";
    ASSERT_FALSE(AssembleSource(comment, *Machine, *State));
    EXPECT_EQ(State->AsmErrorMessage, "Bad operand");
    EXPECT_EQ(State->AsmErrorLine, 2); // the comment's line, not MVI's operand byte
}

TEST_F(AssemblerFixture, UnterminatedLastLineIsNotProcessed) {
    Machine->Memory.fill(0xEE);
    // Text passed straight to AssembleSource must end its last line with a newline: here HLT is
    // dropped while the call still succeeds, with or without a comment behind it.
    std::string text = "NOP\n HLT";
    ASSERT_TRUE(AssembleSource(text, *Machine, *State));
    EXPECT_EQ(MemoryAt(0x8000, 2), (Bytes{0x00, 0xEE}));
    std::string comment = "NOP\n HLT ; no end";
    ASSERT_TRUE(AssembleSource(comment, *Machine, *State));
    EXPECT_EQ(MemoryAt(0x8000, 2), (Bytes{0x00, 0xEE}));
}

} // namespace
} // namespace pelmora

namespace pelmora {
namespace {

// The five mnemonics of the full set: known only when it is on, and the
// default set's rows are found as before.
TEST_F(AssemblerFixture, FullSetMnemonicsOnlyWithTheOption) {
    const Lines source = {"RST 0", "RST 7", "RIM", "SIM", "DI", "EI", "RST 5", "MOV A,B", "RC"};
    std::string prepared = PrepareSource(EditorText(source));
    ASSERT_TRUE(AssembleSource(prepared, *Machine, *State, true)) << State->AsmErrorMessage;
    EXPECT_EQ(MemoryAt(0x8000, 9), (Bytes{0xC7, 0xFF, 0x20, 0x30, 0xF3, 0xFB, 0xEF, 0x78, 0xD8}));

    struct Refused {
        const char* Line;
        const char* Message;
    };
    for (const Refused& r : {Refused{"RST 1", "Bad opcode - RST"}, Refused{"EI", "Bad opcode - EI"},
                             Refused{"RIM", "Bad opcode - RIM"}}) {
        EXPECT_FALSE(Assemble({r.Line})) << r.Line;
        EXPECT_EQ(State->AsmErrorMessage, r.Message);
    }
    for (const char* bad : {"RST 8", "RST", "RST A"}) {
        prepared = PrepareSource(bad);
        EXPECT_FALSE(AssembleSource(prepared, *Machine, *State, true)) << bad;
        // rfind from position 0 tests for a prefix, because a token may follow the message. With
        // the option on, RST is a known opcode, so the operand gets the blame.
        EXPECT_EQ(State->AsmErrorMessage.rfind("Bad operand", 0), 0u) << bad;
    }
}

// AssembleEditorText takes no option argument; it goes by Int.Full of the machine at the time of
// the call, so the same text passes and then fails.
TEST_F(AssemblerFixture, EditorTextFollowsTheMachinesOption) {
    LabelSplit split;
    Machine->Int.Full = true;
    EXPECT_TRUE(AssembleEditorText("EI\r\nRST 1", *Machine, *State, split));
    Machine->Int.Full = false;
    EXPECT_FALSE(AssembleEditorText("EI\r\nRST 1", *Machine, *State, split));
}

} // namespace
} // namespace pelmora
