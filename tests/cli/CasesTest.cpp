// SPDX-License-Identifier: GPL-3.0-or-later
// Cases read from a program's comments and from case files, and one program
// checked against them.

#include "cli/Cases.h"

#include "cli/CaseCheck.h"
#include "cli/RunnerOptions.h"

#include <gtest/gtest.h>
#include <string>
#include <variant>
#include <vector>

namespace {

using namespace pelmora::cli;

// Turns a ReadCases result into a plain vector for the tests that expect good input. A CaseError
// becomes a recorded failure carrying its message and an empty vector, so a caller must check the
// size before it indexes. The default folder /lab is where the /lab/ in the expected load paths
// and messages below comes from.
std::vector<TestCase> Read(const std::string& text, const std::string& folder = "/lab") {
    auto read = ReadCases(text, folder);
    if (auto* bad = std::get_if<CaseError>(&read)) {
        // ADD_FAILURE rather than a fatal ASSERT, because those macros return without a value and
        // so do not compile in a function that returns a vector.
        ADD_FAILURE() << bad->Message;
        return {};
    }
    return std::get<std::vector<TestCase>>(read);
}

TEST(CasesTest, AProgramsCommentsGiveOneCasePerExpectLine) {
    const std::vector<TestCase> cases = Read("; Add two bytes\r\n"
                                             "; Input the bytes at 9000 and 9001 first\r\n"
                                             "; Expect the sum in 9002\r\n"
                                             "; Input  --mem 9000=9C,8B\r\n"
                                             ";Input --set B=01\r\n"
                                             "; Expect 9002=27,01 A=01 CY=0\r\n"
                                             "; Case no input\r\n"
                                             "; Expect: END=halt T<=79\r\n"
                                             "        LDA 9000 ; Input --mem 0=0 is code\r\n");
    // Fatal, since the lines below index cases[0] and cases[1].
    ASSERT_EQ(cases.size(), 2u);
    // Two Input lines before one Expect line add up, in their order. An option and its separate
    // value are joined with an equals sign, so --mem 9000=9C,8B is stored as --mem=9000=9C,8B.
    EXPECT_EQ(cases[0].Arguments, (std::vector<std::string>{"--mem=9000=9C,8B", "--set=B=01"}));
    // The line of a case is that of its Expect line, the sixth here, and not that of its first
    // Input.
    EXPECT_EQ(cases[0].Line, 6);
    ASSERT_EQ(cases[0].Expected.size(), 3u);
    EXPECT_EQ(cases[0].Expected[0].What, Expectation::Kind::Memory);
    EXPECT_EQ(cases[0].Expected[0].Where, 0x9002);
    EXPECT_EQ(cases[0].Expected[0].Bytes, (std::vector<std::uint8_t>{0x27, 0x01}));
    EXPECT_EQ(cases[1].Name, "no input");
    // Inputs belong to the next Expect line only: the second case does not inherit --mem and --set
    // from the first.
    EXPECT_TRUE(cases[1].Arguments.empty());
    EXPECT_EQ(cases[1].End, ExpectedEnd::Halt);
    // Index 1 is T<=79, so END=halt keeps a place in Expected as well as setting End.
    EXPECT_EQ(cases[1].Expected[1].Compare, Bound::AtMost);
    // CaseTitle takes an index from 0 and prints a number from 1: index 1 gives case 2.
    EXPECT_EQ(CaseTitle(cases[1], 1), "case 2 (no input)");
}

// The same reader on a case file, where the keywords stand without a semicolon and a # starts a
// comment. The lower-case keyword in "case small" is taken too.
TEST(CasesTest, ACaseFileSharesItsOptionsAndResolvesLoadsFromItsFolder) {
    const std::vector<TestCase> cases = Read("# lab 3\n"
                                             "Options --full-8085\n"
                                             "\n"
                                             "case small\n"
                                             "Input --load \"table one.dat\" --load-hex=/abs.hex\n"
                                             "Expect A=01\n"
                                             "Input --sid 1\n"
                                             "Expect PORT01=25 HL=9005 STEPS>=3\n");
    ASSERT_EQ(cases.size(), 2u);
    EXPECT_EQ(cases[0].Name, "small");
    // The shared Options come before the case's own arguments. Quotes keep the space in the file
    // name, the relative name is resolved against /lab, and the absolute /abs.hex stays as
    // written.
    EXPECT_EQ(cases[0].Arguments,
              (std::vector<std::string>{"--full-8085", "--load=/lab/table one.dat",
                                        "--load-hex=/abs.hex"}));
    // The second case gets the Options again but not the loads of the first, which its Expect line
    // used up.
    EXPECT_EQ(cases[1].Arguments, (std::vector<std::string>{"--full-8085", "--sid=1"}));
    EXPECT_EQ(cases[1].Expected[0].What, Expectation::Kind::Port);
    // A register pair is compared as one 16-bit Word, unlike memory, whose values are held in
    // Bytes.
    EXPECT_EQ(cases[1].Expected[1].Word, 0x9005);
    EXPECT_EQ(cases[1].Expected[2].Compare, Bound::AtLeast);
}

// The window's syntax and model go first, each unless the case sets its own.
TEST(CasesTest, TheWindowsChoicesComeFirstUnlessTheCaseMakesItsOwn) {
    using pelmora::AssemblyOptions;
    using pelmora::AssemblySyntax;
    using pelmora::ProcessorModel;
    using Args = std::vector<std::string>;
    // Default options stand for the classic syntax: the first row expects no argument to be added
    // for them.
    const AssemblyOptions classic{};
    const AssemblyOptions decimal{AssemblySyntax::Extended, 10};
    // In the third row these options give --syntax=extended alone. Radix 16 is not spelled out,
    // while the radix 10 of the options above is.
    const AssemblyOptions hex{AssemblySyntax::Extended, 16};
    // Given holds the case's own arguments, Options and Model what the window has chosen, and
    // Expected the arguments after PutChoicesFirst.
    struct Row {
        Args Given;
        AssemblyOptions Options;
        ProcessorModel Model;
        Args Expected;
    };
    // A choice made by the case suppresses the matching one of the window. With --syntax=classic
    // neither the syntax nor the radix 10 is added; with --radix=16 the syntax still is, but the
    // radix is not. Both --full-8085 and --cpu count as a choice of the model, so --cpu=intel
    // stays out.
    const Row rows[] = {
        {{"--set=B=01"}, classic, ProcessorModel::Classic, {"--set=B=01"}},
        {{"--set=B=01"},
         decimal,
         ProcessorModel::Chip,
         {"--syntax=extended", "--radix=10", "--cpu=intel", "--set=B=01"}},
        {{}, hex, ProcessorModel::WholeDocumented, {"--syntax=extended", "--cpu=full"}},
        {{"--syntax=classic"}, decimal, ProcessorModel::Classic, {"--syntax=classic"}},
        {{"--radix=16"}, decimal, ProcessorModel::Classic, {"--syntax=extended", "--radix=16"}},
        {{"--full-8085"}, classic, ProcessorModel::Chip, {"--full-8085"}},
        {{"--cpu=classic"}, classic, ProcessorModel::Chip, {"--cpu=classic"}},
        // An option whose name only begins the same is no choice.
        {{"--cpu-load=1"}, classic, ProcessorModel::Chip, {"--cpu=intel", "--cpu-load=1"}},
    };
    for (const Row& r : rows) {
        TestCase c;
        c.Arguments = r.Given;
        // Changes c.Arguments in place; order matters, as the comparison is element by element.
        PutChoicesFirst(c, r.Options, r.Model);
        // One row has no arguments, so the label for a failure must not read Given[0]
        // unconditionally.
        EXPECT_EQ(c.Arguments, r.Expected) << (r.Given.empty() ? "" : r.Given[0]);
    }
}

TEST(CasesTest, FaultsAreNamedWithTheirLine) {
    struct Row {
        const char* Text;
        int Line;
        // With nullptr only the start of the message is compared, namely the line number and the
        // opening quote.
        const char* Message;
    };
    const Row rows[] = {
        {"Expect A=1G\n", 1, "line 1: 'A=1G': a register holds a byte, 0 to FF in hexadecimal"},
        {"Expect CY=2\n", 1, "line 1: 'CY=2': a flag is 0 or 1"},
        {"Expect A<=05\n", 1, "line 1: 'A<=05': only T and STEPS take a bound (<, <=, >, >=)"},
        {"Expect T=-1\n", 1, "line 1: 'T=-1': expected a decimal count of 0 or more"},
        {"Expect FFFF=01,02\n", 1, "line 1: 'FFFF=01,02': the bytes run past FFFF"},
        {"Expect END=forever\n", 1,
         "line 1: 'END=forever': the end is halt, end-of-code or step-limit"},
        {"Expect Q=1\n", 1, nullptr}, // an unknown name lists the known ones
        {"Expect 9000\n", 1,
         "line 1: '9000' is not an expectation (NAME=VALUE, as A=05 or 9000=01,02)"},
        {"Expect\n", 1, "line 1: the Expect line names nothing"},
        {"# x\nInput --dump 9000-9001\nExpect A=00\n", 2, nullptr},
        {"Input prog.asm\nExpect A=00\n", 1, nullptr},
        {"Input --mem\nExpect A=00\n", 1, "line 1: option --mem needs a value"},
        {"Input --load \"a b\nExpect A=00\n", 1, "line 1: a quote is not closed"},
        {"Input --mem 9000=01\n", 1, "line 1: the Input line is followed by no Expect line"},
        {"Expect A=00\nhello\n", 2,
         "line 2: expected Input, Expect, Case or Options, or a # comment"},
        // Read by the runner's own parser: its own messages, at the Expect line.
        {"Input --mem 9000=1FF\nExpect A=00\n", 2,
         "line 2: invalid --mem '9000=1FF': each byte must be 0 to FF in hexadecimal"},
        {"Input --interrupt TRAP@1\nExpect A=00\n", 2,
         "line 2: option --interrupt needs --full-8085"},
        {"Input --switches 01\nExpect A=00\n", 2,
         "line 2: invalid --switches '01': expected NN=HH, both 0 to FF in hexadecimal"},
        {"Input --max-steps 5 --max-steps 6\nExpect A=00\n", 2,
         "line 2: option --max-steps given more than once"},
        {"; no cases here\r\nHLT\r\n", 0, "no case: no comment line begins with '; Expect'"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Text);
        auto read = ReadCases(row.Text, "/lab");
        // Fatal, because std::get below throws when the variant holds the cases instead.
        ASSERT_TRUE(std::holds_alternative<CaseError>(read));
        const CaseError& e = std::get<CaseError>(read);
        EXPECT_EQ(e.Line, row.Line);
        if (row.Message != nullptr) {
            EXPECT_EQ(e.Message, row.Message);
        } else {
            // rfind with position 0 tries a match at the start only, so it returns 0 for a
            // matching prefix and npos otherwise.
            EXPECT_EQ(e.Message.rfind("line " + std::to_string(row.Line) + ": '", 0), 0u)
                << e.Message;
        }
    }
}

// LDA 9000, ADD A, STA 9001, OUT 01, HLT: the byte doubled, into 9001 and port 01.
const std::string Doubler = "LDA 9000\r\nADD A\r\nSTA 9001\r\nOUT 01\r\nHLT\r\n";

// Takes a case text through Read and runs its single case on the source with CheckCase. If the
// text does not give exactly one case, the test is marked as failed and an empty result is
// returned, so that cases[0] is not read from an empty vector.
CaseResult CheckOne(const std::string& source, const std::string& caseText,
                    const CheckLimits& limits = {}) {
    const std::vector<TestCase> cases = Read(caseText);
    if (cases.size() != 1) {
        ADD_FAILURE() << "one case expected";
        return {};
    }
    return CheckCase(source, cases[0], limits);
}

// Each row runs Doubler against one Expect line. Items are compared in the order written and the
// first mismatch is kept: with A=26 9001=27 A=00 the report names 9001, and the later A=00 is not
// mentioned. PORT00=00,25 covers ports 00 and 01, so its 25 is compared with port 01. An input of
// 80 doubles to 100h, which leaves A=00 and sets CY. PC is 8009 because it stays on the HLT after
// 3+1+3+2 bytes.
TEST(CaseCheckTest, TheFirstDifferenceIsReportedWithBothSides) {
    struct Row {
        const char* Case;
        const char* Difference; // nullptr: the case passes
    };
    // 13 + 13 = 26: A=26, 9001=26, port 01 = 26; 5 instructions, 13+4+13+10+5 = 45 T-states.
    const Row rows[] = {
        {"Input --mem 9000=13\nExpect 9000=13,26 A=26 PORT01=26 T=45 STEPS=5 END=halt\n", nullptr},
        {"Input --mem 9000=13\nExpect CY=0 Z=0 S=0 P=0 AC=0 HL=0000 PC=8009 SP=FFF0\n", nullptr},
        {"Input --mem 9000=13\nExpect A=26 9001=27 A=00\n", "9001 is 26, expected 27"},
        {"Input --mem 9000=13\nExpect 9000=13,26,01\n", "9002 is 00, expected 01"},
        {"Input --mem 9000=13\nExpect PORT00=00,25\n", "port 01 is 26, expected 25"},
        {"Input --mem 9000=80\nExpect CY=0\n", "CY is 1, expected 0"},
        {"Input --mem 9000=80 --set H=12 --set L=34\nExpect HL=1235\n",
         "HL is 1234, expected 1235"},
        {"Expect PC=8000\n", "PC is 8009, expected 8000"},
        {"Expect T<45\n", "T is 45, expected below 45"},
        {"Expect T>=46\n", "T is 45, expected at least 46"},
        {"Expect STEPS<=4\n", "STEPS is 5, expected at most 4"},
        {"Expect END=end-of-code\n",
         "the run ended at HLT, expected it to run past the end of the code"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Case);
        const CaseResult r = CheckOne(Doubler, row.Case);
        if (row.Difference == nullptr) {
            // On a surprise the message shows the difference if there is one, else the error text,
            // so First is tested before it is read.
            EXPECT_EQ(r.Outcome, CaseResult::Status::Pass) << (r.First ? r.First->Text : r.Error);
        } else {
            EXPECT_EQ(r.Outcome, CaseResult::Status::Fail);
            ASSERT_TRUE(r.First);
            EXPECT_EQ(r.First->Text, row.Difference);
        }
    }
    // The same kind of difference again, this time through the separate fields, which carry the
    // bare item and values that Text puts into a sentence.
    const CaseResult r = CheckOne(Doubler, "Input --mem 9000=13\nExpect 9001=27\n");
    ASSERT_TRUE(r.First);
    EXPECT_EQ(r.First->Item, "9001");
    EXPECT_EQ(r.First->Actual, "26");
    EXPECT_EQ(r.First->Expected, "27");
    EXPECT_EQ(r.TStates, 45);
    EXPECT_EQ(r.Steps, 5);
    // The whole program counts, HLT included: 3+1+3+2+1 = 10 bytes.
    EXPECT_EQ(r.CodeBytes, 10u);
}

// Looks at what ends a run and whose limit applies. The loop is one MVI followed by OUT and JMP
// without end, so it can only be stopped from outside. A limit given in the case goes before the
// MaxSteps of the checker, and a stop at a limit is a failure unless the case names
// END=step-limit.
TEST(CaseCheckTest, AnEndlessLoopFailsAtItsLimitUnlessTheCaseExpectsIt) {
    const std::string loop = "MVI A,01\r\nAGAIN:\r\nOUT 02\r\nJMP AGAIN\r\n";
    // 1001 steps are the MVI and 500 rounds of two. Port 02 does hold 01 by then, so the failure
    // comes from the end of the run and not from the port.
    CaseResult r = CheckOne(loop, "Input --max-steps 1001\nExpect PORT02=01\n");
    EXPECT_EQ(r.Outcome, CaseResult::Status::Fail);
    EXPECT_EQ(r.End, "step limit");
    ASSERT_TRUE(r.First);
    EXPECT_EQ(r.First->Text, "the run reached the step limit of 1001 instructions, expected it "
                             "to end by itself (HLT or the end of the code)");

    r = CheckOne(loop, "Input --max-steps 1001\nExpect END=step-limit PORT02=01 STEPS=1001\n");
    EXPECT_EQ(r.Outcome, CaseResult::Status::Pass) << (r.First ? r.First->Text : "");

    // The checker's own limit stands in for the runner's default only.
    r = CheckOne(loop, "Expect END=step-limit STEPS=11\n", {.MaxSteps = 11, .Time = {}});
    EXPECT_EQ(r.Outcome, CaseResult::Status::Pass);
    r = CheckOne(loop, "Input --max-steps 21\nExpect END=step-limit STEPS=21\n",
                 {.MaxSteps = 11, .Time = {}});
    EXPECT_EQ(r.Outcome, CaseResult::Status::Pass);
    // A case's limit that happens to equal the runner's default is its own too.
    const std::string counted = "MVI B,10\r\nDOWN:\r\nDCR B\r\nJNZ DOWN\r\nHLT\r\n";
    // 10 is hexadecimal, so the loop runs 16 times: 1 + 16*2 + 1 = 34 steps. That is above the
    // checker's 11, so reaching HLT shows that the limit from the case was used although its value
    // equals the default.
    r = CheckOne(counted,
                 "Input --max-steps " + std::to_string(DefaultMaxSteps) +
                     "\nExpect END=halt STEPS=34\n",
                 {.MaxSteps = 11, .Time = {}});
    EXPECT_EQ(r.Outcome, CaseResult::Status::Pass) << (r.First ? r.First->Text : r.Error);

    // Without a step limit the clock ends it.
    r = CheckOne(loop, "Input --max-steps 0\nExpect A=01\n",
                 {.MaxSteps = pelmora::NoStepLimit, .Time = {}});
    EXPECT_EQ(r.End, "step limit"); // --max-steps 0 is a limit of its own
    // With no step limit on either side, the 50 ms are the only thing that stops this loop.
    r = CheckOne(loop, "Expect A=01\n",
                 {.MaxSteps = pelmora::NoStepLimit, .Time = std::chrono::milliseconds(50)});
    EXPECT_EQ(r.End, "time limit");
    ASSERT_TRUE(r.First);
    EXPECT_EQ(r.First->Text, "the run was stopped after 50 ms, expected it to end by itself (HLT "
                             "or the end of the code)");
}

TEST(CaseCheckTest, AssemblyAndLoadFaultsAreErrorsNotFailures) {
    CaseResult r = CheckOne("MVI A,01\r\nFOO\r\nHLT\r\n", "Expect A=01\n");
    EXPECT_EQ(r.Outcome, CaseResult::Status::Error);
    EXPECT_EQ(r.AssemblyLine, 2);
    EXPECT_FALSE(r.Error.empty());

    r = CheckOne(Doubler, "Input --load missing.dat\nExpect A=01\n");
    EXPECT_EQ(r.Outcome, CaseResult::Status::Error);
    EXPECT_EQ(r.AssemblyLine, 0);
    // Only the start is compared; what follows the colon is the reason for the failed read.
    EXPECT_EQ(r.Error.rfind("cannot read data file /lab/missing.dat: ", 0), 0u) << r.Error;
}

} // namespace
