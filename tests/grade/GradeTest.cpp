// SPDX-License-Identifier: GPL-3.0-or-later
// pelmora-grade on a small class: every kind of submission gets its row, in
// the table on the terminal, in grades.csv and in report.html.

#include "grade/GradeMain.h"
#include "grade/Report.h"
#include "support/ProgramTest.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using pelmora::test::Outcome;
using pelmora::test::Slurp;

// The sum of 9000 and 9001 into 9002.
const char* const Reference = "; Lab 1: add two bytes\r\n"
                              "; Input  --mem 9000=01,02\r\n"
                              "; Expect 9002=03\r\n"
                              "; Case with a carry\r\n"
                              "; Input  --mem 9000=9C,8B\r\n"
                              "; Expect 9002=27\r\n"
                              "LDA 9000\r\nMOV B,A\r\nLDA 9001\r\nADD B\r\nSTA 9002\r\nHLT\r\n";

// Checks that the page's tags nest (void elements aside) and counts the rows
// of the summary table's body.
struct HtmlShape {
    // Starts as balanced and is cleared at the first fault, whose description goes into Problem.
    bool Balanced = true;
    std::string Problem;
    int GradeRows = 0;
    bool External = false; // a src= or href= that leaves the page
};

// Keeps a stack of open tags: an opening tag is pushed, and a closing tag must match the top. It
// stops at the first mismatch, so the row count is complete only if Balanced is true.
HtmlShape ParseHtml(const std::string& html) {
    static const std::set<std::string> Void{"meta", "br", "hr", "img", "input", "link"};
    HtmlShape shape;
    std::vector<std::string> open;
    bool inGrades = false;
    // The groups are the slash of a closing tag, the name and the attributes. A doctype does not
    // match, because "!" is not allowed at the start of the name.
    const std::regex tag(R"(<(/?)([a-zA-Z0-9]+)([^>]*)>)");
    std::string body = html;
    // The script and style are text, not markup.
    for (const char* element : {"script", "style"}) {
        // [\s\S] matches line breaks, which "." does not, and *? stops at the nearest closing tag.
        // The opening tag is matched without attributes.
        const std::regex inner(std::string("<") + element + ">[\\s\\S]*?</" + element + ">");
        body = std::regex_replace(body, inner, std::string("<") + element + "></" + element + ">");
    }
    for (std::sregex_iterator it(body.begin(), body.end(), tag), end; it != end; ++it) {
        const bool closing = (*it)[1] == "/";
        const std::string name = (*it)[2];
        const std::string attributes = (*it)[3];
        // A reference starting with # stays within the page; any other one counts as external.
        if (std::regex_search(attributes, std::regex(R"((src|href)="(?!#))"))) {
            shape.External = true;
        }
        // These elements have no closing tag and would stay on the stack for good.
        if (Void.count(name) != 0) {
            continue;
        }
        if (!closing) {
            open.push_back(name);
            if (name == "table" && attributes.find("id=\"grades\"") != std::string::npos) {
                inGrades = true;
            }
            // Requires an open tbody, so a heading row outside it is not counted.
            if (name == "tr" && inGrades &&
                std::find(open.begin(), open.end(), "tbody") != open.end()) {
                ++shape.GradeRows;
            }
            continue;
        }
        // For <b><i></b> the top of the stack is i, and the problem reads "</b> closes i".
        if (open.empty() || open.back() != name) {
            shape.Balanced = false;
            shape.Problem = "</" + name + "> closes " + (open.empty() ? "nothing" : open.back());
            return shape;
        }
        open.pop_back();
        if (name == "table") {
            inGrades = false;
        }
    }
    // Names the innermost tag left open.
    if (!open.empty()) {
        shape.Balanced = false;
        shape.Problem = "<" + open.back() + "> is never closed";
    }
    return shape;
}

// Runs the pelmora-grade program on files made in the test's folder. MakeClass is called by the
// tests that need it, not by SetUp.
class GradeTest : public pelmora::test::ProgramTest {
protected:
    GradeTest() : ProgramTest(PELMORA_GRADE_PATH) {}

    void SetUp() override {
        // The base class goes first, because the next line already uses Dir.
        ProgramTest::SetUp();
        fs::create_directories(Dir / "class" / "frank");
    }

    // The class: one of each kind of submission.
    void MakeClass() {
        // The second case adds 9C and 8B to 127 and expects the low byte, 27.
        Write("ref.asm", Reference);
        std::string program = Reference;
        // Cuts off the comment header, so a submission is just the code and the cases come from
        // the reference alone.
        program.erase(0, program.find("LDA"));
        Write("class/ann.asm", program);
        std::string wrong = program;
        // With 01 and 02 in memory, B holds 01 and A holds 02, so SUB B stores 01 where 03 is
        // expected.
        wrong.replace(wrong.find("ADD B"), 5, "SUB B");
        Write("class/bob.txt", wrong);
        // The second line lacks its operand, which gives an error with a line number.
        Write("class/cid.8085", "LDA 9000\r\nMVI A\r\nHLT\r\n");
        // Loops for ever, so the run ends at the step limit.
        Write("class/dan.asm", "AGAIN:\r\nJMP AGAIN\r\n");
        // The literal is split so that the E is not read as part of the hex escape. The length of
        // 10 keeps the NULs.
        Write("class/eve.asm", std::string("\x7F"
                                           "ELF\0\0\0\x01\x02\0",
                                           10));
        Write("class/frank/lab1.asm", program);
        Write("class/gus.asm", "   \r\n");
        // The extension is not that of a program, so this file gets no row and is not among the 8.
        Write("class/notes.md", "not a program");
        // Would pass every case if it were followed; the expected row shows that it is not.
        fs::create_symlink(Dir / "ref.asm", Dir / "class" / "hal.asm");
    }
};

TEST_F(GradeTest, EverySubmissionGetsItsRowWithItsReason) {
    MakeClass();
    const Outcome o = Run({"--jobs", "3", "--max-steps", "100000", (Dir / "ref.asm").string(),
                           (Dir / "class").string()});
    ASSERT_EQ(o.Exit, 0) << o.Err;
    EXPECT_NE(o.Out.find("8 submissions, 2 passed every case\n"), std::string::npos) << o.Out;
    // Not a terminal: a line per submission.
    EXPECT_NE(o.Err.find("1/8 ann.asm: 2 of 2 passed\n"), std::string::npos) << o.Err;

    // Without an output option the results go next to the class folder, under its name with
    // "-grades" added.
    const fs::path out = Dir / "class-grades";
    const std::string csv = Slurp(out / "grades.csv");
    std::istringstream lines(csv);
    std::map<std::string, std::string> rows; // file -> the rest of its row
    std::string line;
    // getline stops at LF and leaves the CR, which is why the expected rows end in \r.
    std::getline(lines, line);
    EXPECT_EQ(line, "student,file,passed,total,first failure,T-states,instructions,bytes\r");
    while (std::getline(lines, line)) {
        // Cuts at the first two commas and uses the file as the key: "ann,ann.asm,2,2,..." is
        // stored under "ann.asm" as "ann|2,2,...". This works because no student or file name here
        // contains a comma.
        const auto comma = line.find(',');
        const auto second = line.find(',', comma + 1);
        rows[line.substr(comma + 1, second - comma - 1)] =
            line.substr(0, comma) + "|" + line.substr(second + 1);
    }
    ASSERT_EQ(rows.size(), 8u) << csv;
    // One run takes 13 + 4 + 13 + 4 + 13 + 5 = 52 T-states for 6 instructions; two cases make 104
    // and 12. The last 12 is the program's size in bytes, which is not added up over the cases.
    EXPECT_EQ(rows["ann.asm"], "ann|2,2,,104,12,12\r");
    EXPECT_EQ(rows["frank/lab1.asm"], "frank|2,2,,104,12,12\r");
    EXPECT_EQ(rows["bob.txt"], "bob|0,2,\"case 1: 9002 is 01, expected 03\",104,12,12\r");
    // Compares just the beginning, leaving the assembler's own wording free to change.
    EXPECT_EQ(rows["cid.8085"].rfind("cid|0,2,does not assemble: line 2: ", 0), 0u)
        << rows["cid.8085"];
    // Both cases run to the limit: 2 x 100000 jumps of 10 T-states each make 2000000. The failure
    // text is quoted because it contains a comma.
    EXPECT_EQ(rows["dan.asm"], "dan|0,2,\"case 1: the run reached the step limit of 100000 "
                               "instructions, expected it to end by itself (HLT or the end of "
                               "the code)\",2000000,200000,3\r");
    EXPECT_EQ(rows["eve.asm"], "eve|0,2,\"a binary file, not a program text\",0,0,0\r");
    EXPECT_EQ(rows["gus.asm"], "gus|0,2,empty,0,0,0\r");
    EXPECT_EQ(rows["hal.asm"], "hal|0,2,\"a symbolic link, not followed\",0,0,0\r");

    const std::string html = Slurp(out / "report.html");
    const HtmlShape shape = ParseHtml(html);
    EXPECT_TRUE(shape.Balanced) << shape.Problem;
    EXPECT_FALSE(shape.External);
    EXPECT_EQ(shape.GradeRows, 8);
    EXPECT_NE(html.find("<td>9002</td><td>03</td><td>01</td>"), std::string::npos)
        << "bob's first difference side by side: item, expected, actual";
    EXPECT_NE(html.find("class=\"histogram\""), std::string::npos);

    // Nothing but the two files, in the output folder only.
    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(out)) {
        written.insert(entry.path().filename().string());
    }
    EXPECT_EQ(written, (std::set<std::string>{"grades.csv", "report.html"}));
    // The file with the cases must come through the run unchanged.
    EXPECT_EQ(Slurp(Dir / "ref.asm"), Reference);
}

TEST_F(GradeTest, TheOutputFolderNeverLeadsOutside) {
    MakeClass();
    const std::string cases = (Dir / "ref.asm").string(), folder = (Dir / "class").string();
    // A link in the folder's place is refused; one at a file's name is replaced, not followed.
    fs::create_directory(Dir / "elsewhere");
    fs::create_directory_symlink(Dir / "elsewhere", Dir / "linked");
    Outcome o = Run({"-o", (Dir / "linked").string(), cases, folder});
    EXPECT_EQ(o.Exit, 2);
    EXPECT_NE(o.Err.find("it is a symbolic link or not a folder"), std::string::npos) << o.Err;

    fs::create_directory(Dir / "out");
    // Stands for a file outside the output folder; writing through the link would overwrite it.
    Write("victim.csv", "keep");
    fs::create_symlink(Dir / "victim.csv", Dir / "out" / "grades.csv");
    // Also covers the forms with "=" and the long name of -o. The low step limit keeps the endless
    // program short.
    o = Run({"--max-steps=1000", "--output=" + (Dir / "out").string(), cases, folder});
    EXPECT_EQ(o.Exit, 0) << o.Err;
    EXPECT_EQ(Slurp(Dir / "victim.csv"), "keep");
    EXPECT_FALSE(fs::is_symlink(Dir / "out" / "grades.csv"));

    // An output folder inside the class is no student.
    o = Run({"--max-steps", "1000", "-o", (Dir / "class" / "grades").string(), cases, folder});
    EXPECT_EQ(o.Exit, 0) << o.Err;
    // A row of the table would start with the student's name, here "grades".
    EXPECT_EQ(o.Out.find("\ngrades "), std::string::npos) << o.Out;
    // On the second run the folder already holds results, and they must not be counted as a
    // submission either.
    o = Run({"--max-steps", "1000", "-o", (Dir / "class" / "grades").string(), cases, folder});
    EXPECT_NE(o.Out.find("8 submissions"), std::string::npos) << o.Out;
}

TEST_F(GradeTest, BadUsageAndBadCasesStopBeforeAnythingIsWritten) {
    MakeClass();
    Write("bad.cases", "Expect A=1G\n");
    const std::string folder = (Dir / "class").string();
    // Error is the beginning of the message, so what follows it may vary.
    struct Row {
        std::vector<std::string> Args;
        std::string Error;
    };
    // The "x" given for the cases does not exist; the expected messages show that faulty options
    // are reported before it is opened.
    const Row rows[] = {
        {{folder}, "pelmora-grade: expected CASES and FOLDER\n"},
        {{"--jobs", "0", "x", folder}, "pelmora-grade: invalid --jobs '0': expected a number"},
        {{"--time-limit", "-1", "x", folder}, "pelmora-grade: invalid --time-limit '-1'"},
        {{"--frobnicate", "x", folder}, "pelmora-grade: unknown option --frobnicate\n"},
        {{(Dir / "bad.cases").string(), folder},
         "pelmora-grade: " + (Dir / "bad.cases").string() + ": line 1: 'A=1G': a register"},
        {{(Dir / "none.cases").string(), folder}, "pelmora-grade: cannot read "},
        {{(Dir / "ref.asm").string(), (Dir / "nowhere").string()},
         "pelmora-grade: cannot list " + (Dir / "nowhere").string() + ": it is not a folder\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Error);
        const Outcome o = Run(row.Args);
        EXPECT_EQ(o.Exit, 2);
        EXPECT_EQ(o.Err.rfind(row.Error, 0), 0u) << o.Err;
    }
    // None of the runs named an output folder, so this default one is where results would have
    // appeared.
    EXPECT_FALSE(fs::exists(Dir / "class-grades"));
}

TEST(GradeReportTest, NamesFromSubmissionsCannotBreakTheCsvOrThePage) {
    pelmora::grade::Grade g;
    // A spreadsheet would take a cell starting with "=" for a formula.
    g.From.Student = "=HYPERLINK(\"x\")";
    g.From.File = "<b>a</b>,\".asm";
    g.FirstFailure = "-1";
    const std::string csv = pelmora::grade::GradesCsv({g}, 1);
    // Student and failure get a leading apostrophe, since "=" and "-" can both start a formula.
    // Fields with quotes or commas are quoted and their inner quotes doubled; '-1 needs no quotes.
    EXPECT_NE(csv.find("\r\n\"'=HYPERLINK(\"\"x\"\")\",\"<b>a</b>,\"\".asm\",0,1,'-1,0,0,0\r\n"),
              std::string::npos)
        << csv;
    const std::string html = pelmora::grade::ReportHtml({g}, {}, "t");
    // The raw tag must be absent and its escaped form present, so dropping the name altogether
    // would fail as well.
    EXPECT_EQ(html.find("<b>a</b>"), std::string::npos);
    EXPECT_NE(html.find("&lt;b&gt;a&lt;/b&gt;,&quot;.asm"), std::string::npos);
    EXPECT_TRUE(ParseHtml(html).Balanced) << ParseHtml(html).Problem;
}

// One submission and one case are counted in the singular.
TEST(GradeReportTest, OneOfAThingIsSingular) {
    pelmora::grade::Grade g;
    g.Passed = 1;
    pelmora::cli::TestCase c;
    const std::string summary = pelmora::grade::SummaryText({g}, 1);
    // The line break in front makes sure that the number is exactly 1 and not the end of a longer
    // one.
    EXPECT_TRUE(summary.ends_with("\n1 submission, 1 passed every case\n")) << summary;
    const std::string html = pelmora::grade::ReportHtml({g}, {c}, "t");
    EXPECT_NE(html.find("<p>1 submission, 1 case; 1 passed every case.</p>"), std::string::npos)
        << html;
    // Two of each give the plural, so a fixed singular would not pass.
    EXPECT_NE(pelmora::grade::ReportHtml({g, g}, {c, c}, "t").find("<p>2 submissions, 2 cases;"),
              std::string::npos);
}

TEST(GradeManPageTest, EveryOptionOfTheHelpIsDocumented) {
    std::string man = Slurp(PELMORA_GRADE_MANPAGE);
    ASSERT_FALSE(man.empty());
    // Man pages write a hyphen as \-, so these are turned into plain ones before the options are
    // looked up.
    man = std::regex_replace(man, std::regex(R"(\\-)"), "-");
    // A named string, because the iterator below keeps referring to its characters.
    const std::string help = pelmora::grade::GradeHelpText;
    // Finds the long option names only; a short form such as -o is not looked up.
    const std::regex option("--[a-z-]+");
    for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it) {
        EXPECT_NE(man.find(it->str()), std::string::npos) << it->str();
    }
}

} // namespace
