// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/StackNoteLog.h"

#include "control/HistoryLog.h"
#include "processor/Executor.h"

#include <gtest/gtest.h>
#include <memory>

namespace pelmora {
namespace {

// The history of single steps as the window keeps it, and the notes read from it.
struct NotedRun {
    std::unique_ptr<MachineState> M = std::make_unique<MachineState>();
    HistoryLog Log;
    StackNoteLog Notes{[](std::uint16_t address) { return address - 0x8000 + 1; }};

    explicit NotedRun(std::initializer_list<std::uint8_t> bytes) {
        M->PC = 0x8000;
        M->SP = 0xFFF0;
        std::uint16_t at = 0x8000;
        for (const std::uint8_t b : bytes)
            M->Memory[at++] = b;
        Log.Start(*M);
    }
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            // What was changed by hand since is an edit of its own, as at a command's start.
            Log.Sync(*M);
            ExecuteInstruction(*M);
            Log.Ended(*M, 1);
        }
    }
    std::string Note(int word) { return Notes.Notes(Log, *M).Read(*M, word + 1)[word].Note; }
};

// PUSH B, PUSH D, CALL 8010 (at 8010: NOP).
TEST(StackNoteLog, FollowsStepsAndStepBackAndForgetsACutFuture) {
    NotedRun r({0xC5, 0xD5, 0xCD, 0x10, 0x80});
    r.Step(3);
    EXPECT_EQ(r.Note(0), "return address of CALL at 8002h (line 3)");
    EXPECT_EQ(r.Note(1), "PUSH D at 8001h (line 2)");
    EXPECT_EQ(r.Note(2), "PUSH B at 8000h (line 1)");
    r.Log.StepBack(*r.M, 2);
    EXPECT_EQ(r.M->SP, 0xFFEE);
    EXPECT_EQ(r.Note(0), "PUSH B at 8000h (line 1)");
    // Another instruction where PUSH D stood: the old future is no note.
    r.M->Memory[0x8001] = 0xE5;
    r.Step();
    EXPECT_EQ(r.Note(0), "PUSH H at 8001h (line 2)");
    EXPECT_EQ(r.Note(1), "PUSH B at 8000h (line 1)");
}

// An interrupt taken, replayed from the history as any step.
TEST(StackNoteLog, AnInterruptTakenIsNoted) {
    NotedRun r({0xC5, 0x00});
    r.M->Int.Full = true;
    r.Step();
    r.M->Int.Trap = true;
    r.Step();
    EXPECT_EQ(r.M->PC, 0x0024);
    EXPECT_EQ(r.Note(0), "return address of TRAP taken at 8001h");
    EXPECT_EQ(r.Note(1), "PUSH B at 8000h (line 1)");
    r.M->Int.IntrRst = 5;
    r.M->Int.Intr = true;
    r.M->Int.IE = true;
    r.Step();
    EXPECT_EQ(r.Note(0), "return address of INTR (RST 5) taken at 0024h");
}

// Single Step shows its step before the history takes it in: the notes are
// the machine's all the same.
TEST(StackNoteLog, AStepTheHistoryHasNotTakenInYetIsNoted) {
    NotedRun r({0xC5, 0xD5});
    r.Step();
    EXPECT_EQ(r.Note(0), "PUSH B at 8000h (line 1)");
    ExecuteInstruction(*r.M);
    EXPECT_EQ(r.Note(0), "PUSH D at 8001h (line 2)");
    r.Log.Ended(*r.M, 1);
    EXPECT_EQ(r.Note(0), "PUSH D at 8001h (line 2)");
    EXPECT_EQ(r.Note(1), "PUSH B at 8000h (line 1)");
}

// Between two answers many steps ran at once (a Run): they are replayed,
// and a word written over since by an instruction that pushes nothing
// (STA into the stack) shows no note.
TEST(StackNoteLog, ARunIsReplayedOnceAndAWriteOverTakesTheNote) {
    // PUSH B; PUSH D; LXI H,0; loop: INX H; MOV A,H; CPI 04; JNZ loop;
    // STA FFEF (the high byte of PUSH B's word).
    NotedRun r(
        {0xC5, 0xD5, 0x21, 0x00, 0x00, 0x23, 0x7C, 0xFE, 0x04, 0xC2, 0x05, 0x80, 0x32, 0xEF, 0xFF});
    r.M->A = 0x77;
    r.Step(3 + 4 * 0x400);
    EXPECT_EQ(r.Note(0), "PUSH D at 8001h (line 2)");
    EXPECT_EQ(r.Note(1), "PUSH B at 8000h (line 1)");
    const std::int64_t replayed = r.Notes.ReplayedSteps();
    EXPECT_EQ(replayed, r.Log.Position());
    r.Step();
    EXPECT_EQ(r.Note(1), "");
    EXPECT_EQ(r.Note(0), "PUSH D at 8001h (line 2)");
    // One more step is one more replayed, not the whole run again.
    EXPECT_EQ(r.Notes.ReplayedSteps(), replayed + 1);
}

} // namespace
} // namespace pelmora
