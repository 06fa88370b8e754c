// SPDX-License-Identifier: GPL-3.0-or-later
// pelmora-run --check end to end: its lines, its JSON and its exit status.

#include "support/ProgramTest.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using pelmora::test::Outcome;

// The sum of 9000 and 9001 into 9002, the carry into 9003.
const char* const AddBytes = "; Add two bytes\r\n"
                             "; Input  --mem 9000=9C,8B\r\n"
                             "; Expect 9002=27,01 A=01\r\n"
                             "; Input  --mem 9000=01,02\r\n"
                             "; Expect 9002=03,00 T<=100\r\n"
                             "LDA 9000\r\nMOV B,A\r\nLDA 9001\r\nADD B\r\nSTA 9002\r\n"
                             "MVI A,00\r\nACI 00\r\nSTA 9003\r\nHLT\r\n";

// Hands the path of the pelmora-run executable to ProgramTest, so that Run in the tests below
// starts that program.
class CheckTest : public pelmora::test::ProgramTest {
protected:
    CheckTest() : ProgramTest(PELMORA_RUN_PATH) {}
};

// Runs one program and an altered copy against the same cases, as text and as JSON. In the first
// case 9C + 8B = 127h, so 9002 holds 27, the carry 01 goes to 9003 and is still in A. Status 0
// means that the cases passed, 5 that at least one failed.
TEST_F(CheckTest, EachCaseGivesALineAndTheStatusSaysWhetherAllPassed) {
    const std::string good = Write("good.asm", AddBytes);
    Outcome o = Run({"--check", good});
    EXPECT_EQ(o.Exit, 0) << o.Err;
    EXPECT_EQ(o.Out, "case 1: PASS\ncase 2: PASS\n2 of 2 cases passed\n");
    EXPECT_EQ(o.Err, "");

    // ADD B became SUB B: the student's program against the teacher's cases.
    std::string wrongText = AddBytes;
    // With SUB B the first case gives 8B - 9C = EF instead of 27, and the second 02 - 01 = 01
    // instead of 03. These are the values in the two FAIL lines below.
    wrongText.replace(wrongText.find("ADD B"), 5, "SUB B");
    wrongText.erase(0, wrongText.find("LDA")); // a student's file without the header
    const std::string wrong = Write("wrong.asm", wrongText);
    // --cases accepts an assembly source as well: the cases are read from the comments of good,
    // and the program to run is wrong, which has none left.
    o = Run({"--check", "--cases", good, wrong});
    EXPECT_EQ(o.Exit, 5);
    EXPECT_EQ(o.Out, "case 1: FAIL: 9002 is EF, expected 27\n"
                     "case 2: FAIL: 9002 is 01, expected 03\n"
                     "0 of 2 cases passed\n");

    o = Run({"--check", "--json", "--cases=" + good, wrong});
    EXPECT_EQ(o.Exit, 5);
    EXPECT_NE(o.Out.find("\"cases\":[{\"case\":1,\"name\":\"\",\"line\":3,\"result\":\"fail\","
                         "\"end\":\"halt\",\"tstates\":79,\"instructions\":9,\"difference\":{"
                         "\"item\":\"9002\",\"actual\":\"EF\",\"expected\":\"27\",\"text\":"
                         "\"9002 is EF, expected 27\"}}"),
              std::string::npos)
        << o.Out;
    EXPECT_NE(o.Out.find("\"passed\":0,\"total\":2}\n"), std::string::npos) << o.Out;

    // The command line's options go to every case, before the case's own.
    const std::string cases = Write("lab.cases", "Input --mem 9000=05\nExpect 9002=07\n"
                                                 "Case from the command line\nExpect 9002=03\n");
    // Case 1 sets 9000 to 05 over the 01 from the command line and keeps the 02 at 9001, so the
    // sum is 07. Case 2 has no input of its own and gets 01 + 02 = 03. The cases in the comments
    // of good play no part once --cases is given.
    o = Run({"--check", "--mem", "9000=01,02", "--cases", cases, good});
    EXPECT_EQ(o.Exit, 0) << o.Out << o.Err;
    EXPECT_EQ(o.Out, "case 1: PASS\ncase 2 (from the command line): PASS\n2 of 2 cases passed\n");
}

TEST_F(CheckTest, TheSyntaxComesFromTheCaseFileOrTheCommandLine) {
    const std::string program = Write("equ.asm", "COUNT EQU 5\r\n        MVI A,COUNT\r\n"
                                                 "        HLT\r\n");
    const std::string extended =
        Write("ext.cases", "Options --syntax extended --radix 10\nExpect A=05\n");
    const std::string plain = Write("plain.cases", "Expect A=05\n");
    EXPECT_EQ(Run({"--check", "--cases", extended, program}).Exit, 0);
    EXPECT_EQ(Run({"--check", "--syntax", "extended", "--cases", plain, program}).Exit, 0);
    const Outcome classic = Run({"--check", "--cases", plain, program});
    EXPECT_EQ(classic.Exit, 1);
    EXPECT_EQ(classic.Err.rfind(program + ":1: ", 0), 0u) << classic.Err;
}

// Separates status 1, a program that does not assemble, from status 2, a fault in the options, the
// case file or a data file. In both no case line is printed.
TEST_F(CheckTest, AssemblyErrorsAndBadInputHaveTheirOwnStatus) {
    const std::string good = Write("good.asm", AddBytes);
    const std::string broken = Write("broken.asm", "; x\r\n; Expect A=00\r\nMVI A\r\nHLT\r\n");
    Outcome o = Run({"--check", broken});
    EXPECT_EQ(o.Exit, 1);
    EXPECT_EQ(o.Out, "");
    EXPECT_EQ(o.Err.rfind(broken + ":3: ", 0), 0u) << o.Err;
    // With --json the error is data too, and no case ran.
    o = Run({"--check", "--json", broken});
    EXPECT_EQ(o.Exit, 1);
    // The case still counts in total although it did not run, so a reader of the JSON sees 0 of 1
    // and not an empty success.
    EXPECT_EQ(o.Out, "{\"file\":\"" + broken +
                         "\",\"error\":{\"line\":3,\"message\":\"Bad operand\"},"
                         "\"cases\":[],\"passed\":0,\"total\":1}\n")
        << o.Out;
    // The message goes to standard error too, so --json adds to the plain report and does not
    // replace it.
    EXPECT_EQ(o.Err.rfind(broken + ":3: ", 0), 0u) << o.Err;

    struct Row {
        std::vector<std::string> Args;
        std::string Error; // the start of standard error
    };
    const std::string badCases = Write("bad.cases", "Input --mem 9000=01\nExpect A=5G\n");
    // The relative name is looked up in the folder of the case file: the expected message below
    // names none.dat inside Dir.
    const std::string loads = Write("loads.cases", "Input --load none.dat\nExpect A=00\n");
    const std::string plain = Write("plain.asm", "HLT\r\n");
    // The command line's options are joined with those of the case, so a limit given in both
    // places is a duplicate and is refused, not overridden.
    const std::string steps = Write("steps.cases", "Input --max-steps 6\nExpect A=00\n");
    const Row rows[] = {
        {{"--check", "--cases", badCases, good},
         "pelmora-run: " + badCases + ": line 2: 'A=5G': a register holds a byte"},
        {{"--check", "--cases", (Dir / "none.cases").string(), good},
         "pelmora-run: cannot read " + (Dir / "none.cases").string() + ": "},
        {{"--check", "--cases", loads, good},
         "pelmora-run: case 1: cannot read data file " + (Dir / "none.dat").string() + ": "},
        {{"--check", plain}, "pelmora-run: " + plain + ": no case: no comment line begins"},
        {{"--check", "--max-steps", "5", "--cases", steps, good},
         "pelmora-run: " + steps + ": line 2: option --max-steps given more than once"},
        {{"--cases", good, good}, "pelmora-run: option --cases needs --check"},
        {{"--check", "--dump", "9000-9001", good},
         "pelmora-run: option --dump cannot be combined with --check"},
        {{"--check", "--trace", good}, "pelmora-run: option --trace cannot be combined"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Error);
        o = Run(row.Args);
        EXPECT_EQ(o.Exit, 2);
        EXPECT_EQ(o.Out, "");
        EXPECT_EQ(o.Err.rfind(row.Error, 0), 0u) << o.Err;
    }
}

} // namespace
