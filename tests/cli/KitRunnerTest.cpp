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

// The timer's OUT0 on RST 7.5: the handler counts the rises in DE.
constexpr const char* TimerTicks = "MVI A,0B\nSIM\nEI\n"
                                   "MVI A,34\nOUT 87\n"                   // counter 0, mode 2
                                   "MVI A,F4\nOUT 84\nMVI A,01\nOUT 84\n" // 500
                                   "LOOP: MOV A,D\nCPI 03\nJNZ LOOP\nHLT\n";

TEST_F(KitRunner, TheTimersOutputInterruptsThroughItsWiring) {
    const std::string src = Write("ticks.asm", TimerTicks);
    // 768 interrupts, one every 1000 T-states (500 counts of two), the first
    // after the 66 T-states of the setting up: the handler is INX D / EI / RET.
    const std::vector<std::string> handler = {"--mem", "003C=13,FB,C9"};
    std::vector<std::string> args = {"--full-8085", "--device", "8253@84,out0=rst7.5"};
    args.insert(args.end(), handler.begin(), handler.end());
    args.push_back(src);
    const RunOutcome o = Run(args);
    EXPECT_EQ(o.Exit, 0) << o.Err;
    EXPECT_THAT(o.Out, ::testing::HasSubstr(" D=03 E=00 "));
    EXPECT_THAT(o.Out, ::testing::HasSubstr("\nT-states: 768128\n"));

    // Wired to an input the classic set does not have: refused.
    const std::string halt = Write("halt.asm", "HLT\n");
    const RunOutcome classic = Run({"--device", "8253@84,out0=trap", halt});
    EXPECT_EQ(classic.Exit, 2);
    EXPECT_EQ(classic.Err, "pelmora-run: --device 8253@84,out0=trap: an interrupt input needs "
                           "the whole 8085: --full-8085 or --cpu intel\n");
    const RunOutcome bad = Run({"--device", "8253@84,divider=0", halt});
    EXPECT_EQ(bad.Exit, 2);
    EXPECT_THAT(bad.Err, ::testing::HasSubstr("divider must be 1 to 65535"));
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

// Strobed input on port A (mode 1): the program waits for IBF, then reads
// the byte the outside strobed in.
TEST_F(KitRunner, AStrobedByteReachesAProgramThatWaitsForIt) {
    const std::string src =
        Write("strobe.asm", "MVI A,B0\nOUT 83\nWAIT: IN 82\nANI 20\nJZ WAIT\nIN 80\n"
                            "STA 9000\nHLT\n");
    const RunOutcome o =
        Run({"--device", "8255@80", "--strobe", "80=3C@10", "--dump", "9000-9000", src});
    EXPECT_EQ(o.Exit, 0) << o.Err;
    EXPECT_THAT(o.Out, ::testing::HasSubstr("9000 : 3C"));
    EXPECT_EQ(Run({"--device", "8255@80", "--max-steps", "500", src}).Exit, 3);
    const RunOutcome bad = Run({"--device", "8255@80", "--ack", "82", src});
    EXPECT_EQ(bad.Exit, 2);
    EXPECT_EQ(bad.Err, "pelmora-run: --ack 82: port 82h is no port A or B of an 8255\n");
}

// A teacher's cases for a kit program: the chips, the keys and the switches
// as inputs, the digits as a result.
TEST_F(KitRunner, CasesTakeTheKitsInputsAndCheckItsDigits) {
    const std::string src = Write("key.asm", ShowKey);
    const std::string cases =
        Write("key.cases", std::string("Options --device 8279@C0 --mem ") + Segments +
                               "\n"
                               "Case seven\nInput --keys 7\nExpect DISPLAY=7 A=07\n"
                               "Case eleven\nInput --keys \"SHIFT+0 B\"\nExpect DISPLAY=b\n"
                               "Case wrong\nInput --keys C\nExpect \"DISPLAY=  C\"\n");
    const RunOutcome o = Run({"--check", "--cases", cases, src});
    EXPECT_EQ(o.Exit, 5) << o.Err;
    // SHIFT+0 is byte 40h: the table's byte there is 00, a blank digit.
    EXPECT_EQ(o.Out, "case 1 (seven): PASS\n"
                     "case 2 (eleven): FAIL: DISPLAY is \"\", expected \"b\"\n"
                     "case 3 (wrong): FAIL: DISPLAY is \"C\", expected \"  C\"\n"
                     "1 of 3 cases passed\n");

    // The switches on an 8255 port, copied to its LEDs.
    const std::string copy = Write("copy.asm", "; Switches to LEDs\n"
                                               "; Input  --device 8255@80 --switches 80=A5\n"
                                               "; Expect A=A5 PORT81=A5\n"
                                               "MVI A,90\nOUT 83\nIN 80\nOUT 81\nHLT\n");
    const RunOutcome leds = Run({"--check", copy});
    EXPECT_EQ(leds.Exit, 0) << leds.Out << leds.Err;

    const std::string bare = Write("bare.cases", "Expect DISPLAY=1\n");
    const RunOutcome none = Run({"--check", "--cases", bare, copy});
    EXPECT_EQ(none.Exit, 5);
    EXPECT_THAT(none.Out, ::testing::HasSubstr(
                              "DISPLAY is nothing (no 8279: --device 8279@C0), expected \"1\""));
}

} // namespace
} // namespace pelmora::test
