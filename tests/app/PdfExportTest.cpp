// SPDX-License-Identifier: GPL-3.0-or-later
// pelmora --export-pdf, read back as a reader and a printer would: the text
// with pdftotext, the pages drawn with pdftoppm.

#include "support/ExecProgram.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// pdftotext keeps the columns' order but not their exact spacing.
bool Holds(const std::string& text, const std::string& pattern) {
    // The search matches anywhere in the text, and a plain space in a pattern does not match a
    // line break. A pattern therefore has to fit on one line of pdftotext's output, with " +"
    // wherever the gap between two columns may vary.
    return std::regex_search(text, std::regex(pattern));
}

std::string Slurp(const fs::path& path) {
    // A file that cannot be opened gives an empty string instead of an error, so a check on the
    // text fails with nothing shown instead of stopping the test program.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test works in a directory of its own. The helpers write to fixed names in it (out, err,
// text, page.ppm), so a result has to be read before the next call of the same helper.
class PdfExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the name it made over the six X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/pelmora-pdf-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Dir = pattern;
    }
    void TearDown() override { fs::remove_all(Dir); }

    int Exec(const std::string& program, const std::vector<std::string>& args) {
        const int status =
            pelmora::test::ExecProgram(program, args, (Dir / "out").c_str(), (Dir / "err").c_str());
        // A program ended by a signal gives -1, which no test expects, so a crash cannot pass for
        // one of the exit codes 0, 1 or 2.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // pdftotext's reading of the PDF, in its layout.
    std::string Text(const fs::path& pdf) {
        // An ASSERT cannot stand in a function that returns a value, so a failure here is recorded
        // and the test goes on with whatever the text file holds.
        EXPECT_EQ(Exec("/usr/bin/pdftotext", {"-layout", pdf.string(), (Dir / "text").string()}),
                  0);
        return Slurp(Dir / "text");
    }

    // Page 1 drawn at 40 dpi: how many of its pixels are clearly coloured
    // (not grey), and whether any ink is on it at all.
    std::pair<int, bool> Colours(const fs::path& pdf) {
        // With -singlefile pdftoppm adds no page number to the name, which is why the picture is
        // read back as page.ppm.
        EXPECT_EQ(Exec("/usr/bin/pdftoppm", {"-r", "40", "-f", "1", "-l", "1", "-singlefile",
                                             pdf.string(), (Dir / "page").string()}),
                  0);
        const std::string ppm = Slurp(Dir / "page.ppm");
        // "P6\nW H\n255\n" then RGB triples.
        std::size_t at = 0;
        // Four separators end the header's four fields, and the step after the fourth leaves the
        // index on the first pixel byte. For "P6\n2 1\n255\n" that is index 11. An empty file
        // leaves it at 0 and the result is no colour and no ink.
        for (int fields = 0; fields < 4 && at < ppm.size(); ++at) {
            fields += ppm[at] == '\n' || ppm[at] == ' ' ? 1 : 0;
        }
        int coloured = 0;
        bool ink = false;
        // The bound leaves out an incomplete triple at the end.
        for (std::size_t i = at; i + 2 < ppm.size(); i += 3) {
            // Where char is signed, a byte over 127 would come out negative without the cast and
            // upset both sums below.
            const int r = static_cast<unsigned char>(ppm[i]);
            const int g = static_cast<unsigned char>(ppm[i + 1]);
            const int b = static_cast<unsigned char>(ppm[i + 2]);
            // Grey has three equal channels and a spread of 0, so the soft edges of black letters
            // do not count. Pure blue (0, 0, 255) has a spread of 255 and does.
            coloured += std::max({r, g, b}) - std::min({r, g, b}) > 60 ? 1 : 0;
            // White adds up to 765 and black to 0; below 300 the channels average under 100, which
            // is dark enough for print.
            ink = ink || r + g + b < 300;
        }
        return {coloured, ink};
    }

    fs::path Dir;
};

TEST_F(PdfExportTest, TheSourceHasItsHeadingLineNumbersAndColours) {
    const fs::path source = Dir / "count.asm";
    std::string program = "; Count down\r\n        MVI A,05\r\nLOOP:\r\n        DCR A\r\n"
                          "        JNZ LOOP ; again\r\n        HLT\r\n";
    // The unnamed stream is closed at the end of this statement, so the whole file is on disk
    // before the program starts. Binary mode keeps the CR LF as written.
    std::ofstream(source, std::ios::binary) << program;
    ASSERT_EQ(Exec(PELMORA_APP_PATH, {"--export-pdf", source.string(), (Dir / "c.pdf").string()}),
              0)
        << Slurp(Dir / "err");
    const std::string text = Text(Dir / "c.pdf");
    EXPECT_NE(text.find("count.asm"), std::string::npos) << text;
    EXPECT_NE(text.find("Page 1 of 1"), std::string::npos) << text;
    // The \b keeps the 2 from matching as the last digit of a longer number such as 12.
    EXPECT_TRUE(Holds(text, R"(\b2 +MVI A,05)")) << text;
    EXPECT_TRUE(Holds(text, R"(\b5 +JNZ LOOP ; again)")) << text;
    const auto [coloured, ink] = Colours(Dir / "c.pdf");
    EXPECT_TRUE(ink);
    EXPECT_GT(coloured, 0) << "the mnemonics and the comments in the editor's colours";

    ASSERT_EQ(Exec(PELMORA_APP_PATH, {"--export-pdf", source.string(), (Dir / "bw.pdf").string(),
                                      "--black-and-white"}),
              0);
    EXPECT_EQ(Colours(Dir / "bw.pdf").first, 0);

    // A long program runs onto numbered pages.
    for (int i = 0; i < 200; ++i) {
        program += "        NOP\r\n";
    }
    std::ofstream(source, std::ios::binary) << program;
    ASSERT_EQ(Exec(PELMORA_APP_PATH, {"--export-pdf", source.string(), (Dir / "l.pdf").string()}),
              0);
    const std::string pages = Text(Dir / "l.pdf");
    std::smatch first;
    // The match keeps iterators into the searched string, so that string has to be a named
    // variable that outlives it.
    ASSERT_TRUE(std::regex_search(pages, first, std::regex(R"(Page 1 of (\d+))"))) << pages;
    const int count = std::stoi(first[1]);
    EXPECT_GE(count, 3); // about 70 rows to an A4 page
    for (int page = 2; page <= count; ++page) {
        EXPECT_TRUE(Holds(pages, "Page " + std::to_string(page) + " of " + first[1].str()));
    }
    EXPECT_TRUE(Holds(pages, R"(\b206 +NOP)"));
}

TEST_F(PdfExportTest, TheListingHasAddressesBytesAndTStates) {
    const fs::path source = Dir / "five.asm";
    std::ofstream(source, std::ios::binary) << "MVI A,05\r\nHLT\r\n";
    ASSERT_EQ(Exec(PELMORA_APP_PATH,
                   {"--export-pdf", source.string(), (Dir / "l.pdf").string(), "--listing"}),
              0)
        << Slurp(Dir / "err");
    const std::string text = Text(Dir / "l.pdf");
    EXPECT_NE(text.find("five.asm (listing)"), std::string::npos) << text;
    EXPECT_TRUE(Holds(text, R"(Addr +Bytes +T +Source)")) << text;
    EXPECT_TRUE(Holds(text, R"(8000 +3E 05 +7 +MVI A,05)")) << text;

    // This source has no Input or Expect comments, so the listing must end without a timing
    // section.
    EXPECT_EQ(text.find("Timing"), std::string::npos) << "no cases, no run";

    // With cases of its own, each case that ends by itself gives its timing.
    std::ofstream(source, std::ios::binary) << "; Input --set A=01\r\n; Expect A=00\r\n"
                                               "; Case at once\r\n; Input --set A=FF\r\n"
                                               "; Expect A=00\r\n"
                                               "LOOP: INR A\r\nJNZ LOOP\r\nHLT\r\n";
    ASSERT_EQ(Exec(PELMORA_APP_PATH,
                   {"--export-pdf", source.string(), (Dir / "t.pdf").string(), "--listing"}),
              0);
    const std::string timed = Text(Dir / "t.pdf");
    // 255 INR of 4, 254 JNZ taken of 10 and one not of 7, HLT 5.
    // A page's width wraps the lines.
    EXPECT_TRUE(Holds(timed, R"(Timing of case 1: End of code encountered\. The program would)"))
        << timed;
    EXPECT_TRUE(Holds(timed, R"(\(3572 T-States\))")) << timed;
    EXPECT_TRUE(Holds(timed, R"(Timing of case 2 \(at once\): End of code encountered)")) << timed;
    // Case 2 starts with A=FF, so the first INR already gives 00: INR 4, JNZ not taken 7 and HLT 5
    // make 16.
    EXPECT_TRUE(Holds(timed, R"(\(16 T-States\))")) << timed;

    // MVI A lacks its second operand, so the listing cannot be assembled. That gives exit code 1
    // and no PDF, while a missing source file or a missing output name gives 2.
    std::ofstream(source, std::ios::binary) << "MVI A\r\n";
    EXPECT_EQ(Exec(PELMORA_APP_PATH,
                   {"--export-pdf", source.string(), (Dir / "x.pdf").string(), "--listing"}),
              1);
    EXPECT_FALSE(fs::exists(Dir / "x.pdf"));
    EXPECT_EQ(Exec(PELMORA_APP_PATH,
                   {"--export-pdf", (Dir / "none.asm").string(), (Dir / "x.pdf").string()}),
              2);
    EXPECT_EQ(Exec(PELMORA_APP_PATH, {"--export-pdf", source.string()}), 2);
}

} // namespace
