// SPDX-License-Identifier: GPL-3.0-or-later
// pelmora-run with the trainer kit's chips: keys in, digits out.

#include "RunnerFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

namespace pelmora::test {
namespace {

using KitRunner = RunnerFixture;

// Waits for a key, then shows it on the leftmost digit through the segment
// table at 9000h.
constexpr const char* ShowKey = "MVI A,00\n" // 8 digits, left entry
                                "OUT C1\n"
                                "MVI A,90\n" // write from digit 0
                                "OUT C1\n"
                                "WAIT: IN C1\n"
                                "ANI 07\n"
                                "JZ WAIT\n"
                                "MVI A,40\n" // read the FIFO
                                "OUT C1\n"
                                "IN C0\n"
                                "MOV L,A\n"
                                "MVI H,90\n"
                                "MOV A,M\n"
                                "OUT C0\n"
                                "HLT\n";
constexpr const char* Segments = "9000=3F,06,5B,4F,66,6D,7D,07,7F,6F,77,7C,39,5E,79,71";

TEST_F(KitRunner, AKeyTheProgramWaitsForReachesItAndItsDigitIsShown) {
    const std::string src = Write("key.asm", ShowKey);
    const RunOutcome o =
        Run({"--device", "8279@C0", "--mem", Segments, "--keys", "B", "--display", src});
    EXPECT_EQ(o.Exit, 0) << o.Err;
    EXPECT_THAT(o.Out, ::testing::HasSubstr("\nDisplay: \"b     \"\n"));

    // Before instruction 30 instead, the ANI of the ninth round: the tenth
    // IN sees it (34 T-states before the loop, 27 a round, 24 the last, 60
    // after).
    const RunOutcome late = Run(
        {"--device", "8279@C0", "--mem", Segments, "--keys", "1@30", "--display", "--json", src});
    EXPECT_EQ(late.Exit, 0) << late.Err;
    EXPECT_THAT(late.Out, ::testing::HasSubstr(R"("display":"1     ")"));
    EXPECT_THAT(late.Out, ::testing::HasSubstr(R"("tstates":361,)"));

    // No key: the program waits to the step limit.
    const RunOutcome none = Run({"--device", "8279@C0", "--max-steps", "1000", src});
    EXPECT_EQ(none.Exit, 3);
}

TEST_F(KitRunner, TheWiringOfTheDigitsChoosesWhatTheBytesShow) {
    // HELP written for common-anode digits (a clear bit lights).
    const std::string src = Write("help.asm", "MVI A,90\nOUT C1\nMVI A,89\nOUT C0\nMVI A,86\n"
                                              "OUT C0\nMVI A,C7\nOUT C0\nMVI A,8C\nOUT C0\nHLT\n");
    const RunOutcome o =
        Run({"--device", "8279@C0,segments=common-anode,digits=4", "--display", src});
    EXPECT_EQ(o.Exit, 0) << o.Err;
    EXPECT_THAT(o.Out, ::testing::HasSubstr("Display: \"HELP\"\n"));
    const RunOutcome wrong = Run({"--device", "8279@C0,digits=4", "--display", src});
    // The same bytes on the default wiring (a set bit lights) are no letters.
    EXPECT_THAT(wrong.Out, ::testing::HasSubstr("Display: \"?.1.?.?.\"\n"));
}

TEST_F(KitRunner, KeysAndTheDisplayNeedAn8279AndKnownWords) {
    const std::string src = Write("key.asm", ShowKey);
    const struct {
        std::vector<std::string> Args;
        std::string Err;
    } cases[] = {
        {{"--keys", "1"}, "pelmora-run: --keys needs an 8279: --device 8279@C0\n"},
        {{"--device", "8255@80", "--display"},
         "pelmora-run: --display needs an 8279: --device 8279@C0\n"},
        {{"--device", "8279@C0", "--keys", "1 ENTER"},
         "pelmora-run: invalid --keys '1 ENTER': ENTER is no key: 0-F, NEXT, PREV, EXEC, GO, "
         "MEM, REG, STEP, DEL, a code XXh, SHIFT+ or CNTL+ in front\n"
         "Try 'pelmora-run --help' for more information.\n"},
        {{"--device", "8279@C0", "--keys", "1@0"},
         "pelmora-run: invalid --keys '1@0': @N must be an instruction number from 1 "
         "(decimal), in 1@0\n"
         "Try 'pelmora-run --help' for more information.\n"},
        {{"--device", "8279@C0,digits=17"},
         "pelmora-run: invalid --device '8279@C0,digits=17': digits must be 1 to 16\n"
         "Try 'pelmora-run --help' for more information.\n"},
        {{"--device", "8279@C0,colour=red"},
         "pelmora-run: invalid --device '8279@C0,colour=red': the 8279 has no option colour (it "
         "has segments and digits)\n"
         "Try 'pelmora-run --help' for more information.\n"},
        {{"--device", "8279@FF"},
         "pelmora-run: --device 8279@FF: 8279 keyboard/display at FFh needs ports up to 100h: "
         "the last port is FFh\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.Args;
        args.push_back(src);
        const RunOutcome o = Run(args);
        EXPECT_EQ(o.Exit, 2) << c.Err;
        EXPECT_EQ(o.Err, c.Err);
    }
}

} // namespace
} // namespace pelmora::test
