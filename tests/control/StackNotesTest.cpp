// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/StackNotes.h"

#include "processor/Executor.h"

#include <gtest/gtest.h>
#include <memory>

namespace pelmora {
namespace {

struct StackRun {
    std::unique_ptr<MachineState> M = std::make_unique<MachineState>();
    StackNotes Notes;

    explicit StackRun(std::initializer_list<std::uint8_t> bytes) {
        M->Int.Full = true;
        M->PC = 0x8000;
        M->SP = 0xFFF0;
        std::uint16_t at = 0x8000;
        for (const std::uint8_t b : bytes)
            M->Memory[at++] = b;
    }
    void Step(int line) {
        const auto before = std::make_unique<MachineState>(*M);
        ExecuteInstruction(*M);
        Notes.Record(*before, *M, CyclesOfStep(*before, *M), line);
    }
    std::string Note(int word) const { return Notes.Read(*M, word + 1)[word].Note; }
};

// PUSH B, CALL 8010; at 8010: PUSH PSW, RST 1 (at 0008: an interrupt taken
// there), each word noted by what put it there.
TEST(StackNotes, SayWhatPutEachWordThere) {
    StackRun r({0xC5, 0xCD, 0x10, 0x80});
    r.M->Memory[0x8010] = 0xF5;
    r.M->Memory[0x8011] = 0xCF;
    r.M->Memory[0x0008] = 0x00;
    r.M->B = 0x12;
    r.M->C = 0x34;
    for (int line = 1; line <= 4; ++line)
        r.Step(line);
    r.M->Int.Trap = true;
    r.Step(0);
    const std::vector<StackWord> words = r.Notes.Read(*r.M, 6);
    EXPECT_EQ(words[0].Address, 0xFFE6);
    EXPECT_EQ(words[0].Value, 0x0008);
    EXPECT_EQ(words[0].Note, "return address of TRAP taken at 0008h");
    EXPECT_EQ(words[1].Note, "return address of RST 1 at 8011h (line 4)");
    EXPECT_EQ(words[2].Note, "PUSH PSW at 8010h (line 3)");
    EXPECT_EQ(words[3].Value, 0x8004);
    EXPECT_EQ(words[3].Note, "return address of CALL at 8001h (line 2)");
    EXPECT_EQ(words[4].Value, 0x1234);
    EXPECT_EQ(words[4].Note, "PUSH B at 8000h (line 1)");
    EXPECT_EQ(words[5].Note, "");
}

// A POP leaves the note above SP; a write over the word takes it away.
TEST(StackNotes, AWordWrittenOverLosesItsNote) {
    StackRun r({0xC5, 0xC1, 0x32, 0xF0, 0xFF}); // PUSH B, POP B, STA FFF0
    r.M->SP = 0xFFF2;
    r.Step(1);
    r.Step(2);
    EXPECT_EQ(r.Notes.Read(*r.M, 1)[0].Note, "");
    r.M->SP = 0xFFF0;
    EXPECT_EQ(r.Note(0), "PUSH B at 8000h (line 1)");
    r.Step(3);
    EXPECT_EQ(r.Note(0), "");
}

} // namespace
} // namespace pelmora
