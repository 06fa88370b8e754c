// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/AsmHighlighter.h"

#include "editor/PositionAdapter.h"
#include "editor/SourceEditor.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace pelmora {
namespace {

// Checks the colouring of assembler source by reading formats back from the document's text
// layouts, with no painting involved. The table-driven suites fill a fresh editor and ask LookAt
// about one character, first with the default syntax, then with the extended one. LookAt turns
// exact colour, weight and slant into a Look, so even a slightly different shade fails. Other
// tests ask the highlighter directly which words it knows, and check that colouring neither counts
// as an edit nor moves the caret.
enum class Look { Plain, Mnemonic, Comment, CommentMnemonic };

// GoogleTest prints a Look through this operator when an expectation fails. The enum value indexes
// the array, so the names must stay in the order of the enumerators.
std::ostream& operator<<(std::ostream& out, Look look) {
    const char* names[] = {"plain", "mnemonic", "comment", "comment mnemonic"};
    return out << names[static_cast<int>(look)];
}

// What the highlighter gave the character at a CR LF position, checked
// against the exact colour, weight and slant of each look.
Look LookAt(const SourceEditor& editor, int position) {
    const QTextDocument& doc = *editor.document();
    // The document holds a line break as one character, the test texts as two. In "NOP\r\n\tMvI
    // B,05" position 6 is the M: document position 5, in a block starting at 4, hence offset 1.
    const int docPosition = ToDocPosition(doc, position);
    const QTextBlock block = doc.findBlock(docPosition);
    const int offset = docPosition - block.position();
    QTextCharFormat format;
    // Ranges are relative to the block and exclude their end. If several cover the offset the last
    // one wins; if none does, the format stays default, which reads as black, upright and not
    // bold, and so as plain.
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        if (offset >= range.start && offset < range.start + range.length)
            format = range.format;
    const QColor colour = format.foreground().color();
    const bool bold = format.fontWeight() == QFont::Bold;
    const bool italic = format.fontItalic();
    if (colour == QColor(0, 0, 0) && !bold && !italic)
        return Look::Plain;
    if (colour == QColor(0, 0, 255) && bold && !italic)
        return Look::Mnemonic;
    // Weight is left out of this test because it tells the two comment looks apart: a mnemonic
    // inside a comment keeps its bold but takes the comment's colour and slant.
    if (colour == QColor(125, 0, 0) && italic)
        return bold ? Look::CommentMnemonic : Look::Comment;
    // This failure doesn't stop the test, so a value must still be returned. The test fails even
    // where Plain was the expected look.
    ADD_FAILURE() << "unexpected format at " << position << ": " << colour.name().toStdString()
                  << (bold ? " bold" : "") << (italic ? " italic" : "");
    return Look::Plain;
}

// Name becomes part of the test's name, so it must be unique within its suite and made of
// characters GoogleTest accepts there, without spaces.
struct FormatCase {
    const char* Name;
    std::string Text;
    int Position;
    Look Expected;
};

class HighlightTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(HighlightTest, GivesTheLookAtThePosition) {
    const FormatCase& c = GetParam();
    SourceEditor editor;
    editor.SetText(c.Text);
    // No event loop runs between filling the editor and this check, so the formats must be in
    // place when SetText returns.
    EXPECT_EQ(LookAt(editor, c.Position), c.Expected) << c.Text;
}

// Positions count CR LF as two characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, HighlightTest,
    ::testing::Values(
        FormatCase{"LowerCaseMnemonic", "mov a,b", 0, Look::Mnemonic},
        FormatCase{"LowerCaseMnemonicEnd", "mov a,b", 2, Look::Mnemonic},
        FormatCase{"LowerCaseOperandPlain", "mov a,b", 4, Look::Plain},
        FormatCase{"UpperCaseMnemonic", "MOV A,B", 1, Look::Mnemonic},
        FormatCase{"UpperCaseOperandsPlain", "MOV A,B", 6, Look::Plain},
        FormatCase{"MixedCaseOnSecondLine", "NOP\r\n\tMvI B,05", 6, Look::Mnemonic},
        FormatCase{"LabelContainingMnemonicPlain", "ADDR:", 0, Look::Plain},
        FormatCase{"LabelContainingMnemonicColonPlain", "ADDR:", 4, Look::Plain},
        FormatCase{"LabelThatIsAMnemonic", "CALL:", 3, Look::Mnemonic},
        FormatCase{"LabelThatIsAMnemonicColonPlain", "CALL:", 4, Look::Plain},
        FormatCase{"CpiWholeWord", "CPI 3AH", 2, Look::Mnemonic},
        FormatCase{"OperandNumberPlain", "CPI 3AH", 4, Look::Plain},
        FormatCase{"DigitsJoinTheWord", "JMP2 X", 0, Look::Plain},
        FormatCase{"UnderscoreJoinsTheWord", "MOV_1:", 0, Look::Plain},
        FormatCase{"CommentStart", "MOV A,B ; add the numbers", 8, Look::Comment},
        FormatCase{"CommentPlainWord", "MOV A,B ; add the numbers", 14, Look::Comment},
        FormatCase{"MnemonicInCommentStaysBold", "MOV A,B ; add the numbers", 10,
                   Look::CommentMnemonic},
        FormatCase{"CodeBeforeCommentUnchanged", "MOV A,B ; add the numbers", 0, Look::Mnemonic},
        FormatCase{"CommentEndsAtItsLine", "; x\r\nHLT", 5, Look::Mnemonic},
        FormatCase{"SecondSemicolonIsComment", "; a ; b", 6, Look::Comment},
        FormatCase{"CommentOnLastLineRunsToTheEnd", "HLT\r\n; the end", 13, Look::Comment},
        FormatCase{"NoSemicolonNoDarkRed", "LXI H,9000H\r\nMOV M,A", 9, Look::Plain}),
    [](const auto& info) { return std::string(info.param.Name); });

// A fixture of its own lets the same kind of row run under the other syntax, and lets both suites
// use the prefix "Cases".
class ExtendedHighlightTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ExtendedHighlightTest, GivesTheLookAtThePosition) {
    const FormatCase& c = GetParam();
    SourceEditor editor;
    // Set before the text goes in, so the rows test text that arrives with the extended syntax
    // already on.
    editor.SetExtendedSyntax(true);
    editor.SetText(c.Text);
    EXPECT_EQ(LookAt(editor, c.Position), c.Expected) << c.Text;
}

// With the extended syntax the directives look like mnemonics, and its
// comment forms like comments.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtendedHighlightTest,
    ::testing::Values(FormatCase{"Directive", "        org 2000H", 9, Look::Mnemonic},
                      FormatCase{"DirectiveAfterName", "COUNT EQU 5", 7, Look::Mnemonic},
                      FormatCase{"NamePlain", "COUNT EQU 5", 0, Look::Plain},
                      FormatCase{"HashDirective", "# DB 1", 2, Look::Mnemonic},
                      FormatCase{"DoubleSlashComment", "NOP // x", 5, Look::Comment},
                      FormatCase{"BlockCommentOverLines", "NOP /* a\r\nMOV A,B */ HLT", 11,
                                 Look::CommentMnemonic},
                      FormatCase{"AfterBlockComment", "NOP /* a\r\nMOV A,B */ HLT", 21,
                                 Look::Mnemonic},
                      FormatCase{"SemicolonInAString", "DB ';', 1 ; x", 4, Look::Plain},
                      FormatCase{"SemicolonAfterAString", "DB ';', 1 ; x", 12, Look::Comment}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(AsmHighlighter, DirectivesArePlainInTheClassicSyntax) {
    SourceEditor editor;
    editor.SetText("ORG 2000H // x");
    EXPECT_EQ(LookAt(editor, 0), Look::Plain);
    // Position 11 is the second slash, which the extended syntax would show as a comment.
    EXPECT_EQ(LookAt(editor, 11), Look::Plain);
}

TEST(AsmHighlighter, KnowsTheSeventyFiveMnemonics) {
    QTextDocument doc;
    AsmHighlighter highlighter(&doc);
    EXPECT_EQ(highlighter.MnemonicCount(), 75);
    // The mixed spellings show that case is ignored. The refused words below include real 8085
    // instructions, such as RIM and RST, that the default set leaves out, and the empty string.
    for (const char* word : {"LDAX", "xthl", "Sui", "XRI", "PCHL", "RPO", "OUT", "CPE"})
        EXPECT_TRUE(highlighter.IsMnemonic(QString::fromLatin1(word))) << word;
    for (const char* word : {"RIM", "SIM", "EI", "DI", "RST", "ADDR", "A", ""})
        EXPECT_FALSE(highlighter.IsMnemonic(QString::fromLatin1(word))) << word;
}

TEST(AsmHighlighter, KnowsTheChipsMnemonicsOnlyInItsModel) {
    QTextDocument doc;
    AsmHighlighter highlighter(&doc);
    const char* chip[] = {"DSUB", "arhl", "RDEL", "LDHI", "LDSI", "RSTV",
                          "SHLX", "JNK",  "JNX5", "LHLX", "JK",   "jx5"};
    highlighter.SetInstructionSet(OpcodeSet::WholeDocumented);
    for (const char* word : chip)
        EXPECT_FALSE(highlighter.IsMnemonic(QString::fromLatin1(word))) << word;
    highlighter.SetInstructionSet(OpcodeSet::Chip);
    // The twelve are the words in chip, so that array and this sum must change together. RST,
    // refused by default, is known here as well.
    EXPECT_EQ(highlighter.MnemonicCount(), 80 + 12);
    for (const char* word : chip)
        EXPECT_TRUE(highlighter.IsMnemonic(QString::fromLatin1(word))) << word;
    EXPECT_TRUE(highlighter.IsMnemonic(QStringLiteral("RST")));
    // Going back must drop the added words: the count falls from 92 to 75, so a set replaces the
    // one before it instead of adding to it.
    highlighter.SetInstructionSet(OpcodeSet::Classic);
    EXPECT_EQ(highlighter.MnemonicCount(), 75);
}

TEST(AsmHighlighter, RecolouringRaisesNoEdit) {
    SourceEditor editor;
    // The spy is attached before SetText so that the one signal from filling the editor is
    // counted. Events are processed before each count so that a signal delivered late can't slip
    // past.
    QSignalSpy edits(&editor, &SourceEditor::TextEdited);
    editor.SetText("MOV A,B ; copy");
    QCoreApplication::processEvents();
    EXPECT_EQ(edits.count(), 1);
    editor.Recolour();
    QCoreApplication::processEvents();
    EXPECT_EQ(edits.count(), 1);
    EXPECT_EQ(LookAt(editor, 0), Look::Mnemonic);
}

TEST(AsmHighlighter, EditRecoloursTheLineAndKeepsTheCaret) {
    SourceEditor editor;
    editor.SetText("MO A,B\r\nHLT");
    EXPECT_EQ(LookAt(editor, 0), Look::Plain);
    editor.SetSelStart(2);
    editor.ReplaceSelection(QStringLiteral("V"));
    EXPECT_EQ(LookAt(editor, 0), Look::Mnemonic);
    EXPECT_EQ(editor.SelStart(), 3);
    // The semicolon turns the first line into ";MOV A,B", so M is now at 1, A at 5 and the H of
    // HLT at 10. The second line must keep its look, as a semicolon comment ends with its line.
    editor.SetSelStart(0);
    editor.ReplaceSelection(QStringLiteral(";"));
    EXPECT_EQ(LookAt(editor, 1), Look::CommentMnemonic);
    EXPECT_EQ(LookAt(editor, 5), Look::Comment);
    EXPECT_EQ(LookAt(editor, 10), Look::Mnemonic);
    EXPECT_EQ(editor.SelStart(), 1);
}

} // namespace
} // namespace pelmora
