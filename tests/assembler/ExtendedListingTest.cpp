// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/AssembledProgram.h"
#include "assembler/AssemblyText.h"
#include "assembler/Listing.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace pelmora {
namespace {

// Assembles whole programs and checks what CaptureProgram makes of them: segments and instructions
// in address order, the entry, and the listing formatted from these. The Assembled helper runs the
// two steps in their order, first the assembly into its own machine and state, then the capture
// that reads from both. One test feeds the listing's source column back through a second helper,
// so the rows have to remain a program that gives the same bytes.
constexpr AssemblyOptions Extended{AssemblySyntax::Extended, 16};

struct Assembled {
    std::unique_ptr<MachineState> Machine = std::make_unique<MachineState>();
    std::unique_ptr<AssemblerState> State = std::make_unique<AssemblerState>();

    AssembledProgram Assemble(const std::string& editorText) {
        LabelSplit split;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(AssembleEditorText(editorText, *Machine, *State, split, Extended))
            << State->AsmErrorMessage;
        // Captured with the split text, since that is the text the assembler's line numbers refer
        // to.
        return CaptureProgram(split.Text, *Machine, *State);
    }
};

// Two segments written out of address order, constants first, a note.
const std::string Program = "; table lookup\r\n"
                            "COUNT EQU 3\r\n"
                            "        LXI H,TABLE\r\n"
                            "        MVI B,COUNT\r\n"
                            "        HLT\r\n"
                            "        ORG 2000H\r\n"
                            "TABLE:  DB 1,2,3,'AB'\r\n"
                            "        DS 2\r\n"
                            "        DW TABLE\r\n"
                            "        CPU \"8085.TBL\"\r\n"
                            "        END\r\n";

TEST(ExtendedListing, SegmentsInAddressOrderWithTheirOrigins) {
    Assembled a;
    const AssembledProgram program = a.Assemble(Program);
    // The segment at 2000h is listed first although it was written last, and the row ORG 8000H,
    // absent from the source, is added so that the code after it keeps its address. DB gives five
    // bytes and a row holds three, so 41 42 goes on a second row at 2003h. DS moves the address by
    // two without adding bytes: 5 + 2 + 6 = 13.
    EXPECT_EQ(FormatListing(program),
              "                       ; table lookup\r\n"
              "                       COUNT EQU 3\r\n"
              "2000                           ORG 2000H\r\n"
              "2000  01 02 03         TABLE:  DB 1,2,3,'AB'\r\n"
              "2003  41 42\r\n"
              "2005                           DS 2\r\n"
              "2007  00 20                    DW TABLE\r\n"
              "                               CPU \"8085.TBL\"\r\n"
              "                       ; CPU is another assembler's directive: ignored\r\n"
              "                               ORG 8000H\r\n"
              "8000  21 00 20  10             LXI H,TABLE\r\n"
              "8003  06 03     7              MVI B,COUNT\r\n"
              "8005  76        5              HLT\r\n"
              "                               END\r\n"
              "13 bytes, 2000h-2004h, 2007h-2008h, 8000h-8005h; start 2000h\r\n");
}

TEST(ExtendedListing, TheSourceColumnAssemblesToTheSameBytes) {
    Assembled first;
    const AssembledProgram program = first.Assemble(Program);
    const std::string listing = FormatListing(program);
    // The source column of every row but the total.
    std::string source;
    std::size_t start = 0;
    // The step moves start past the CR LF first and searches from there, so the order of its two
    // parts matters.
    for (std::size_t brk = listing.find("\r\n"); brk != std::string::npos;
         start = brk + 2, brk = listing.find("\r\n", start)) {
        const std::string row = listing.substr(start, brk - start);
        if (listing.find("\r\n", brk + 2) == std::string::npos) {
            break; // the total
        }
        // Address, bytes and T-states fill the first 23 columns. A row such as "2003  41 42" is
        // shorter and becomes an empty line; substr past its end would throw.
        source += (row.size() > 23 ? row.substr(23) : std::string()) + "\r\n";
    }
    Assembled second;
    const AssembledProgram again = second.Assemble(source);
    // The loop indexes both lists with one counter, so their sizes must agree first.
    ASSERT_EQ(again.Segments.size(), program.Segments.size());
    for (std::size_t i = 0; i < program.Segments.size(); ++i) {
        EXPECT_EQ(again.Segments[i].Origin, program.Segments[i].Origin);
        EXPECT_EQ(again.Segments[i].Bytes, program.Segments[i].Bytes);
    }
    // The entry remains 2000h because the added ORG 8000H stands below the program's own ORG.
    EXPECT_EQ(again.Entry, program.Entry);
}

TEST(ExtendedListing, InstructionsByAddressForTheDebugger) {
    Assembled a;
    const AssembledProgram program =
        a.Assemble("ORG 9000H\r\nHLT\r\nORG 2000H\r\nNOP\r\nJMP 9000H");
    ASSERT_EQ(program.Instructions.size(), 3u);
    EXPECT_EQ(program.Instructions[0].Address, 0x2000);
    EXPECT_EQ(program.Instructions[0].Line, 4);
    EXPECT_EQ(program.Instructions[1].Length, 3);
    EXPECT_EQ(program.Instructions[2].Address, 0x9000);
    EXPECT_EQ(program.Instructions[2].Line, 2);
    EXPECT_EQ(program.Entry, 0x9000);
    EXPECT_EQ(program.ByteAt(0x2001), 0xC3);
    // JMP takes 2001h-2003h, so 2004h lies in the gap between the segments and has no byte.
    EXPECT_FALSE(program.ByteAt(0x2004));
}

TEST(ExtendedListing, ClassicProgramIsOneSegmentFrom8000h) {
    Assembled a;
    LabelSplit split;
    // No options are passed, which selects the classic syntax.
    ASSERT_TRUE(AssembleEditorText("NOP\r\nHLT", *a.Machine, *a.State, split));
    const AssembledProgram program = CaptureProgram(split.Text, *a.Machine, *a.State);
    ASSERT_EQ(program.Segments.size(), 1u);
    EXPECT_EQ(program.Segments[0].Origin, 0x8000);
    EXPECT_EQ(program.Entry, 0x8000);
    EXPECT_EQ(program.Syntax, AssemblySyntax::Classic);
}

} // namespace
} // namespace pelmora
