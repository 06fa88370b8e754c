// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/Breakpoints.h"

#include "assembler/AssemblyText.h"
#include "control/Simulator.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace pelmora {
namespace {

// Assembles lines joined with CR LF, as the editor holds them.
AssembledProgram Assemble(Simulator& sim, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    LabelSplit split;
    EXPECT_TRUE(AssembleEditorText(text, sim.Machine, sim.Assembler, split))
        << sim.Assembler.AsmErrorMessage;
    return CaptureProgram(split.Text, sim.Machine, sim.Assembler);
}

const std::vector<std::string> Counting = {
    "; count down",             // 1
    "        MVI B,03",         // 2  8000
    "",                         // 3
    "LOOP:",                    // 4
    "        DCR B",            // 5  8002
    "        JNZ LOOP ; again", // 6  8003
    "; done",                   // 7
    "        HLT",              // 8  8006
    "",                         // 9
};

TEST(BreakpointsTest, ALineStopsAtItsInstructionOrTheFirstOneAfterIt) {
    auto sim = std::make_unique<Simulator>();
    const AssembledProgram program = Assemble(*sim, Counting);
    struct Case {
        int Line;
        std::optional<std::uint16_t> Address;
    };
    const Case cases[] = {
        {1, 0x8000},                     // a comment before the first instruction
        {2, 0x8000},        {3, 0x8002}, // blank
        {4, 0x8002},                     // label only
        {5, 0x8002},        {6, 0x8003}, // an instruction with a comment
        {7, 0x8006},        {8, 0x8006}, {9, std::nullopt}, // past the last instruction
        {40, std::nullopt},                                 // past the text
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AddressOfLine(program.Instructions, c.Line), c.Address) << c.Line;
    }

    Breakpoints breakpoints;
    for (const int line : {3, 4, 5, 9})
        breakpoints.Set(line, true);
    EXPECT_EQ(breakpoints.Addresses(program.Instructions), (std::vector<std::uint16_t>{0x8002}));
}

// The lines stay; each assembly gives them the addresses of its own program,
// also where LineMap still holds a longer program's lines.
TEST(BreakpointsTest, LinesAreKeptAndAddressesRecomputedOnEachAssembly) {
    auto sim = std::make_unique<Simulator>();
    Breakpoints breakpoints;
    breakpoints.Set(5, true);
    breakpoints.Set(8, true);
    const AssembledProgram first = Assemble(*sim, Counting);
    EXPECT_EQ(breakpoints.Addresses(first.Instructions),
              (std::vector<std::uint16_t>{0x8002, 0x8006}));

    // Two bytes more at the top: the same lines now hold later addresses.
    std::vector<std::string> longer = Counting;
    longer[0] = "        MVI A,01";
    const AssembledProgram second = Assemble(*sim, longer);
    EXPECT_EQ(breakpoints.Addresses(second.Instructions),
              (std::vector<std::uint16_t>{0x8004, 0x8008}));

    // A shorter program: LineMap keeps the line of the old HLT at 8008h, yet
    // line 8 is past the new last instruction now.
    const AssembledProgram shorter = Assemble(*sim, {"NOP", "", "", "", "NOP"});
    ASSERT_EQ(sim->Assembler.LineMap[0x8008], 8);
    EXPECT_EQ(breakpoints.Addresses(shorter.Instructions), (std::vector<std::uint16_t>{0x8001}));
    EXPECT_EQ(LineOfAddress(shorter.Instructions, 0x8008), 0);
    EXPECT_EQ(LineOfAddress(shorter.Instructions, 0x8001), 5);
    EXPECT_EQ(LineOfAddress(second.Instructions, 0x8003), 0); // inside the MVI B
}

TEST(BreakpointsTest, SetToggleClearAndAssign) {
    Breakpoints breakpoints;
    EXPECT_TRUE(breakpoints.Toggle(3));
    EXPECT_TRUE(breakpoints.Has(3));
    EXPECT_FALSE(breakpoints.Toggle(3));
    EXPECT_TRUE(breakpoints.Empty());

    breakpoints.Set(0, true); // no such line
    breakpoints.Set(-2, true);
    EXPECT_TRUE(breakpoints.Empty());
    breakpoints.Set(7, true);
    breakpoints.Set(7, true);
    breakpoints.Set(2, true);
    EXPECT_EQ(breakpoints.Lines(), (std::set<int>{2, 7}));

    const int moved[] = {9, 4, 9, 0};
    breakpoints.Assign(moved);
    EXPECT_EQ(breakpoints.Lines(), (std::set<int>{4, 9}));
    breakpoints.Clear();
    EXPECT_TRUE(breakpoints.Empty());
    EXPECT_TRUE(breakpoints.Addresses({}).empty());
}

TEST(BreakpointsTest, MessageNamesLineAndAddress) {
    EXPECT_EQ(BreakpointMessage(12, 0x8005), "Breakpoint at line 12 (8005h)");
    EXPECT_EQ(BreakpointMessage(1, 0x0A0B), "Breakpoint at line 1 (0A0Bh)");
}

} // namespace
} // namespace pelmora
