// SPDX-License-Identifier: GPL-3.0-or-later
// pelmora-run end to end: the real executable on small programs.

#include "support/GuardedFifo.h"
#include "support/ProgramTest.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using pelmora::test::Outcome;
using pelmora::test::Slurp;

// Starts the program at PELMORA_RUN_PATH. Run, Exec, Write and the folder Dir used by the tests
// come from ProgramTest.
class RunnerTest : public pelmora::test::ProgramTest {
protected:
    RunnerTest() : ProgramTest(PELMORA_RUN_PATH) {}
};

// The smallest complete run, with its output compared to the last character. MVI takes 7 and HLT 5
// T-states, together 12, and at 0.325 microseconds each that makes 3.9. PC is 8002, the address of
// the HLT, which the program counter does not move past.
TEST_F(RunnerTest, PrintsTheFinalStateAndTheTimingReport) {
    const std::string src = Write("five.asm", "MVI A,05\r\nHLT\r\n");
    const Outcome o = Run({src});
    EXPECT_EQ(o.Exit, 0) << o.Err;
    EXPECT_EQ(o.Out, "A=05 F=00 B=00 C=00 D=00 E=00 H=00 L=00 SP=FFF0 PC=8002\n"
                     "S=0 Z=0 AC=0 P=0 CY=0\n"
                     "T-states: 12\n"
                     "End of code encountered. The program would take 3.9 microsec on 8085 "
                     "(12 T-States)\n");
    EXPECT_EQ(o.Err, "");
}

// Lower-case mnemonics, a label written loop and called as LOOP, plain LF breaks and a last line
// without one must not disturb assembly.
TEST_F(RunnerTest, LfSourceWithLabelsAndNoFinalBreakRunsToTheEndOfCode) {
    // No HLT: the run ends when PC passes the last instruction.
    const std::string src = Write("count.asm", "  mvi b,03   ; count\n"
                                               "loop: dcr b\n"
                                               "  jnz LOOP\n"
                                               "  mov c,b");
    const Outcome o = Run({src});
    EXPECT_EQ(o.Exit, 0) << o.Err;
    EXPECT_NE(o.Out.find("B=00 C=00"), std::string::npos) << o.Out;
    // The code takes 2+1+3+1 = 7 bytes from 8000, so 8007 is the first address after it.
    EXPECT_NE(o.Out.find("PC=8007\n"), std::string::npos) << o.Out;
    // MVI takes 7, three DCR 12, two taken JNZ 20, the last one, not taken, 7, and MOV 4. At 0.325
    // microseconds a T-state the 50 make the 16.25 in the next check.
    EXPECT_NE(o.Out.find("T-states: 50\n"), std::string::npos) << o.Out; // 7+12+20+7+4
    EXPECT_NE(o.Out.find("would take 16.25 microsec on 8085 (50 T-States)\n"), std::string::npos);
}

TEST_F(RunnerTest, LineBreaksAreReadAsTheWindowOpensAFile) {
    // A lone CR is a line break too, so a file assembles here as it does
    // after File Open, and the error names the same line.
    const std::string cr = Write("cr.asm", "MVI A,05\rHLT\r");
    const Outcome o = Run({cr});
    EXPECT_EQ(o.Exit, 0) << o.Err;
    EXPECT_NE(o.Out.find("A=05 "), std::string::npos) << o.Out;
    EXPECT_NE(o.Out.find("T-states: 12\n"), std::string::npos) << o.Out;

    const std::string mixed = Write("mixed.asm", "NOP\r\r\nNOP\nMOV M,M\r\n");
    const Outcome bad = Run({mixed});
    EXPECT_EQ(bad.Exit, 1);
    EXPECT_EQ(bad.Err, mixed + ":4: Bad operand - M\n");
}

// On Linux a write to /dev/full fails for lack of space. The program has to notice this for the
// state, the JSON, the help and the version alike and end with 2, so that a script does not take a
// cut output for a good one.
TEST_F(RunnerTest, OutputThatCannotBeWrittenIsAFailure) {
    const std::string src = Write("five.asm", "MVI A,05\nHLT\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{src}, {"--json", src}, {"--help"}, {"--version"}}) {
        SCOPED_TRACE(args.front());
        // Exec and not Run, because the test chooses where standard output goes. Its result is a
        // raw wait status, which needs the WIFEXITED check before the exit code is taken from it.
        const int status = Exec(args, "/dev/full", "/dev/null");
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
    }
}

TEST_F(RunnerTest, AppliesLoadMemPortSetInThatOrderAndDumps) {
    const std::string src = Write("io.asm", "LDA 9000\nMOV B,A\nIN 10\nSTA 9001\nHLT\n");
    // Gives 9000 to 9002 the values 1, 2 and 3 and A000 the value 44. The first two are covered by
    // --mem, so only the 3 and the 44 can show that the file was loaded.
    const std::string data = Write("mem.dat", "; Data file created on today\r\n\r\n"
                                              "9000 : 1 2 3 \r\nA000: 44\r\n");
    // --mem comes after --load whatever the command line order.
    const Outcome o =
        Run({"--dump", "9000-9003", "--mem", "9000=2A,3B", "--load", data, "--port=10=77", "--set",
             "C=11", "--set", "cy=1", "--dump=A000-A000", "--dump", "9002-9000", src});
    EXPECT_EQ(o.Exit, 0) << o.Err;
    // LDA reads the 2A from --mem, which MOV keeps in B. IN 10 brings 77 from --port and STA puts
    // it at 9001 over the 3B. 9002 still holds the 3 of the data file, and F=01 is the carry from
    // --set. The dumps follow the order of the command line, print a byte below 10 as one digit,
    // and give an address without bytes for 9002-9000, which ends before it starts.
    EXPECT_EQ(o.Out, "A=77 F=01 B=2A C=11 D=00 E=00 H=00 L=00 SP=FFF0 PC=8009\n"
                     "S=0 Z=0 AC=0 P=0 CY=1\n"
                     "T-states: 45\n"
                     "End of code encountered. The program would take 14.625 microsec on 8085 "
                     "(45 T-States)\n"
                     "9000 : 2A 77 3 0 \n"
                     "A000 : 44 \n"
                     "9002 : \n");
}

// The classic assembler stops at the first error. Its message carries the path and the line as
// counted in the file, whatever the runner did to the text before assembly.
TEST_F(RunnerTest, AssemblyErrorNamesTheLineOfTheFile) {
    struct Case {
        const char* Source;
        const char* Message;
    };
    const Case cases[] = {
        // The label is split onto a line of its own; the file's line is still 2.
        {"MVI A,05\nLOOP: MOV A\nHLT\n", ":2: Bad operand - \n"},
        {"NOP\n\n; wait: here\n", ":3: Bad opcode - HERE\n"},
        {"MVI A,100\r\n", ":1: Bad operand\n"},
        {"JMP NOWHERE\nNOP\n", ":1: Bad label - NOWHERE\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Source);
        const std::string src = Write("bad.asm", c.Source);
        const Outcome o = Run({src});
        EXPECT_EQ(o.Exit, 1);
        EXPECT_EQ(o.Err, src + c.Message);
        EXPECT_EQ(o.Out, "");
    }

    // Too long for the editor: refused at the line holding its 32767th
    // character, counted with CR LF line breaks (5 characters a line here).
    std::string longSource;
    for (int i = 0; i < 7000; ++i) {
        longSource += "NOP\n";
    }
    const std::string src = Write("long.asm", longSource);
    const Outcome o = Run({src});
    EXPECT_EQ(o.Exit, 1);
    EXPECT_EQ(o.Err, src + ":6554: Bad operand\n");
}

// Assembles two separate segments and starts at the label named by END, not at the first ORG. DATA
// is placed at 9000 before any code exists, and the code at 2000 refers back to it, so the test
// covers symbols, expressions, the start address and the output of several segments together.
TEST_F(RunnerTest, ExtendedSyntaxRunsEverySegmentFromItsStart) {
    const std::string src = Write("segments.asm", "VALUE EQU 21T\n"
                                                  "        ORG 9000H\n"
                                                  "DATA:   DB VALUE, VALUE*2\n"
                                                  "        ORG 2000H\n"
                                                  "START   LDA DATA\n"
                                                  "        LXI H,DATA+1\n"
                                                  "        ADD M       ;A = 63\n"
                                                  "        STA RESULT\n"
                                                  "        HLT\n"
                                                  "RESULT: DS 1\n"
                                                  "        END START\n");
    const std::string hex = Dir / "program.hex";
    const Outcome o = Run({"--syntax", "extended", "--hex-out", hex, "--dump", "200B-200B", src});
    EXPECT_EQ(o.Exit, 0) << o.Err;
    // 21T is decimal, that is 15h, and VALUE*2 is 2Ah. LDA and ADD M give 15 + 2A = 3F, the 63 of
    // the source comment.
    EXPECT_NE(o.Out.find("A=3F "), std::string::npos) << o.Out;
    // The instructions before the HLT take 3+3+1+3 = 10 bytes from 2000, which puts HLT at 200A
    // and RESULT at 200B, the address dumped in the next check.
    EXPECT_NE(o.Out.find("PC=200A\n"), std::string::npos) << o.Out; // on the HLT
    EXPECT_NE(o.Out.find("200B : 3F"), std::string::npos) << o.Out;
    // The program's own bytes, segment by segment; the reserved byte is none.
    EXPECT_EQ(Slurp(hex), ":0B2000003A009021019086320B207600\r\n"
                          ":02900000152A2F\r\n"
                          ":00000001FF\r\n");

    const Outcome listing = Run({"--syntax=extended", "--listing", "--no-run", src});
    EXPECT_EQ(listing.Exit, 0) << listing.Err;
    EXPECT_NE(listing.Out.find("2000  3A 00 90  13     START   LDA DATA\n"), std::string::npos)
        << listing.Out;
    // 11 bytes of code and 2 of data. The ranges are listed by address, although the source has
    // 9000 first, and the byte reserved by DS at 200B is not counted.
    EXPECT_NE(listing.Out.find("13 bytes, 2000h-200Ah, 9000h-9001h; start 2000h\n"),
              std::string::npos)
        << listing.Out;
}

TEST_F(RunnerTest, ExtendedSyntaxReportsEveryErrorWithItsLine) {
    const std::string src =
        Write("bad.asm", "MVI A,COUNT\nNOP\nLOOP: NOP\nLOOP: NOP\nMVI B,1010B\n");
    const Outcome o = Run({"--syntax", "extended", src});
    EXPECT_EQ(o.Exit, 1);
    // In radix 16 the B of 1010B is a hexadecimal digit, so the number is 1010Bh and does not fit
    // the byte that MVI takes. The message offers the two ways to write it in binary.
    EXPECT_EQ(o.Err, src + ":1: undefined symbol COUNT\n" + src +
                         ":4: Label LOOP already defined at line 3\n" + src +
                         ":5: 1010B is 1010Bh in radix 16: write 1010Y, or RADIX 10\n");
    EXPECT_EQ(o.Out, "");
    // The same program in radix 10 has one error less.
    const Outcome ten = Run({"--syntax", "extended", "--radix", "10", src});
    // In radix 10 the same B marks a binary number, 1010B = 0Ah, which fits. The other two errors
    // do not depend on the radix and stay.
    EXPECT_EQ(ten.Err, src + ":1: undefined symbol COUNT\n" + src +
                           ":4: Label LOOP already defined at line 3\n");
}

// Each of the 7000 lines has 38 characters, over 260,000 in all, far beyond the 32,767 at which
// the classic syntax refuses a program. In PC=2B58 the number of NOPs can be read back, as 7000 is
// 1B58h.
TEST_F(RunnerTest, ExtendedSyntaxTakesProgramsBeyondTheEditorsLimit) {
    std::string longSource = "ORG 1000H\n";
    for (int i = 0; i < 7000; ++i) {
        longSource += "NOP ; a comment to make the line long\n";
    }
    longSource += "HLT\n";
    const Outcome o = Run({"--syntax", "extended", Write("long.asm", longSource)});
    EXPECT_EQ(o.Exit, 0) << o.Err;
    EXPECT_NE(o.Out.find("PC=2B58\n"), std::string::npos) << o.Out; // 7000 NOPs after 1000h
}

// Both values are checked against their short lists, and a radix without the extended syntax is
// refused instead of ignored.
TEST_F(RunnerTest, SyntaxAndRadixOptionsAreChecked) {
    const std::string src = Write("ok.asm", "HLT\n");
    const struct {
        std::vector<std::string> Args;
        const char* Message;
    } cases[] = {
        {{"--syntax", "intel"}, "invalid --syntax 'intel': the syntax must be classic or extended"},
        {{"--syntax", "extended", "--radix", "8"},
         "invalid --radix '8': the radix must be 10 or 16"},
        {{"--radix", "10"}, "option --radix needs --syntax extended"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.Args;
        args.push_back(src);
        const Outcome o = Run(args);
        EXPECT_EQ(o.Exit, 2);
        // Only the first line is compared. A usage error goes on with a second line that points to
        // --help.
        EXPECT_EQ(o.Err.substr(0, o.Err.find('\n')), std::string("pelmora-run: ") + c.Message);
    }
}

// One list for the many ways to call the program wrongly: no source or two, an unknown option, a
// value out of range, a value left out, a file that cannot be read, options that exclude one
// another. The test does not compare their texts, only what they share: status 2, nothing on
// standard output and a message that begins with the program's name.
TEST_F(RunnerTest, UsageErrorsAndUnreadableFilesExitWith2) {
    const std::string src = Write("ok.asm", "HLT\n");
    const std::vector<std::vector<std::string>> cases = {
        {},
        {src, src},
        {"--frobnicate", src},
        {"--set", "X=1", src},
        {"--set", "CY=2", src},
        {"--set", "A=100", src},
        {"--mem", "FFFF=1,2", src},
        {"--mem", "8000", src},
        {"--port", "100=1", src},
        {"--dump", "8000", src},
        {"--max-steps", "-1", src},
        {"--max-steps", "12x", src},
        {"--back", "-1", src},
        {"--back", "2", "--back=3", src},
        {"--back", "1", "--no-run", src},
        {src, "--mem"},
        {(Dir / "missing.asm").string()},
        {"--load", (Dir / "missing.dat").string(), src},
        {Dir.string()},
        {"--load-hex", (Dir / "missing.hex").string(), src},
        {"--load-hex", Dir.string(), src},
        {"--load-hex=", src},
        {"--listing", "--json", src},
        {"--no-run", "--json", src},
        {"--listing=yes", src},
        {"--hex-out", "out.hex=8000", src},
        {"--hex-out", "out.hex=8000-10000", src},
        {"--hex-out", "out.hex=8000-8001,", src},
        {"--hex-out", "=8000-8001", src},
        {"--break", "10000", src},
        {"--break", "LOOP", src},
        {"--break-line", "0", src},
        {"--break-line", "3a", src},
    };
    for (const auto& args : cases) {
        // The first row is empty, and front() on an empty vector is undefined.
        SCOPED_TRACE(args.empty() ? "(none)" : args.front());
        const Outcome o = Run(args);
        EXPECT_EQ(o.Exit, 2);
        EXPECT_EQ(o.Out, "");
        EXPECT_EQ(o.Err.rfind("pelmora-run: ", 0), 0u) << o.Err;
    }
}

// The check must come before reading. /dev/zero and /dev/urandom have no end, and opening a pipe
// for reading blocks until someone opens it for writing, so a runner that simply read them would
// hang and the test with it.
TEST_F(RunnerTest, OnlyRegularFilesUpTo4MiBAreRead) {
    const std::string src = Write("ok.asm", "HLT\n");
    const pelmora::testing::GuardedFifo fifo((Dir / "pipe").string());
    ASSERT_TRUE(fifo.Made());
    const std::string big = Write("big.asm", "");
    // 4 << 20 is 4,194,304 bytes; the one byte more is the smallest size to be refused.
    fs::resize_file(big, (std::uintmax_t{4} << 20) + 1); // sparse
    struct Case {
        std::string Path;
        const char* Refusal;
    };
    const Case cases[] = {
        {"/dev/zero", " is not a regular file.\n"}, {"/dev/urandom", " is not a regular file.\n"},
        {fifo.Name(), " is not a regular file.\n"}, {Dir.string(), " is not a regular file.\n"},
        {big, " is too large (over 4 MiB).\n"},
    };
    for (const Case& c : cases) {
        // Goes through both doors by which a file comes in, as the source and as a data file, and
        // expects the same refusal.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{c.Path}, {"--load", c.Path, src}}) {
            SCOPED_TRACE(args.front() + " " + c.Path);
            const Outcome o = Run(args);
            EXPECT_EQ(o.Exit, 2);
            EXPECT_EQ(o.Out, "");
            EXPECT_EQ(o.Err, "pelmora-run: The file " + c.Path + c.Refusal);
        }
    }
    // What cannot be read at all keeps its message.
    const std::string missing = (Dir / "missing.dat").string();
    EXPECT_EQ(Run({"--load", missing, src}).Err,
              "pelmora-run: cannot read data file " + missing + ": No such file or directory\n");
}

// Text from the source ends up on a terminal through the trace and the error messages, where raw
// control characters would be carried out as commands. The test expects them as \xNN, with valid
// UTF-8 and tabs left as they are.
TEST_F(RunnerTest, ControlCharactersOfTheSourceAreShownEscaped) {
    struct Case {
        const char* Name;
        std::string Source;
        std::vector<std::string> Options;
        std::string Shown;  // on standard error, after "SOURCE"
        std::string Traced; // on standard output, the first line
    };
    // The NUL row passes its length, 14, because a string built from a plain literal ends at the
    // first NUL. In the third row the literal is split before 2J, as \x9B2 would be read as one
    // escape. C3 A9 is a valid letter and stays; C2 9B is valid UTF-8 too, but for a control
    // character, so both of its bytes are escaped, like the lone E9 and 9B.
    const Case cases[] = {
        {"title and bell in a comment",
         "NOP ; \x1B]0;owned\x07 x\nHLT\n",
         {"--trace"},
         "",
         "8000 1: NOP ; \\x1B]0;owned\\x07 x\n"},
        {"a NUL does not cut the line",
         std::string("NOP ; a\0b\nHLT\n", 14),
         {"--trace"},
         "",
         "8000 1: NOP ; a\\x00b\n"},
        // Tabs stay: they move the cursor no further than spaces would.
        {"tab and UTF-8 unchanged; C1 controls and invalid UTF-8 escaped",
         "NOP\t; caf\xC3\xA9 \xE9 \xC2\x9B"
         "2J \x9B\nHLT\n",
         {"--trace"},
         "",
         "8000 1: NOP\t; caf\xC3\xA9 \\xE9 \\xC2\\x9B2J \\x9B\n"},
        {"Latin-1 in an opcode", "CAF\xC9\n", {}, ":1: Bad opcode - CAF\\xC9\n", ""},
        {"clear screen in an opcode", "\x1B[2JFOO\n", {}, ":1: Bad opcode - \\x1B[2JFOO\n", ""},
        {"escape as an operand", "MOV A,\x1B\n", {}, ":1: Bad operand - \\x1B\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string src = Write("shown.asm", c.Source);
        std::vector<std::string> args = c.Options;
        args.push_back(src);
        const Outcome o = Run(args);
        // An empty Traced marks a row whose program must not assemble; there standard error is
        // compared as a whole.
        if (c.Traced.empty()) {
            EXPECT_EQ(o.Exit, 1);
            EXPECT_EQ(o.Err, src + c.Shown);
        } else {
            EXPECT_EQ(o.Exit, 0) << o.Err;
            // The first line with its line break. Without any break find gives npos, npos + 1
            // wraps to 0, and the empty string then fails the comparison.
            EXPECT_EQ(o.Out.substr(0, o.Out.find('\n') + 1), c.Traced);
        }
    }
}

// The second byte of the line would land at 10000, past the end of memory, so the load is refused
// before the run.
TEST_F(RunnerTest, BadDataFileIsRefused) {
    const std::string src = Write("ok.asm", "HLT\n");
    const std::string data = Write("bad.dat", "FFFF: 1 2\n");
    const Outcome o = Run({"--load", data, src});
    EXPECT_EQ(o.Exit, 2);
    EXPECT_NE(o.Err.find("bad.dat"), std::string::npos);
}

TEST_F(RunnerTest, ListingComesFirstWithTheLinesOfTheFile) {
    const std::string src = Write("count.asm", "; count down\n"
                                               "        MVI A,05\n"
                                               "LOOP:   DCR A\n"
                                               "        JNZ LOOP\n"
                                               "\n"
                                               "        HLT\n");
    // Address, bytes and T-states stand before the source text in fixed columns, and a line
    // without code keeps its text in the same place. JNZ has two times, 10 when it jumps and 7
    // when it does not. The last line sums up 2+1+3+1 = 7 bytes.
    const std::string listing = "                       ; count down\n"
                                "8000  3E 05     7              MVI A,05\n"
                                "8002  3D        4      LOOP:   DCR A\n"
                                "8003  C2 02 80  10/7           JNZ LOOP\n"
                                "\n"
                                "8006  76        5              HLT\n"
                                "7 bytes, 8000h-8006h\n";
    const Outcome run = Run({"--listing", src});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    // Listing, one empty line, then exactly what a run without --listing prints.
    EXPECT_EQ(run.Out, listing + "\n" + Run({src}).Out);

    // Without a run: the listing alone, or with the dumps of memory as
    // assembled and loaded, which the listing does not follow.
    const Outcome alone = Run({"--listing", "--no-run", src});
    EXPECT_EQ(alone.Exit, 0) << alone.Err;
    EXPECT_EQ(alone.Out, listing);
    // --mem changes the 05 at 8001 to 09. The dump shows the 9, while the listing still shows the
    // 05 of the source.
    const Outcome dumped =
        Run({"--no-run", "--listing", "--mem", "8001=09", "--dump", "8000-8001", src});
    EXPECT_EQ(dumped.Out, listing + "\n8000 : 3E 9 \n");
    // --no-run alone only assembles; success shows in the status and not in any text.
    const Outcome quiet = Run({"--no-run", src});
    EXPECT_EQ(quiet.Exit, 0);
    EXPECT_EQ(quiet.Out, "");
}

// Without a range --hex-out writes the bytes of the program; with ranges after the file name it
// writes just those, one record for each here, in the order given and not by address. Both are
// taken from memory at the end of the run, which is why the 42 stored by the program is in the
// second file.
TEST_F(RunnerTest, HexOutWritesMemoryAfterTheRun) {
    const std::string src = Write("store.asm", "MVI A,42\nSTA 9000\nHLT\n");
    const std::string program = Dir / "program.hex", result = Dir / "result.hex";
    const Outcome o =
        Run({"--hex-out", program, "--hex-out=" + result + "=9000-9000,8005-8005", src});
    EXPECT_EQ(o.Exit, 0) << o.Err;
    EXPECT_EQ(Slurp(program), ":068000003E4232009076C2\r\n:00000001FF\r\n");
    // The last byte of a record makes the sum of its bytes zero: 01+90+00+00+42 = D3, and 100 - D3
    // = 2D.
    EXPECT_EQ(Slurp(result), ":01900000422D\r\n:018005007604\r\n:00000001FF\r\n");

    // Without a run the program's bytes as assembled; the run's store is
    // not there. A file that cannot be written fails after the output.
    const Outcome noRun = Run({"--no-run", "--hex-out", result + "=9000-9000", src});
    EXPECT_EQ(noRun.Exit, 0) << noRun.Err;
    // STA was not run, so 9000 holds 00 and the checksum becomes 100 - 91 = 6F. The file from the
    // run before is replaced, not added to.
    EXPECT_EQ(Slurp(result), ":01900000006F\r\n:00000001FF\r\n");
    // The folder "no" does not exist, so the file cannot be created.
    const std::string unwritable = (Dir / "no" / "such.hex").string();
    const Outcome bad = Run({"--hex-out", unwritable, src});
    EXPECT_EQ(bad.Exit, 2);
    // The state is printed in full before the failed write turns the status into 2; the work of a
    // long run is not lost with the file.
    EXPECT_EQ(bad.Out, Run({src}).Out);
    EXPECT_EQ(bad.Err.rfind("pelmora-run: cannot write " + unwritable + ": ", 0), 0u) << bad.Err;
}

// Targets are examined before the run. A refusal therefore prints no state and writes none of the
// files, and the checks after the loop look at the disk to prove it. The source is recognised by
// what the name leads to, so a link to it is refused like the source itself.
TEST_F(RunnerTest, HexOutRefusesWhatSaveRefusesAndWritesThroughLinks) {
    const std::string src = Write("p.asm", "HLT\n");
    const std::string locked = Write("locked.hex", "old");
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0); // read-only to its owner, root included
    // The target is relative to the folder that holds the link, so it leads to the p.asm written
    // above.
    fs::create_symlink("p.asm", Dir / "source-link.hex");
    const std::string sourceLink = (Dir / "source-link.hex").string();
    struct Case {
        std::vector<std::string> Args;
        std::string Err;
    };
    const Case cases[] = {
        {{"--hex-out", src, src}, "pelmora-run: cannot write " + src + ": it is the source file\n"},
        {{"--hex-out", sourceLink, src},
         "pelmora-run: cannot write " + sourceLink + ": it is the source file\n"},
        {{"--hex-out", locked, src},
         "pelmora-run: cannot write " + locked + ": Existing file " + locked +
             " is not writable\n"},
        // The good file named first is not written either: nothing has run.
        {{"--hex-out", (Dir / "good.hex").string(), "--hex-out", Dir.string(), src},
         "pelmora-run: cannot write " + Dir.string() + ": Is a directory\n"},
        {{"--hex-out", "x.hex=8000-8001,9000-8000", src},
         "pelmora-run: invalid --hex-out 'x.hex=8000-8001,9000-8000': the range 9000-8000 ends "
         "before it starts\nTry 'pelmora-run --help' for more information.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args.front() + " " + c.Args[1]);
        const Outcome o = Run(c.Args);
        EXPECT_EQ(o.Exit, 2);
        EXPECT_EQ(o.Err, c.Err);
        EXPECT_EQ(o.Out, "");
    }
    // The refused targets keep their content, and good.hex was not even created although nothing
    // was wrong with it.
    EXPECT_EQ(Slurp(src), "HLT\n");
    EXPECT_EQ(Slurp(locked), "old");
    EXPECT_FALSE(fs::exists(Dir / "good.hex"));

    // A link, also one made ahead of its file, is followed and stays a link.
    fs::create_symlink("made.hex", Dir / "ahead.hex");
    const Outcome o = Run({"--hex-out", (Dir / "ahead.hex").string(), src});
    EXPECT_EQ(o.Exit, 0) << o.Err;
    // Writing a new file and renaming it over the name would replace the link. It has to survive,
    // with the data in the file it points to.
    EXPECT_TRUE(fs::is_symlink(Dir / "ahead.hex"));
    EXPECT_EQ(Slurp(Dir / "made.hex"), ":018000007609\r\n:00000001FF\r\n");
}

// Both kinds of load overlap at 9001: the HEX file gives 9000 and 9001 the values 11 and 22, the
// data file gives 9001 and 9002 the values 33 and 44. The later one on the command line wins
// there, so the dumps read 11 33 44 and 11 22 44.
TEST_F(RunnerTest, LoadHexAndLoadApplyInCommandLineOrder) {
    const std::string src = Write("ok.asm", "HLT\n");
    const std::string hex = Write("a.hex", ":0290000011223B\r\n:00000001FF\r\n");
    const std::string data = Write("b.dat", "9001 : 33 44\r\n");
    EXPECT_THAT(Run({"--load-hex", hex, "--load", data, "--dump", "9000-9002", src}).Out,
                ::testing::EndsWith("\n9000 : 11 33 44 \n"));
    EXPECT_THAT(Run({"--load", data, "--load-hex", hex, "--dump", "9000-9002", src}).Out,
                ::testing::EndsWith("\n9000 : 11 22 44 \n"));

    // A bad record stops before the run, with the file and the line named.
    const std::string bad = Write("bad.hex", ":0290000011223B\n:039038000102033A\n:00000001FF\n");
    const Outcome o = Run({"--load-hex", bad, src});
    EXPECT_EQ(o.Exit, 2);
    EXPECT_EQ(o.Out, "");
    // Both sums are named: the bytes of the second record add up to D1, so its last byte should be
    // 100 - D1 = 2F, and the file has 3A.
    EXPECT_EQ(o.Err, "pelmora-run: cannot load Intel HEX file " + bad +
                         ": Line 2: checksum is 3A, should be 2F\n");
}

// Each JMP takes 10 T-states, so 1000 steps make 10,000. The state is printed as usual but without
// the sentence on the end of the code, and the reason goes to standard error with status 3.
TEST_F(RunnerTest, StepLimitStillPrintsTheState) {
    const std::string src = Write("loop.asm", "LOOP:\nJMP LOOP\n");
    const Outcome o = Run({"--max-steps", "1000", src});
    EXPECT_EQ(o.Exit, 3);
    EXPECT_EQ(o.Out, "A=00 F=00 B=00 C=00 D=00 E=00 H=00 L=00 SP=FFF0 PC=8000\n"
                     "S=0 Z=0 AC=0 P=0 CY=0\n"
                     "T-states: 10000\n");
    EXPECT_NE(o.Err.find("step limit"), std::string::npos);

    // A program that ends on its last allowed step has ended by itself.
    const std::string two = Write("two.asm", "NOP\nHLT\n");
    // NOP and HLT are two steps. With a limit of 2 the HLT is the last one allowed and the status
    // is 0; with 1 it is not reached and the status is 3.
    EXPECT_EQ(Run({"--max-steps=2", two}).Exit, 0);
    EXPECT_EQ(Run({"--max-steps=1", two}).Exit, 3);
}

// The run stops before the first breakpoint it meets, never on the
// instruction it starts on, and prints the state as at the step limit.
TEST_F(RunnerTest, BreakpointsStopTheRunWithStatus4) {
    const std::string src = Write("loop.asm", "        MVI B,03\n"
                                              "; the loop\n"
                                              "LOOP:   DCR B\n"
                                              "        NOP\n"
                                              "        JNZ LOOP\n"
                                              "        HLT\n");
    // The state with only the MVI done: B is still 03 and 7 T-states are counted, which shows that
    // the DCR at the breakpoint has not run.
    const std::string atDcr = "A=00 F=00 B=03 C=00 D=00 E=00 H=00 L=00 SP=FFF0 PC=8002\n"
                              "S=0 Z=0 AC=0 P=0 CY=0\n"
                              "T-states: 7\n";
    struct Case {
        std::vector<std::string> Options;
        int Exit;
        std::string Out; // the start of standard output
        std::string Err;
    };
    const Case cases[] = {
        // A comment line stops at the next instruction; a label shares its line.
        {{"--break-line", "2"}, 4, atDcr, "pelmora-run: Breakpoint at line 3 (8002h)\n"},
        {{"--break-line=3"}, 4, atDcr, "pelmora-run: Breakpoint at line 3 (8002h)\n"},
        // Past the label split off line 3, file lines still count as in the file.
        {{"--break-line", "4"},
         4,
         "A=00 F=00 B=02 ",
         "pelmora-run: Breakpoint at line 4 (8003h)\n"},
        {{"--break", "8005", "--break", "8003"},
         4,
         "A=00 F=00 B=02 ",
         "pelmora-run: Breakpoint at line 4 (8003h)\n"},
        {{"--break", "8000"}, 0, "A=00 F=44 B=00 ", ""},
        {{"--break-line", "7"},
         0,
         "A=00 F=44 B=00 ",
         "pelmora-run: no instruction on line 7 or after it: --break-line 7 stops nowhere\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Options.front());
        std::vector<std::string> args = c.Options;
        args.push_back(src);
        const Outcome o = Run(args);
        EXPECT_EQ(o.Exit, c.Exit);
        EXPECT_EQ(o.Out.substr(0, c.Out.size()), c.Out);
        // The sentence on the end of the code must be there exactly when the program finished by
        // itself.
        EXPECT_EQ(o.Out.find("End of code") != std::string::npos, c.Exit == 0);
        EXPECT_EQ(o.Err, c.Err);
    }
    // The loop compares only the start of the output; this shows that nothing follows the state
    // after a stop.
    EXPECT_EQ(Run({"--break-line", "2", src}).Out, atDcr);

    // In JSON the place of the stop is part of the object, as the address and the line of the
    // file.
    const Outcome j = Run({"--json", "--break", "8003", src});
    EXPECT_EQ(j.Exit, 4);
    EXPECT_THAT(j.Out,
                ::testing::EndsWith(
                    "\"end\":\"breakpoint\",\"breakpoint\":{\"address\":\"8003\",\"line\":4},"
                    "\"dumps\":[]}\n"));
}

// Addresses and register values are strings of hexadecimal digits, since JSON has no such numbers,
// while flags, T-states and microseconds are plain numbers. 7+13+5 = 25 T-states at 0.325 give
// 8.125. The object stands on one line with a line break after it.
TEST_F(RunnerTest, JsonHoldsTheSameFacts) {
    const std::string src = Write("five.asm", "MVI A,05\nSTA 9000\nHLT\n");
    const Outcome o = Run({"--json", "--dump", "9000-9001", src});
    EXPECT_EQ(o.Exit, 0) << o.Err;
    EXPECT_EQ(o.Out, "{\"registers\":{\"A\":\"05\",\"F\":\"00\",\"B\":\"00\",\"C\":\"00\","
                     "\"D\":\"00\",\"E\":\"00\",\"H\":\"00\",\"L\":\"00\"},"
                     "\"flags\":{\"S\":0,\"Z\":0,\"AC\":0,\"P\":0,\"CY\":0},"
                     "\"SP\":\"FFF0\",\"PC\":\"8005\",\"tstates\":25,\"microseconds\":8.125,"
                     "\"end\":\"halt\",\"dumps\":[{\"start\":\"9000\",\"end\":\"9001\","
                     "\"bytes\":[\"05\",\"00\"]}]}\n");
}

// A line is printed before its instruction runs, with the text as the file has it, label included.
// B goes from 2 to 0, so DCR and JNZ appear twice; the second JNZ does not jump and the run leaves
// the code.
TEST_F(RunnerTest, TraceShowsAddressLineAndTextBeforeEachInstruction) {
    const std::string src = Write("t.asm", "MVI B,02\nLOOP: DCR B\nJNZ LOOP\n");
    const Outcome o = Run({"--trace", src});
    EXPECT_EQ(o.Exit, 0) << o.Err;
    EXPECT_EQ(o.Out.rfind("8000 1: MVI B,02\n"
                          "8002 2: LOOP: DCR B\n"
                          "8003 3: JNZ LOOP\n"
                          "8002 2: LOOP: DCR B\n"
                          "8003 3: JNZ LOOP\n"
                          "A=00 ",
                          0),
              0u)
        << o.Out;

    // With --json the trace goes to standard error, leaving one object.
    const Outcome j = Run({"--trace", "--json", src});
    // Standard output must begin with the object itself, or a JSON reader would stumble over the
    // trace lines.
    EXPECT_EQ(j.Out.front(), '{');
    EXPECT_EQ(j.Err.rfind("8000 1: MVI B,02\n", 0), 0u);
}

// --back N prints what the same run with N fewer steps prints, dumps, JSON
// and Intel HEX included, and with --explain the instruction that led there,
// however the run ended; the exit status stays the run's. Steps: the instructions of the whole run.
TEST_F(RunnerTest, BackPrintsWhatTheRunWithThatManyFewerStepsPrints) {
    // A program with its options, the number of instructions it executes and the distances to go
    // back. Steps is worked out by hand and then proved by two runs in the loop, because the
    // comparisons depend on it being exact.
    struct Case {
        const char* Name;
        const char* Source;
        std::vector<std::string> Options;
        std::int64_t Steps;
        std::vector<std::int64_t> Backs;
    };
    // The counts: 1 + 5*2 + 2 = 13 for the first loop; 2 + 6*6 = 38 for the second; 1 + 2*(1+5) +
    // 1 = 14 for the two calls. The last two programs do not end by themselves, so their limits,
    // 50 and 40, are the counts. The distances include 1 and, in three rows, the whole run.
    const Case cases[] = {
        {"a loop that ends in HLT",
         "MVI A,05\nLOOP: DCR A\nJNZ LOOP\nSTA 9000\nHLT\n",
         {"--dump", "9000-9000", "--explain"},
         13,
         {1, 2, 7, 12, 13}},
        {"memory and ports, leaving the code",
         "LXI H,9000\nMVI B,06\nLOOP: MOV M,B\nOUT 20\nINX H\nINR A\nDCR B\nJNZ LOOP\n",
         {"--json", "--explain", "--dump", "9000-9007", "--port", "20=77"},
         38,
         {1, 3, 20}},
        {"calls and the stack, with the options in the start",
         "LXI SP,9100\nCALL SUB\nCALL SUB\nHLT\nSUB: PUSH B\nINR C\nPOP B\nINR B\nRET\n",
         {"--set", "C=40", "--set", "CY=1", "--mem", "90FE=AA,BB", "--dump", "90F8-90FF"},
         14,
         {1, 4, 9, 13}},
        {"an endless loop cut by the step limit",
         "LOOP: INR A\nSTA 9000\nJMP LOOP\n",
         {"--max-steps", "50", "--dump", "9000-9000"},
         50,
         {1, 7, 49, 50}},
        // RIM patched over INR A: the run repeats it until the step limit.
        {"stuck on an opcode that is not implemented",
         "MVI A,01\nNOP\nINR A\nHLT\n",
         {"--mem", "8003=20", "--max-steps", "40"},
         40,
         {1, 38, 39, 40}},
    };
    for (const Case& c : cases) {
        const std::string src = Write("back.asm", c.Source);
        std::vector<std::string> options;
        // Drops --max-steps together with its value. The runs used for comparison set a limit of
        // their own, and giving the option twice is refused.
        for (std::size_t i = 0; i < c.Options.size(); ++i) {
            if (c.Options[i] == "--max-steps") {
                ++i;
            } else {
                options.push_back(c.Options[i]);
            }
        }
        // Works on a copy of the options, so they can be used again, and puts the source last.
        const auto with = [&](std::vector<std::string> args, std::vector<std::string> more) {
            args.insert(args.end(), more.begin(), more.end());
            args.push_back(src);
            return args;
        };
        const Outcome whole = Run(with(c.Options, {}));
        // Two runs fix Steps. With that limit the output equals the whole run, so it is not too
        // small; with one step less the run ends with status 3, so it is not too large.
        ASSERT_EQ(Run(with(options, {"--max-steps", std::to_string(c.Steps)})).Out, whole.Out)
            << c.Name;
        ASSERT_EQ(Run(with(options, {"--max-steps", std::to_string(c.Steps - 1)})).Exit, 3)
            << c.Name;
        for (const std::int64_t n : c.Backs) {
            SCOPED_TRACE(std::string(c.Name) + ", back " + std::to_string(n));
            const fs::path backHex = Dir / "back.hex", fewerHex = Dir / "fewer.hex";
            const Outcome back = Run(with(c.Options, {"--back", std::to_string(n), "--hex-out",
                                                      backHex.string() + "=8000-80FF,9000-90FF"}));
            // The reference: for 13 steps and n = 2 a run limited to 11 steps. The HEX ranges
            // cover the code and the memory the programs write to, so bytes that no dump shows are
            // compared as well.
            const Outcome fewer =
                Run(with(options, {"--max-steps", std::to_string(c.Steps - n), "--hex-out",
                                   fewerHex.string() + "=8000-80FF,9000-90FF"}));
            EXPECT_EQ(back.Out, fewer.Out);
            // Status and standard error are those of the whole run. The shorter run would report
            // its own step limit instead.
            EXPECT_EQ(back.Exit, whole.Exit);
            EXPECT_EQ(back.Err, whole.Err);
            EXPECT_EQ(Slurp(backHex), Slurp(fewerHex));
            // Two files that were not written would compare as equal, so the content must not be
            // empty.
            EXPECT_NE(Slurp(backHex), "");
        }
        // Back past the start: the state after assembly, and a note.
        const Outcome past = Run(with(c.Options, {"--back", std::to_string(c.Steps + 5)}));
        // Going back further than the run is long stops at its start, which is what a limit of 0
        // steps prints.
        EXPECT_EQ(past.Out, Run(with(options, {"--max-steps", "0"})).Out) << c.Name;
        EXPECT_NE(past.Err.find("pelmora-run: --back " + std::to_string(c.Steps + 5) + ": only " +
                                std::to_string(c.Steps) +
                                " instructions ran; this is the state after assembly\n"),
                  std::string::npos)
            << past.Err;
    }
}

// The explanation names the operands, the result and the reason for each flag. 3A + C6 = 100h
// leaves A = 00 with a carry, and the low digits A + 6 = 10h carry into the high digit. F=55 has
// the bits of Z, AC, P and CY set, the same four that the text explains with 1.
TEST_F(RunnerTest, ExplainSaysWhyTheFlagsAreWhatTheyAreAfterTheLastInstruction) {
    // The run ends when PC leaves the code, right after ADD B.
    const std::string src = Write("add.asm", "MVI A,3A\nMVI B,C6\nADD B\n");
    const Outcome o = Run({"--explain", src});
    EXPECT_EQ(o.Exit, 0) << o.Err;
    EXPECT_EQ(o.Out, "A=00 F=55 B=C6 C=00 D=00 E=00 H=00 L=00 SP=FFF0 PC=8005\n"
                     "S=0 Z=1 AC=1 P=1 CY=1\n"
                     "T-states: 18\n"
                     "Explanation: ADD B: 3A + C6 = 100h, A = 00; Z=1 result 0; "
                     "CY=1 carry out of bit 7; AC=1 low digits A + 6 = 10h ≥ 10; "
                     "P=1 even number of 1 bits; S=0 bit 7 clear\n"
                     "End of code encountered. The program would take 5.85 microsec on 8085 "
                     "(18 T-States)\n");

    // The JSON holds the same sentence in the field explanation, after the end of the run.
    const Outcome j = Run({"--json", "--explain", src});
    EXPECT_NE(j.Out.find(",\"end\":\"end of code\",\"explanation\":\"ADD B: 3A + C6 = 100h, "
                         "A = 00; Z=1 result 0;"),
              std::string::npos)
        << j.Out;
    // With a limit of 0 there is no last instruction: JSON has null and the text form a sentence
    // saying so.
    const Outcome none = Run({"--json", "--explain", "--max-steps", "0", src});
    EXPECT_NE(none.Out.find(",\"explanation\":null,"), std::string::npos) << none.Out;
    EXPECT_NE(Run({"--explain", "--max-steps", "0", src})
                  .Out.find("\nExplanation: no instruction was executed\n"),
              std::string::npos);

    const Outcome usage = Run({"--explain", "--no-run", src});
    EXPECT_EQ(usage.Exit, 2);
    EXPECT_NE(usage.Err.find("--explain cannot be combined with --no-run"), std::string::npos);
}

// The runner keeps the machine as it was at its polls (every 2^20 steps, the
// first after one) and runs the last stretch again: the instruction named is
// the last one, whether the run ends at a poll, before the second or past it.
TEST_F(RunnerTest, ExplainFindsTheLastOfAMillionInstructions) {
    // Three instructions a round, so step 3k+1 is an INR A, 3k+2 an INR B and 3k+3 the JMP. The
    // registers count the rounds modulo 256 and show which round the explanation comes from.
    const std::string src = Write("count.asm", "LOOP: INR A\nINR B\nJMP LOOP\n");
    struct Case {
        const char* Steps;
        const char* Line;
    };
    // Step 1,048,577 is 3*349,525 + 2, the 349,526th INR B. 349,526 is 55556h, so B goes from 55
    // to 56. Step 1,500,001 is 3*500,000 + 1, and 500,000 is 7A120h, so A goes from 20 to 21. An
    // explanation taken one round too early or too late would show other values.
    const Case cases[] = {
        {"1", "INR A: 00 + 1 = 01; Z=0 result not 0; CY unchanged; AC unchanged; "
              "P=0 odd number of 1 bits; S=0 bit 7 clear"},
        // Instruction 2^20 + 1, the 349,526th INR B.
        {"1048577", "INR B: 55 + 1 = 56; Z=0 result not 0; CY unchanged; AC unchanged; "
                    "P=1 even number of 1 bits; S=0 bit 7 clear"},
        // The 500,001st INR A.
        {"1500001", "INR A: 20 + 1 = 21; Z=0 result not 0; CY unchanged; AC unchanged; "
                    "P=1 even number of 1 bits; S=0 bit 7 clear"},
    };
    for (const Case& c : cases) {
        const Outcome o = Run({"--explain", "--max-steps", c.Steps, src});
        EXPECT_EQ(o.Exit, 3);
        EXPECT_NE(o.Out.find(std::string("\nExplanation: ") + c.Line + "\n"), std::string::npos)
            << c.Steps << "\n"
            << o.Out;
    }
}

TEST_F(RunnerTest, HelpVersionAndManPageAgree) {
    const Outcome help = Run({"--help"});
    EXPECT_EQ(help.Exit, 0);
    EXPECT_EQ(help.Out.rfind("Usage: pelmora-run [options] SOURCE\n", 0), 0u);

    const Outcome version = Run({"--version"});
    EXPECT_EQ(version.Exit, 0);
    EXPECT_EQ(version.Out, std::string("pelmora-run ") + PELMORA_VERSION + "\n");

    // Every option the help names is documented in the man page.
    std::string man = Slurp(PELMORA_RUN_MANPAGE);
    ASSERT_FALSE(man.empty());
    // The page's source writes a hyphen in an option as a backslash and a minus. They are turned
    // into plain hyphens first, or no option name would be found.
    man = std::regex_replace(man, std::regex(R"(\\-)"), "-");
    const std::regex option("--[a-z-]+");
    // A set, because the help can name an option more than once.
    std::set<std::string> named;
    for (std::sregex_iterator it(help.Out.begin(), help.Out.end(), option), end; it != end; ++it) {
        named.insert(it->str());
    }
    // Guards the loop below: if the pattern stopped matching the help, an empty set would let the
    // test pass without checking anything.
    EXPECT_GE(named.size(), 10u);
    for (const std::string& o : named) {
        EXPECT_NE(man.find(o), std::string::npos) << o;
    }
}

// The whole documented 8085: an interrupt-driven counter, each RST 7.5 edge
// raised before a numbered instruction, with the interrupt state printed.
TEST_F(RunnerTest, FullSetTakesInterruptsBeforeTheNumberedInstructions) {
    // The first four instructions store C3, 18 and 80 from 003C on, a JMP 8018 at the address
    // where RST 7.5 arrives. 8018 is the INR B after the HLT. The 0B for SIM enables the setting
    // of the masks, opens 7.5 and closes 6.5 and 5.5, and EI lets interrupts in. The handler has
    // to repeat EI, since taking an interrupt turns them off.
    const std::string src = Write("count.asm", "MVI A,C3\nSTA 003C\nLXI H,8018\nSHLD 003D\n"
                                               "MVI A,0B\nSIM\nEI\nMVI B,00\n"
                                               "LOOP: MOV A,B\nCPI 02\nJNZ LOOP\nHLT\n"
                                               "INR B\nEI\nRET\n");
    // Instructions 1-8 set up; 9 onwards loop. The edge before 9 is taken
    // at once (its acknowledge is instruction 9): 003C JMP, INR, EI, RET.
    const Outcome o =
        Run({"--full-8085", "--interrupt", "RST7.5@9", "--interrupt=rst7.5@30", "--sid", "1", src});
    EXPECT_EQ(o.Exit, 0) << o.Err;
    // The loop ends when it has read B = 02 into A, so both registers show that the two edges were
    // each counted once.
    EXPECT_EQ(o.Out.substr(0, 4), "A=02");
    EXPECT_NE(o.Out.find(" B=02 "), std::string::npos) << o.Out;
    // The masks are those of the 0B, the request for 7.5 is used up, IE is on again through the
    // handler's EI, and SID has the level given with --sid.
    EXPECT_NE(o.Out.find("\nIE=1 M7.5=0 M6.5=1 M5.5=1 I7.5=0 I6.5=0 I5.5=0 TRAP=0 INTR=0 SID=1 "
                         "SOD=0\n"),
              std::string::npos)
        << o.Out;

    // TRAP cannot be masked and comes before the first instruction, so neither SIM nor EI has run:
    // IE is 0 and the masks are still 1. The jump to 0024h leaves the program at once, which
    // counts as the end of the code.
    const Outcome j = Run({"--full-8085", "--json", "--interrupt", "TRAP@1", src});
    EXPECT_NE(j.Out.find("\"interrupts\":{\"IE\":0,\"M75\":1,\"M65\":1,\"M55\":1,\"I75\":0,"
                         "\"I65\":0,\"I55\":0,\"TRAP\":0,\"INTR\":0,\"SID\":0,\"SOD\":0}"),
              std::string::npos)
        << j.Out;
    EXPECT_NE(j.Out.find("\"end\":\"end of code\""), std::string::npos) << "TRAP went to 0024h";

    // Without the option nothing of it is printed, and the mnemonics fail.
    const Outcome plain = Run({src});
    // Without the option SIM is no known mnemonic, and the run fails in assembly with status 1.
    EXPECT_EQ(plain.Exit, 1);
    EXPECT_NE(plain.Err.find("Bad opcode - SIM"), std::string::npos) << plain.Err;
}

// EI and RST are one byte each and take 4 and 12 T-states, so the second stands at 8001 and the
// summary names 2 bytes.
TEST_F(RunnerTest, FullSetListingAndExplanationKnowTheFiveMnemonics) {
    const std::string src = Write("rst.asm", "EI\nRST 1\n");
    const Outcome listing = Run({"--full-8085", "--listing", "--no-run", src});
    EXPECT_EQ(listing.Exit, 0) << listing.Err;
    EXPECT_NE(listing.Out.find("8000  FB        4"), std::string::npos) << listing.Out;
    EXPECT_NE(listing.Out.find("8001  CF        12"), std::string::npos) << listing.Out;
    EXPECT_NE(listing.Out.find("2 bytes, 8000h-8001h"), std::string::npos) << listing.Out;

    // The limit of 2 stops the run right after RST 1, so that this is the last instruction and the
    // one explained.
    const Outcome explained = Run({"--full-8085", "--explain", "--max-steps", "2", src});
    EXPECT_NE(explained.Out.find("Explanation: RST 1"), std::string::npos) << explained.Out;
}

// --cpu intel: the undocumented instructions assemble, list and run with
// the chip's timing, and the state adds K and V; the other models refuse
// them, and --full-8085 is --cpu full.
TEST_F(RunnerTest, CpuChoosesTheProcessorModel) {
    // DSUB takes BC from HL: 0000 - 0001 = FFFF with a borrow, which sets CY. LDHI 05 puts HL + 5
    // into DE, and FFFF + 5 wraps to 0004. INR A goes from 7F to 80, a signed overflow, so V and S
    // are set while CY stays from the DSUB. K is 0, so JX5 does not jump and the run leaves the
    // code.
    const std::string src =
        Write("chip.asm", "START: LXI B,0001\nLXI H,0000\nDSUB\nLDHI 05\nMVI A,7F\nINR A\n"
                          "JX5 START\n");
    const Outcome text = Run({"--cpu", "intel", src});
    EXPECT_EQ(text.Exit, 0) << text.Err;
    EXPECT_NE(text.Out.find("A=80 F=93 B=00 C=01 D=00 E=04 H=FF L=FF"), std::string::npos)
        << text.Out;
    // K and V are added at the end of the flag line. In F=93 the V is bit 1, beside S, AC and CY.
    EXPECT_NE(text.Out.find("S=1 Z=0 AC=1 P=0 CY=1 K=0 V=1\n"), std::string::npos) << text.Out;
    // 10+10+10+10+7+4 and 7 for the jump not taken make 58.
    EXPECT_NE(text.Out.find("T-states: 58"), std::string::npos) << text.Out;

    const Outcome json = Run({"--cpu=intel", "--json", src});
    EXPECT_NE(json.Out.find(R"("CY":1,"K":0,"V":1})"), std::string::npos) << json.Out;
    const Outcome listing = Run({"--cpu", "intel", "--listing", "--no-run", src});
    EXPECT_NE(listing.Out.find("8006  08        10"), std::string::npos) << listing.Out;
    EXPECT_NE(listing.Out.find("800C  FD 00 80  10/7"), std::string::npos) << listing.Out;

    // The first two instructions are ordinary ones, so the first error in either model is the
    // DSUB.
    for (const char* model : {"classic", "full"}) {
        const Outcome refused = Run({"--cpu", model, src});
        EXPECT_EQ(refused.Exit, 1) << model;
        EXPECT_NE(refused.Err.find("Bad opcode - DSUB"), std::string::npos) << refused.Err;
    }
    const std::string rst = Write("rst.asm", "RST 1\n");
    // Both spellings choose the same model, so their listings must agree to the last character.
    EXPECT_EQ(Run({"--cpu", "full", "--listing", "--no-run", rst}).Out,
              Run({"--full-8085", "--listing", "--no-run", rst}).Out);
    // The --cpu classic that follows --full-8085 takes effect: RST is unknown again and assembly
    // fails.
    EXPECT_EQ(Run({"--full-8085", "--cpu", "classic", rst}).Exit, 1);
    const Outcome bad = Run({"--cpu", "z80", src});
    EXPECT_EQ(bad.Exit, 2);
    EXPECT_NE(bad.Err.find("the processor must be classic, full or intel"), std::string::npos)
        << bad.Err;
    const Outcome plain = Run({src});
    EXPECT_EQ(plain.Out.find("K="), std::string::npos) << plain.Out;
}

// The interrupt options exist only with the whole set and are refused without it, not ignored. The
// rest of the table covers the parts of NAME@N: an unknown name, INTR without the RST its device
// supplies, RST8 where the numbers end at 7, a count that must begin at 1, and a missing @N.
TEST_F(RunnerTest, FullSetOptionsAreChecked) {
    const std::string src = Write("n.asm", "NOP\n");
    struct Bad {
        std::vector<std::string> Args;
        const char* Message;
    };
    const Bad cases[] = {
        {{"--interrupt", "TRAP@3", src}, "option --interrupt needs --full-8085"},
        {{"--sid", "1", src}, "option --sid needs --full-8085"},
        {{"--full-8085", "--interrupt", "NMI@3", src}, "the name must be one of"},
        {{"--full-8085", "--interrupt", "INTR@3", src}, "INTR needs the RST it supplies"},
        {{"--full-8085", "--interrupt", "INTR=RST8@3", src}, "the name must be one of"},
        {{"--full-8085", "--interrupt", "TRAP@0", src}, "instruction number of 1 or more"},
        {{"--full-8085", "--interrupt", "TRAP", src}, "expected NAME@N"},
        {{"--full-8085", "--sid", "2", src}, "the level must be 0 or 1"},
        {{"--full-8085=1", src}, "option --full-8085 takes no value"},
    };
    for (const Bad& c : cases) {
        const Outcome o = Run(c.Args);
        EXPECT_EQ(o.Exit, 2) << c.Message;
        EXPECT_NE(o.Err.find(c.Message), std::string::npos) << o.Err;
    }
    // INTR with its RST: the device's RST 5 goes to 0028h, which holds 00.
    const Outcome intr = Run({"--full-8085", "--interrupt", "INTR=RST5@1", src});
    EXPECT_EQ(intr.Exit, 0) << intr.Err;
}

// Switches on 8255 port A copied to the LEDs on port B.
constexpr const char* SwitchesToLeds = "MVI A,90\nOUT 83\nIN 80\nOUT 81\nHLT\n";

// Each IN and OUT gives one line in the order of execution. The time is the T-states passed before
// the instruction: OUT 83 comes after the 7 of MVI, and IN 80 and OUT 81 follow at 17 and 27, 10
// later each. The 8255 at 80 has port A at 80, B at 81 and its control word at 83.
TEST_F(RunnerTest, PortLogHasEveryInAndOutWithItsTimeAndDevice) {
    const std::string src = Write("copy.asm", SwitchesToLeds);
    const std::string log = (Dir / "ports.csv").string();
    const Outcome o = Run({"--device", "8255@80", "--switches", "80=A5", "--port-log", log, src});
    EXPECT_EQ(o.Exit, 0) << o.Err;
    EXPECT_THAT(o.Out, ::testing::StartsWith("A=A5 "));
    EXPECT_EQ(Slurp(log), "tstates,port,value,device,access\n"
                          "7,83,90,8255 PPI,OUT\n"
                          "17,80,A5,8255 PPI,IN\n"
                          "27,81,A5,8255 PPI,OUT\n");
    // Without the device the same ports are plain latches; --switches sets one.
    const Outcome plain = Run({"--switches", "80=3C", "--port-log", log, src});
    EXPECT_EQ(plain.Exit, 0) << plain.Err;
    // The device column stays empty but keeps its comma, so the lines have five fields with or
    // without a chip.
    EXPECT_EQ(Slurp(log), "tstates,port,value,device,access\n"
                          "7,83,90,,OUT\n"
                          "17,80,3C,,IN\n"
                          "27,81,3C,,OUT\n");
}

// A paced run changes the wall clock only: the same state, report and ports.
TEST_F(RunnerTest, ClockPacesTheRunWithoutChangingWhatItDoes) {
    const std::string src = Write("copy.asm", SwitchesToLeds);
    const Outcome fast = Run({"--device", "8255@80", "--switches", "80=A5", src});
    // Compared with the unpaced run as a whole, so any trace of the pacing in the output would
    // show. The program has 7+10+10+10+5 = 42 T-states, about 0.4 ms at 100 kHz, so the test stays
    // quick.
    const Outcome paced =
        Run({"--clock", "100k", "--device", "8255@80", "--switches", "80=A5", src});
    EXPECT_EQ(paced.Exit, 0) << paced.Err;
    EXPECT_EQ(paced.Out, fast.Out);
    // --cycles sees every instruction, paced or not.
    const Outcome cycles = Run({"--cycles", src});
    const Outcome pacedCycles = Run({"--clock", "1M", "--cycles", src});
    EXPECT_EQ(pacedCycles.Out, cycles.Out);

    // 0 and 11M lie just outside the range of 1 to 10M. 1.5 has a fraction of a hertz, unlike
    // 3.072M, which comes to a whole number.
    for (const char* bad : {"0", "11M", "fast", "1.5"}) {
        const Outcome o = Run({"--clock", bad, src});
        EXPECT_EQ(o.Exit, 2) << bad;
        EXPECT_EQ(o.Err, std::string("pelmora-run: invalid --clock '") + bad +
                             "': expected a clock rate from 1 to 10M hertz (10, 100k, 3.072M)\n"
                             "Try 'pelmora-run --help' for more information.\n");
    }
    // 10 is a valid rate, so the refusal can only be about the combination with --check.
    EXPECT_EQ(Run({"--check", "--clock", "10", src}).Err,
              "pelmora-run: option --clock cannot be combined with --check\n"
              "Try 'pelmora-run --help' for more information.\n");
}

// The chips are placed before the program runs, so a refusal prints no state. An 8255 takes four
// ports: at 82 it would meet the one at 80 in port 82, and at FE it would need ports up to 101.
// Port 83 belongs to the chip but is its control port, where switches cannot be connected.
TEST_F(RunnerTest, DevicesThatCannotBeAttachedAreRefusedWithStatus2) {
    const std::string src = Write("copy.asm", SwitchesToLeds);
    const struct {
        std::vector<std::string> Args;
        std::string Err;
    } cases[] = {
        {{"--device", "8255@80", "--device", "8255@82"},
         "pelmora-run: --device 8255@82: 8255 PPI (82h-85h) and 8255 PPI (80h-83h) both claim "
         "port 82h\n"},
        {{"--device", "8255@FE"},
         "pelmora-run: --device 8255@FE: 8255 PPI at FEh needs ports up to 101h: the last port "
         "is FFh\n"},
        {{"--device", "8255@80", "--switches", "83=01"},
         "pelmora-run: --switches 83=...: port 83h belongs to the 8255 PPI and has no "
         "switches\n"},
        {{"--device", "6502@80"},
         "pelmora-run: invalid --device '6502@80': the kind must be one of 8253, 8254, 8255, 8279\n"
         "Try 'pelmora-run --help' for more information.\n"},
        {{"--device", "8255"},
         "pelmora-run: invalid --device '8255': expected KIND@NN, NN 0 to FF in hexadecimal, "
         "then any ,NAME=VALUE\n"
         "Try 'pelmora-run --help' for more information.\n"},
        {{"--port-log", src}, "pelmora-run: cannot write " + src + ": it is the source file\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.Args;
        args.push_back(src);
        const Outcome o = Run(args);
        EXPECT_EQ(o.Exit, 2) << c.Err;
        EXPECT_EQ(o.Err, c.Err);
        EXPECT_EQ(o.Out, "");
    }
    // The last row names the source as its log file; it must still hold the program afterwards.
    EXPECT_EQ(Slurp(src), SwitchesToLeds);
}

// Each instruction's cycles with the values on the bus, as text before the
// state and as the JSON array cycles; a conditional one as it went.
TEST_F(RunnerTest, CyclesGivesEachInstructionsBusValues) {
    const std::string src =
        Write("sta.asm", "START: MVI A,3C\r\nSTA 9000\r\nCPI 3C\r\nJNZ START\r\nHLT\r\n");
    const Outcome o = Run({"--cycles", src});
    EXPECT_EQ(o.Exit, 0) << o.Err;
    // The report up to the state, whose first characters are A=. The JNZ is not taken, so it reads
    // just the first byte of its address and has two cycles instead of three. STA has four, the
    // last a write of 3C to 9000. HLT ends with a bus idle cycle, which has no address and no
    // data.
    EXPECT_EQ(o.Out.substr(0, o.Out.find("A=")),
              "8000  MVI A,3C   OF 8000 3E | MR 8001 3C\n"
              "8002  STA 9000   OF 8002 32 | MR 8003 00 | MR 8004 90 | MW 9000 3C\n"
              "8005  CPI 3C     OF 8005 FE | MR 8006 3C\n"
              "8007  JNZ 8000   OF 8007 C2 | MR 8008 00\n"
              "800A  HLT        OF 800A 76 | BI\n");

    const Outcome j = Run({"--cycles", "--json", src});
    EXPECT_EQ(j.Exit, 0) << j.Err;
    EXPECT_NE(j.Out.find(R"("cycles":[{"address":"8000","instruction":"MVI A,3C","tstates":7,)"
                         R"("cycles":[{"cycle":"OF","tstates":4,"address":"8000","data":"3E"},)"
                         R"({"cycle":"MR","tstates":3,"address":"8001","data":"3C"}]},)"),
              std::string::npos)
        << j.Out;
    // The time is that of the jump not taken, 4+3 = 7, and the field taken tells a reader why it
    // is not 10.
    EXPECT_NE(j.Out.find(R"("instruction":"JNZ 8000","tstates":7,"taken":false,)"),
              std::string::npos);
    EXPECT_NE(j.Out.find(R"({"cycle":"BI","tstates":1}]}])"), std::string::npos);

    // The cycles describe the run as it went forward, so the combination with --back is a usage
    // error.
    EXPECT_EQ(Run({"--cycles", "--back", "1", src}).Exit, 2);
}

// The diagram of the run's last instruction as an SVG file; the run's own
// output stays as it is.
TEST_F(RunnerTest, TimingSvgDrawsTheLastInstruction) {
    const std::string src = Write("sta.asm", "MVI A,3C\r\nSTA 9000\r\nHLT\r\n");
    const std::string svg = (Dir / "sta.svg").string();
    // The limit of 2 makes STA 9000 the last instruction, before the HLT is reached.
    const Outcome o = Run({"--max-steps", "2", "--timing-svg", svg, src});
    // Status and output are compared with the same run without the picture, so the option may add
    // a file but change nothing else.
    EXPECT_EQ(o.Exit, Run({"--max-steps", "2", src}).Exit) << o.Err;
    EXPECT_EQ(o.Out, Run({"--max-steps", "2", src}).Out);
    const std::string picture = Slurp(svg);
    EXPECT_TRUE(picture.starts_with("<?xml")) << picture.substr(0, 80);
    EXPECT_NE(picture.find("<title>Timing diagram of STA 9000</title>"), std::string::npos);
    // STA takes four machine cycles, the opcode, two address bytes and the write, so the memory
    // write is M4, and 3C is the byte it puts on the bus.
    EXPECT_NE(picture.find(">M4 Memory Write</text>"), std::string::npos);
    EXPECT_NE(picture.find(">3C</text>"), std::string::npos);

    EXPECT_EQ(Run({"--timing-svg", svg, "--back", "1", src}).Exit, 2);
    const Outcome self = Run({"--timing-svg", src, src});
    EXPECT_EQ(self.Exit, 2);
    EXPECT_EQ(self.Err, "pelmora-run: cannot write " + src + ": it is the source file\n");
    EXPECT_EQ(Slurp(src), "MVI A,3C\r\nSTA 9000\r\nHLT\r\n");
}

} // namespace

namespace {

// The words from SP as the run left it, each with what put it there.
TEST_F(RunnerTest, StackShowsTheWordsFromSpWithWhatPutThem) {
    // SP starts at FFF0. PUSH B puts 1234 at FFEE and CALL its return address 8007 at FFEC. PUSH
    // PSW uses FFEA and POP PSW frees it, then PUSH D writes the same place again, so the note
    // there must name PUSH D and not the older PUSH PSW. The second HLT ends the run inside the
    // subroutine, with the three words still on the stack.
    const std::string src = Write("stack.asm", "LXI B,1234\nPUSH B\nCALL SUB\nHLT\n"
                                               "SUB: PUSH PSW\nPOP PSW\nPUSH D\nHLT\n");
    const Outcome o = Run({"--stack", "4", src});
    EXPECT_EQ(o.Exit, 0) << o.Err;
    // The fourth word lies where SP began. Nothing was pushed there, so it has a value but no
    // note.
    EXPECT_NE(o.Out.find("(79 T-States)\n"
                         "SP   FFEA  0000  PUSH D at 800Ah (line 7)\n"
                         "     FFEC  8007  return address of CALL at 8004h (line 3)\n"
                         "     FFEE  1234  PUSH B at 8003h (line 2)\n"
                         "     FFF0  0000\n"),
              std::string::npos)
        << o.Out;
    const Outcome j = Run({"--stack=2", "--json", src});
    // The raw strings need the delimiter x, because the notes contain a closing bracket followed
    // by a quote, which would end a plain one.
    EXPECT_NE(j.Out.find(R"x("stack":[{"address":"FFEA","value":"0000","note":"PUSH D at )x"
                         R"x(800Ah (line 7)"},{"address":"FFEC","value":"8007","note":)x"
                         R"x("return address of CALL at 8004h (line 3)"}])x"),
              std::string::npos)
        << j.Out;
    // A count of zero, one that is no number and one that is too large are usage errors with
    // status 2.
    for (const char* bad : {"0", "x", "40000"})
        EXPECT_EQ(Run({"--stack", bad, src}).Exit, 2) << bad;
}

} // namespace
