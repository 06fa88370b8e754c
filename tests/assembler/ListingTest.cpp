// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/Listing.h"

#include "assembler/AssembledProgram.h"
#include "assembler/AssemblyText.h"
#include "assembler/InstructionTable.h"
#include "processor/OpcodeTable.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace pelmora {
namespace {

struct Assembled {
    std::unique_ptr<MachineState> Machine = std::make_unique<MachineState>();
    std::unique_ptr<AssemblerState> State = std::make_unique<AssemblerState>();

    // The Assemble command's work on an editor text, then the capture.
    AssembledProgram Assemble(const std::string& editorText) {
        LabelSplit split;
        EXPECT_TRUE(AssembleEditorText(editorText, *Machine, *State, split))
            << State->AsmErrorMessage;
        return CaptureProgram(split.Text, *Machine, *State);
    }
};

// Jumps, calls and returns with both costs; a label on the line of an
// instruction is split onto a line of its own.
const std::string Program = "; count down\r\n"
                            "MVI A,03\r\n"
                            "LOOP: DCR A\r\n"
                            "JNZ LOOP\r\n"
                            "CNZ SUB\r\n"
                            "LXI H,9000\r\n"
                            "\r\n"
                            "HLT\r\n"
                            "SUB:  RZ\r\n";

TEST(Listing, ColumnsOfTheAssembledText) {
    Assembled a;
    const AssembledProgram program = a.Assemble(Program);
    EXPECT_EQ(FormatListing(program), "                       ; count down\r\n"
                                      "8000  3E 03     7      MVI A,03\r\n"
                                      "                       LOOP: \r\n"
                                      "8002  3D        4      DCR A\r\n"
                                      "8003  C2 02 80  10/7   JNZ LOOP\r\n"
                                      "8006  C4 0D 80  18/9   CNZ SUB\r\n"
                                      "8009  21 00 90  10     LXI H,9000\r\n"
                                      "\r\n"
                                      "800C  76        5      HLT\r\n"
                                      "                       SUB:  \r\n"
                                      "800D  C8        12/6   RZ\r\n"
                                      "14 bytes, 8000h-800Dh\r\n");
}

TEST(Listing, RowsOfTheFileTheLabelsWereSplitFrom) {
    Assembled a;
    const AssembledProgram program = a.Assemble(Program);
    // The file's rows 3 and 9 each hold two assembled lines.
    const std::vector<int> rowOfLine = {1, 2, 3, 3, 4, 5, 6, 7, 8, 9, 9};
    EXPECT_EQ(FormatListing(program, Program, rowOfLine), "                       ; count down\r\n"
                                                          "8000  3E 03     7      MVI A,03\r\n"
                                                          "8002  3D        4      LOOP: DCR A\r\n"
                                                          "8003  C2 02 80  10/7   JNZ LOOP\r\n"
                                                          "8006  C4 0D 80  18/9   CNZ SUB\r\n"
                                                          "8009  21 00 90  10     LXI H,9000\r\n"
                                                          "\r\n"
                                                          "800C  76        5      HLT\r\n"
                                                          "800D  C8        12/6   SUB:  RZ\r\n"
                                                          "14 bytes, 8000h-800Dh\r\n");

    // A colon in a comment splits off an instruction that shares the row of
    // the one before it: it gets a row of its own, with the text assembled.
    const std::string file = "NOP ;a: MVI B,7";
    const AssembledProgram two = a.Assemble(file);
    const std::vector<int> bothOnRow1 = {1, 1};
    EXPECT_EQ(FormatListing(two, file, bothOnRow1), "8000  00        4      NOP ;a: MVI B,7\r\n"
                                                    "8001  06 07     7      MVI B,7\r\n"
                                                    "3 bytes, 8000h-8002h\r\n");
}

TEST(Listing, BytesAndLinesAreThoseOfThisAssembly) {
    Assembled a;
    // A longer program first leaves its bytes and line entries behind, one
    // inside the LXI below and two after the new end.
    a.Assemble("NOP\r\nNOP\r\nNOP\r\nNOP\r\nNOP");
    const AssembledProgram program = a.Assemble("LXI H,1234\r\n; two\r\n; three");
    // A run changes memory later; the listing keeps what was assembled.
    a.Machine->Memory[0x8000] = 0x3E;
    EXPECT_EQ(FormatListing(program), "8000  21 34 12  10     LXI H,1234\r\n"
                                      "                       ; two\r\n"
                                      "                       ; three\r\n"
                                      "3 bytes, 8000h-8002h\r\n");
    ASSERT_EQ(program.Segments.size(), 1u);
    EXPECT_EQ(program.Segments[0].Bytes, (std::vector<std::uint8_t>{0x21, 0x34, 0x12}));
}

TEST(Listing, ProgramWithoutCode) {
    Assembled a;
    EXPECT_EQ(FormatListing(a.Assemble("")), "0 bytes\r\n");
    const AssembledProgram comments = a.Assemble("; nothing yet\r\n\r\nSTART:\r\n");
    EXPECT_TRUE(comments.Empty());
    EXPECT_EQ(FormatListing(comments), "                       ; nothing yet\r\n"
                                       "\r\n"
                                       "                       START:\r\n"
                                       "0 bytes\r\n");
    EXPECT_EQ(FormatListing(a.Assemble("HLT")), "8000  76        5      HLT\r\n"
                                                "1 byte, 8000h-8000h\r\n");
}

TEST(Listing, OpcodeLengthsAgreeWithTheInstructionTable) {
    // The capture steps through the program by the opcodes' lengths, so they
    // must be the sizes the assembler gives each row's operands.
    for (int row = 0; row < TableRowCount; ++row) {
        const int p = row * TableRowStride + 3;
        int length = 1;
        for (const std::string_view field : {TableRowOperand1(p), TableRowOperand2(p)}) {
            length += field.starts_with("I16") ? 2 : field.starts_with("I8") ? 1 : 0;
        }
        EXPECT_EQ(OpcodeTable[static_cast<std::size_t>(TableRowOpcode(p))].Length, length)
            << TableRowMnemonic(p);
    }
}

} // namespace
} // namespace pelmora
