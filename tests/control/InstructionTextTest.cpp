// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/InstructionText.h"

#include "assembler/AssemblyText.h"
#include "assembler/SourceAssembler.h"
#include "processor/OpcodeTable.h"

#include <gtest/gtest.h>
#include <memory>

namespace pelmora {
namespace {

TEST(InstructionText, WrittenAsAProgramWritesIt) {
    struct Case {
        std::uint8_t Op, Low, High;
        const char* Text;
    };
    const Case cases[] = {
        {0x3E, 0x3F, 0x00, "MVI A,3F"},   {0x86, 0x00, 0x00, "ADD M"},
        {0x21, 0x00, 0x20, "LXI H,2000"}, {0x31, 0xF0, 0xFF, "LXI SP,FFF0"},
        {0x02, 0x00, 0x00, "STAX B"},     {0xF5, 0x00, 0x00, "PUSH PSW"},
        {0xC2, 0x03, 0x80, "JNZ 8003"},   {0xDB, 0x07, 0x00, "IN 07"},
        {0x77, 0x00, 0x00, "MOV M,A"},    {0x76, 0x00, 0x00, "HLT"},
        {0xC7, 0x00, 0x00, ""}, // RST 0 is not in the table
    };
    for (const Case& c : cases)
        EXPECT_EQ(InstructionText(c.Op, c.Low, c.High), c.Text) << int(c.Op);
}

// Every instruction's text assembles back into the bytes it was made from.
// Jumps and calls are left out: the assembler takes only labels for them.
TEST(InstructionText, AssemblesBackToItsBytes) {
    auto m = std::make_unique<MachineState>();
    auto state = std::make_unique<AssemblerState>();
    for (unsigned op = 0; op < 256; ++op) {
        const OpcodeInfo info = OpcodeTable[op];
        const std::string text = InstructionText(static_cast<std::uint8_t>(op), 0x34, 0x12);
        if (!info.Implemented || (info.Length == 3 && (text[0] == 'J' || text[0] == 'C'))) {
            continue;
        }
        std::string prepared = PrepareSource(text);
        ASSERT_TRUE(AssembleSource(prepared, *m, *state)) << text << ": " << state->AsmErrorMessage;
        const std::uint8_t operands[] = {0x34, 0x12};
        EXPECT_EQ(m->Memory[0x8000], op) << text;
        for (int i = 1; i < info.Length; ++i) {
            EXPECT_EQ(m->Memory[0x8000 + i], operands[i - 1]) << text;
        }
    }
}

} // namespace
} // namespace pelmora
