// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/ExtendedAssembler.h"

#include "assembler/AssemblyFixture.h"
#include "assembler/AssemblyText.h"
#include "assembler/ExtendedSyntaxHint.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace pelmora {
namespace {

// Feeds small programs to the extended assembler and checks the bytes, errors, notes, code map and
// start address it leaves behind. The tables of byte and error cases drive two parameterized
// tests, while the single tests cover results that need several checks or a second assembly.
// Machine and state last for one whole test, so a second Assemble there works on what the first
// one left, and some tests depend on that. The tests at the end go through AssembleEditorText
// instead, where the classic syntax applies unless options are passed.
class ExtendedFixture : public AssemblyFixture {
protected:
    // Radix 16 makes a number without a suffix hexadecimal; a test that wants another radix
    // changes this before it calls Assemble.
    AssemblyOptions Options{AssemblySyntax::Extended, 16};

    // The classic set is the default, so a test of RST, EI or the chip's instructions has to name
    // a wider one.
    bool Assemble(const Lines& lines, OpcodeSet set = OpcodeSet::Classic) {
        return AssembleExtended(EditorText(lines), *Machine, *State, Options, set);
    }

    // One row per error, in the order the assembler holds them; used both as the message of a
    // failed check and as the value compared.
    std::string Errors() const {
        std::string all;
        for (const AssemblyError& e : State->Extended.Errors) {
            all += std::to_string(e.Line) + ": " + e.Message + "\n";
        }
        return all;
    }
};

struct BytesCase {
    const char* Name;
    Lines Source;
    int Address; // where the bytes are expected
    Bytes Expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BytesCase. Without it a failing case is printed as raw bytes instead of its name.
void PrintTo(const BytesCase& c, std::ostream* os) {
    *os << c.Name;
}

class ExtendedBytes : public ExtendedFixture, public ::testing::WithParamInterface<BytesCase> {};

TEST_P(ExtendedBytes, AssemblesTo) {
    const BytesCase& c = GetParam();
    // Stops here on failure, since a failed assembly writes nothing and comparing memory would
    // only add noise.
    ASSERT_TRUE(Assemble(c.Source)) << Errors();
    EXPECT_EQ(MemoryAt(c.Address, c.Expected.size()), c.Expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Directives, ExtendedBytes, ::testing::Values(
    BytesCase{"org_places_the_code", {"ORG 2000H", "MVI A,5"}, 0x2000, {0x3E, 0x05}},
    BytesCase{"hash_and_dot_prefixes", {"# ORG 2000H", ".db 1", "#DB 2"}, 0x2000, {1, 2}},
    BytesCase{"equ_constant_used_before_and_after", {"MVI A,COUNT", "COUNT EQU 10T", "MVI B,COUNT"},
              0x8000, {0x3E, 10, 0x06, 10}},
    BytesCase{"equ_with_colon", {"PORT: EQU 40H", "OUT PORT"}, 0x8000, {0xD3, 0x40}},
    BytesCase{"set_takes_a_new_value", {"N SET 1", "DB N", "N SET N+1", "DB N"}, 0x8000, {1, 2}},
    BytesCase{"db_bytes_and_strings", {"DB 1,'AB',\"C;D\",'it''s', -1"}, 0x8000,
              {1, 'A', 'B', 'C', ';', 'D', 'i', 't', '\'', 's', 0xFF}},
    BytesCase{"dw_little_endian", {"DW 1234H, 'AB', LABEL", "LABEL: NOP"}, 0x8000,
              {0x34, 0x12, 0x42, 0x41, 0x06, 0x80}},
    BytesCase{"ds_reserves_without_writing", {"DS 3", "X: NOP", "LXI H,X"}, 0x8003,
              {0x00, 0x21, 0x03, 0x80}},
    BytesCase{"end_stops_reading", {"NOP", "END", "this is not read"}, 0x8000, {0x00}},
    BytesCase{"ignored_directives", {"CPU \"8085.TBL\"", "TITLE 'x'", "PAGE 60", "NAME M",
              "# BEGIN 8000H", "NOP"}, 0x8000, {0x00}},
    BytesCase{"radix_10_and_back", {"RADIX 10", "DB 10, 1010B, 99D, 0FFH", "RADIX 16", "DB 10"},
              0x8000, {10, 10, 99, 0xFF, 0x10}}));

// In radix 16 a trailing B or D is a digit: 1B is 1Bh, and 1010B AND 0FFH is 1010Bh masked to 0Bh.
// Octal 17O is 8 + 7 = 15. In 'AB' the first character is the high byte, 4142h, so LXI stores 42
// then 41. FFH, with no leading zero, could be a name and counts as a number because no such
// symbol exists.
INSTANTIATE_TEST_SUITE_P(Numbers, ExtendedBytes, ::testing::Values(
    BytesCase{"no_suffix_is_hex", {"MVI A,3F", "LXI D,1B"}, 0x8000, {0x3E, 0x3F, 0x11, 0x1B, 0x00}},
    BytesCase{"suffixes", {"DB 0FFH, 10T, 1010Y, 17O, 17Q, 0x1F, 1010B AND 0FFH"}, 0x8000,
              {0xFF, 10, 10, 15, 15, 0x1F, 0x0B}},
    BytesCase{"characters", {"MVI A,'A'", "LXI H,'AB'"}, 0x8000, {0x3E, 0x41, 0x21, 0x42, 0x41}},
    BytesCase{"word_that_reads_as_hex", {"MVI A,FFH", "MVI B,FF"}, 0x8000, {0x3E, 0xFF, 0x06, 0xFF}},
    BytesCase{"lower_case", {"mvi a,0ffh", "lxi h,0x1f"}, 0x8000, {0x3E, 0xFF, 0x21, 0x1F, 0x00}}));

// The less obvious results: 10-12 is 16 - 18 = -2, stored as FEh. NOT 1+1 is NOT 2, low byte FDh,
// where (NOT 1)+1 would give FFh. HIGH binds tighter than plus, so HIGH V+1 is 12h + 1 = 13h,
// while HIGH(V+100H) takes the high byte of 1334h. The dollar sign is the address where its line
// starts: 2001h for the JMP, 2004h for the DW. In the last case three 3-byte instructions put
// START at 8009h, so START+3 is 800Ch.
INSTANTIATE_TEST_SUITE_P(Expressions, ExtendedBytes, ::testing::Values(
    BytesCase{"arithmetic", {"DB 2+3*4, (2+3)*4, 17T/5, 17T MOD 5, 10-12"}, 0x8000,
              {14, 20, 3, 2, 0xFE}},
    BytesCase{"logic_and_shifts", {"DB 0F0H AND 3CH, 0F0H OR 0FH, 0FFH XOR 0FH, NOT 0, 1 SHL 4, 80H SHR 3"},
              0x8000, {0x30, 0xFF, 0xF0, 0xFF, 0x10, 0x10}},
    BytesCase{"not_binds_looser_than_plus", {"DB NOT 1+1"}, 0x8000, {0xFD}},
    BytesCase{"high_and_low", {"V EQU 1234H", "MVI A,HIGH V", "MVI B,LOW(V)", "MVI C,HIGH(V+100H)",
              "MVI D,HIGH V+1"}, 0x8000, {0x3E, 0x12, 0x06, 0x34, 0x0E, 0x13, 0x16, 0x13}},
    BytesCase{"dollar_is_the_line_address", {"ORG 2000H", "NOP", "JMP $", "DW $+2"}, 0x2001,
              {0xC3, 0x01, 0x20, 0x06, 0x20}},
    BytesCase{"symbols_in_operands", {"TABLE EQU 2050H", "LXI H,TABLE+1", "LDA TABLE", "MVI A,TABLE-2050H"},
              0x8000, {0x21, 0x51, 0x20, 0x3A, 0x50, 0x20, 0x3E, 0x00}},
    BytesCase{"numeric_jump_and_call_targets", {"CALL 036EH", "JNZ 8000H", "JMP START+3", "START: NOP"},
              0x8000, {0xCD, 0x6E, 0x03, 0xC2, 0x00, 0x80, 0xC3, 0x0C, 0x80}}));

// Comment marks and quotes have to be told apart in both directions: a colon or an apostrophe
// inside a comment starts no label or string, and a semicolon inside quotes is data. The block
// comment swallows the whole MVI line, yet INR A after its end on the third line is still
// assembled.
INSTANTIATE_TEST_SUITE_P(Comments, ExtendedBytes, ::testing::Values(
    BytesCase{"semicolon_without_space", {"INR A;count: up", "NOP;x"}, 0x8000, {0x3C, 0x00}},
    BytesCase{"double_slash", {"MVI A,1 // load: one", "// only a comment"}, 0x8000, {0x3E, 0x01}},
    BytesCase{"block_comment_over_lines", {"NOP /* a: ", "MVI A,1", "still */ INR A", "/**/DCR A"},
              0x8000, {0x00, 0x3C, 0x3D}},
    BytesCase{"quote_in_comment", {"NOP ; it's fine", "DB ';'"}, 0x8000, {0x00, ';'}}));

// A symbol wins over the hexadecimal reading even when it is defined later: BEAD is the label at
// 8003h, so LXI stores 03 80 and not AD BE. That case also resolves an EQU through a label below
// it. NAME is ignored as a directive elsewhere, but with EQU after it it is an ordinary symbol.
// PUSH P is accepted as PUSH PSW, both F5h.
INSTANTIATE_TEST_SUITE_P(Labels, ExtendedBytes, ::testing::Values(
    BytesCase{"colon_and_instruction_on_one_line", {"LOOP: DCR B", "JNZ LOOP"}, 0x8000,
              {0x05, 0xC2, 0x00, 0x80}},
    BytesCase{"without_colon", {"LOOP DCR B", "JNZ loop"}, 0x8000, {0x05, 0xC2, 0x00, 0x80}},
    BytesCase{"long_names_case_insensitive", {"a_very_long_label_name_of_many_letters:",
              "JMP A_VERY_LONG_LABEL_NAME_OF_MANY_LETTERS"}, 0x8000, {0xC3, 0x00, 0x80}},
    BytesCase{"label_alone_on_its_line", {"NOP", "HERE:", "JMP HERE"}, 0x8000, {0x00, 0xC3, 0x01, 0x80}},
    BytesCase{"hex_like_label_defined_later", {"LXI H,ADDR", "ADDR EQU BEAD", "BEAD: NOP"}, 0x8000,
              {0x21, 0x03, 0x80}},
    BytesCase{"label_named_like_an_ignored_directive", {"NAME EQU 7", "MVI A,NAME"}, 0x8000,
              {0x3E, 0x07}},
    BytesCase{"registers_and_pairs", {"LXI SP,0FFF0H", "PUSH PSW", "PUSH P", "LXI B,1", "STAX D",
              "MOV M,A", "DAD H"}, 0x8000,
              {0x31, 0xF0, 0xFF, 0xF5, 0xF5, 0x01, 0x01, 0x00, 0x12, 0x77, 0x29}}));
// clang-format on

struct ErrorCase {
    const char* Name;
    Lines Source;
    int Line;
    // Without the "Line n: " prefix, which the test adds when it compares AsmErrorMessage.
    std::string Message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.Name;
}

class ExtendedErrors : public ExtendedFixture, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ExtendedErrors, FailWithTheLineAndMessage) {
    const ErrorCase& c = GetParam();
    // A marker at the default start address. A case such as undefined_symbol begins with a good
    // NOP, which would replace 76h by 00h if bytes were written before the errors were known.
    Machine->Memory[0x8000] = 0x76;
    ASSERT_FALSE(Assemble(c.Source));
    // Calling front() on an empty vector is undefined, so the test must end here if the list is
    // empty.
    ASSERT_FALSE(State->Extended.Errors.empty());
    EXPECT_EQ(State->Extended.Errors.front().Line, c.Line);
    EXPECT_EQ(State->Extended.Errors.front().Message, c.Message);
    // AsmErrorMessage and AsmErrorLine repeat the first error of the list, with its line in the
    // text.
    EXPECT_EQ(State->AsmErrorMessage, "Line " + std::to_string(c.Line) + ": " + c.Message);
    EXPECT_EQ(State->AsmErrorLine, c.Line);
    EXPECT_EQ(Machine->Memory[0x8000], 0x76) << "a failed assembly writes nothing";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Mistakes, ExtendedErrors, ::testing::Values(
    ErrorCase{"undefined_symbol", {"NOP", "MVI A,COUNT"}, 2, "undefined symbol COUNT"},
    ErrorCase{"duplicate_label", {"NOP", "NOP", "NOP", "LOOP: NOP", "loop: NOP"}, 5,
              "Label LOOP already defined at line 4"},
    ErrorCase{"equ_on_a_label", {"X: NOP", "X EQU 1"}, 2, "Label X already defined at line 1"},
    ErrorCase{"byte_too_large", {"MVI A,100H"}, 1, "value 100h does not fit the byte of MVI"},
    ErrorCase{"binary_in_radix_16", {"MVI B,1010B"}, 1,
              "1010B is 1010Bh in radix 16: write 1010Y, or RADIX 10"},
    ErrorCase{"decimal_in_radix_16", {"MVI B,99D"}, 1, "99D is 99Dh in radix 16: write 99T, or RADIX 10"},
    ErrorCase{"address_too_large", {"JMP 10000H"}, 1, "value 10000h does not fit the address of JMP"},
    ErrorCase{"rst_without_the_full_set", {"RST 1"}, 1,
              "RST needs the whole documented 8085: CPU > Full 8085 Instruction Set"},
    ErrorCase{"unknown_word", {"FOO A"}, 1, "FOO is not an instruction or a directive"},
    ErrorCase{"operand_count", {"MOV A"}, 1, "MOV takes two operands"},
    ErrorCase{"no_operand_expected", {"NOP 5"}, 1, "NOP takes no operand"},
    ErrorCase{"bad_register", {"STAX H"}, 1, "H is not an operand of STAX"},
    ErrorCase{"expression_for_a_register", {"MOV A,1+2"}, 1, "MOV needs a register here, not 1+2"},
    ErrorCase{"bad_number", {"DB 12G"}, 1, "12G is not a number"},
    ErrorCase{"unclosed_quote", {"DB 'abc"}, 1, "a quote is not closed: 'abc"},
    ErrorCase{"division_by_zero", {"DB 1/0"}, 1, "division by zero"},
    // Held at a limit far beyond any field, never overflowing.
    ErrorCase{"huge_product", {"DB 0FFFFFFFFFFH * 0FFFFFFFFFFH * 0FFFFFFFFFFH"}, 1,
              "value 10000000000h does not fit a byte of DB"},
    ErrorCase{"radix_other", {"RADIX 8"}, 1, "RADIX takes 10 or 16"},
    ErrorCase{"equ_without_name", {"EQU 5"}, 1, "EQU needs a name before it: COUNT EQU 10"},
    ErrorCase{"org_forward", {"ORG LATER", "LATER: NOP"}, 1,
              "undefined symbol LATER: ORG takes names defined above it"},
    ErrorCase{"past_the_end", {"ORG 0FFFFH", "LXI H,0"}, 2, "the program runs past FFFFh"},
    ErrorCase{"circular_equ", {"X1 EQU Y1", "Y1 EQU X1"}, 1, "undefined symbol Y1"},
    ErrorCase{"operator_as_label", {"AND: NOP"}, 1, "AND is an operator and cannot be a label"},
    ErrorCase{"missing_parenthesis", {"DB (1+2"}, 1, "a closing parenthesis is missing"}));
// clang-format on

TEST_F(ExtendedFixture, EveryErrorIsListedByLine) {
    ASSERT_FALSE(Assemble({"MVI A,X", "NOP", "FOO", "JMP NOWHERE", "MVI A,100H 2"}));
    EXPECT_EQ(Errors(), "1: undefined symbol X\n3: FOO is not an instruction or a directive\n"
                        "4: undefined symbol NOWHERE\n5: unexpected 2 in the expression\n");
}

TEST_F(ExtendedFixture, FullSetInstructions) {
    ASSERT_TRUE(
        Assemble({"RST 7", "EI", "DI", "RIM", "SIM", "RST 1+1"}, OpcodeSet::WholeDocumented))
        << Errors();
    // RST n is C7h + 8n: RST 7 gives FFh, and RST 1+1 shows that the number may be an expression,
    // C7h + 10h = D7h.
    EXPECT_EQ(MemoryAt(0x8000, 6), (Bytes{0xFF, 0xFB, 0xF3, 0x20, 0x30, 0xD7}));
    // 7 is the highest RST number; 8 would not fit the three bits the opcode has for it.
    ASSERT_FALSE(Assemble({"RST 8"}, OpcodeSet::WholeDocumented));
    EXPECT_EQ(State->Extended.Errors.front().Message, "value 8h does not fit the number of RST");
}

TEST_F(ExtendedFixture, ChipInstructionsOnlyWithTheChipModel) {
    const Lines source = {"DSUB",       "ARHL",      "RDEL",      "LDHI 12H",  "LDSI 0FEH",
                          "RSTV",       "SHLX",      "JNK THERE", "LHLX",      "JK THERE",
                          "JNX5 THERE", "JX5 THERE", "EI",        "THERE: HLT"};
    ASSERT_TRUE(Assemble(source, OpcodeSet::Chip)) << Errors();
    // The instructions before THERE take 23 bytes, 8000h-8016h, so the four jumps store 17 80.
    // JNX5 is a second name for JNK (DDh) and JX5 for JK (FDh).
    EXPECT_EQ(MemoryAt(0x8000, 24),
              (Bytes{0x08, 0x10, 0x18, 0x28, 0x12, 0x38, 0xFE, 0xCB, 0xD9, 0xDD, 0x17, 0x80,
                     0xED, 0xFD, 0x17, 0x80, 0xDD, 0x17, 0x80, 0xFD, 0x17, 0x80, 0xFB, 0x76}));
    // Below the chip they are names like any other: a label without its colon.
    ASSERT_TRUE(Assemble({"ARHL NOP", "JMP ARHL"}, OpcodeSet::WholeDocumented)) << Errors();
    // ARHL labels the NOP at 8000h, and the JMP goes back to it.
    EXPECT_EQ(MemoryAt(0x8000, 4), (Bytes{0x00, 0xC3, 0x00, 0x80}));
    // DSUB has no instruction after it, so it is not taken for a label without its colon and is
    // refused as an unknown word.
    ASSERT_FALSE(Assemble({"DSUB"}));
    EXPECT_EQ(Errors(), "1: DSUB is not an instruction or a directive\n");
}

TEST_F(ExtendedFixture, ForwardReferencesResolveInTheSecondPass) {
    ASSERT_TRUE(Assemble({"LXI H,TABLE", "MVI B,SIZE", "JMP DONE", "SIZE EQU LAST-TABLE+1",
                          "TABLE: DB 1,2", "LAST: DB 3", "DONE: HLT"}))
        << Errors();
    // LXI, MVI and JMP take 3 + 2 + 3 bytes, so TABLE is 8008h, LAST 800Ah and DONE 800Bh. SIZE is
    // 800Ah - 8008h + 1 = 3, an EQU built from labels that are themselves defined below it.
    EXPECT_EQ(MemoryAt(0x8000, 12),
              (Bytes{0x21, 0x08, 0x80, 0x06, 0x03, 0xC3, 0x0B, 0x80, 1, 2, 3, 0x76}));
}

TEST_F(ExtendedFixture, SegmentsGoWhereTheirOrgSaysAndStartAtTheFirstOrg) {
    ASSERT_TRUE(Assemble(
        {"ORG 9000H", "DATA: DB 11H,22H", "ORG 2000H", "LDA DATA", "HLT", "ORG 9002H", "DB 33H"}))
        << Errors();
    // The third byte comes from the separate ORG 9002H, which continues right behind the first
    // two.
    EXPECT_EQ(MemoryAt(0x9000, 3), (Bytes{0x11, 0x22, 0x33}));
    EXPECT_EQ(MemoryAt(0x2000, 4), (Bytes{0x3A, 0x00, 0x90, 0x76}));
    // The first ORG in the source decides, even though it holds data and the code is at the lower
    // address 2000h.
    EXPECT_EQ(State->StartAddress, 0x9000);
    // The code map marks the instructions, and only them.
    EXPECT_EQ(State->LineMap[0x2000], 4);
    EXPECT_EQ(State->LineMap[0x2003], 5);
    EXPECT_EQ(State->LineMap[0x9000], 0);
    // The default 8000h comes first although nothing is written there; then the ORG addresses in
    // source order, not sorted.
    EXPECT_EQ(State->Extended.Origins, (std::vector<std::int32_t>{0x8000, 0x9000, 0x2000, 0x9002}));
}

TEST_F(ExtendedFixture, StartIsTheEndOperandElseTheFirstOrgElse8000h) {
    // The one-byte NOP at 3000h puts MAIN at 3001h, and the operand of END takes precedence over
    // the ORG.
    ASSERT_TRUE(Assemble({"ORG 3000H", "NOP", "MAIN: HLT", "END MAIN"}));
    EXPECT_EQ(State->StartAddress, 0x3001);
    // The first NOP still goes to 8000h; the start is 3000h because an ORG is present, not because
    // of where the first byte lies.
    ASSERT_TRUE(Assemble({"NOP", "ORG 3000H", "NOP"}));
    EXPECT_EQ(State->StartAddress, 0x3000);
    // The state still holds 3000h from the assembly before, so this also shows that the start is
    // set anew.
    ASSERT_TRUE(Assemble({"NOP"}));
    EXPECT_EQ(State->StartAddress, 0x8000);
}

TEST_F(ExtendedFixture, DataOverOldCodeLeavesTheCodeMap) {
    // A program that ran here before left its lines in the map; bytes that
    // are data now are no code.
    ASSERT_TRUE(Assemble({"NOP", "NOP", "NOP"}));
    ASSERT_TRUE(Assemble({"JMP NEXT", "NEXT: DB 1"}));
    EXPECT_EQ(State->LineMap[0x8000], 1);
    EXPECT_EQ(State->LineMap[0x8001], 0);
    EXPECT_EQ(State->LineMap[0x8003], 0);
}

TEST_F(ExtendedFixture, NotesForIgnoredDirectivesAndWordsReadAsNumbers) {
    // Notes do not make the assembly fail; they tell the user how a doubtful line was read.
    ASSERT_TRUE(Assemble({"CPU \"8085.TBL\"", "MVI A,FFH"}));
    ASSERT_EQ(State->Extended.Notes.size(), 2u);
    EXPECT_EQ(State->Extended.Notes[0].Line, 1);
    EXPECT_EQ(State->Extended.Notes[0].Text, "CPU is another assembler's directive: ignored");
    EXPECT_EQ(State->Extended.Notes[1].Text, "FFH is no symbol: read as the number 0FFH");
}

TEST_F(ExtendedFixture, RadixOptionReadsDecimal) {
    Options.Radix = 10;
    ASSERT_TRUE(Assemble({"MVI B,1010B", "MVI C,10", "RADIX 16", "MVI D,10"}));
    // 1010B is binary here, 0Ah, because B is no digit in radix 10. Plain 10 is 0Ah before the
    // RADIX directive and 10h after it: the directive overrides the option from its line on.
    EXPECT_EQ(MemoryAt(0x8000, 6), (Bytes{0x06, 0x0A, 0x0E, 0x0A, 0x16, 0x10}));
}

TEST_F(ExtendedFixture, MoreThanAHundredLabels) {
    Lines source;
    for (int i = 0; i < 150; ++i) {
        // The modulo closes the ring: L149 jumps back to L0, while the other 149 jumps go to a
        // label defined on the next line.
        source.push_back("L" + std::to_string(i) + ": JMP L" + std::to_string((i + 1) % 150));
    }
    ASSERT_TRUE(Assemble(source)) << Errors();
    // The last jump, at 8000h + 447 = 81BFh, has L0 at 8000h as its target.
    EXPECT_EQ(MemoryAt(0x8000 + 149 * 3, 3), (Bytes{0xC3, 0x00, 0x80}));
}

TEST_F(ExtendedFixture, CodeMapHoldsLinesUpTo32767AndDataMayFollow) {
    // Parentheses are needed: they give LastCodeLine copies of the comment, which fill the lines
    // up to the limit without producing a byte.
    Lines source(LastCodeLine, "; a comment");
    // On line LastCodeLine + 1. Data has no entry in the code map, so the limit does not apply to
    // it.
    source.push_back("DB 1, 2");
    ASSERT_TRUE(Assemble(source)) << Errors();
    EXPECT_EQ(MemoryAt(0x8000, 2), (Bytes{1, 2}));
    // An instruction on line LastCodeLine + 2 would need an entry the map cannot hold, so the
    // assembly fails.
    source.push_back("NOP");
    ASSERT_FALSE(Assemble(source));
    // The list keeps the true line, unlike AsmErrorLine below, which is held at the limit.
    EXPECT_EQ(State->Extended.Errors.front().Line, LastCodeLine + 2);
    // The editor's selection takes 16-bit lines: the last one it can reach.
    EXPECT_EQ(State->AsmErrorLine, LastCodeLine);
}

TEST(ExtendedEditorText, LeavesLabelsOnTheirLinesAndStartsAtTheProgram) {
    auto machine = std::make_unique<MachineState>();
    auto state = std::make_unique<AssemblerState>();
    LabelSplit split;
    const std::string text = "ORG 2000H\r\nLOOP: DCR B ; count: down\r\nJNZ LOOP";
    ASSERT_TRUE(AssembleEditorText(text, *machine, *state, split, {AssemblySyntax::Extended, 16}));
    // The classic syntax moves a label onto its own line and the editor has to follow; here the
    // text comes back unchanged with no positions to insert at.
    EXPECT_EQ(split.Text, text);
    EXPECT_TRUE(split.InsertPositions.empty());
    EXPECT_EQ(machine->PC, 0x2000);
    EXPECT_EQ(machine->SP, 0xFFF0);
    EXPECT_EQ(state->Syntax, AssemblySyntax::Extended);
    // The classic syntax, asked for again, is untouched by the option.
    ASSERT_FALSE(AssembleEditorText("ORG 2000H", *machine, *state, split));
    EXPECT_EQ(state->AsmErrorMessage, "Bad opcode - ORG");
}

// The classic assembler fails on these; the hint comes where the extended
// syntax would have read the line.
TEST(ExtendedSyntaxHint, ComesForDirectivesAndColonsInComments) {
    const struct {
        const char* Text;
        // The cases marked false are mistakes in the extended syntax too, where 100 is 100h and
        // too large for MVI, MOV lacks an operand and FOO and NOWHERE are unknown, so suggesting
        // it would not help.
        bool Hint;
    } cases[] = {
        {"ORG 2000H\r\nNOP", true},
        {"NOP\r\nTABLE: DB 1,2", true}, // the split leaves DB first on its line
        {"COUNT EQU 5", true},
        {"# ORG 2000H", true},
        {".db 1", true},
        {"NOP\r\n        end", true},
        {"MVI A,5 ; wait: here", true}, // the split broke the comment
        {"MVI A,100", false},
        {"MOV A", false},
        {"FOO", false},
        {"LOOP: JMP NOWHERE", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // New for each case, so that no error line or symbol is carried over from the case before.
        auto machine = std::make_unique<MachineState>();
        auto state = std::make_unique<AssemblerState>();
        LabelSplit split;
        // Each text has to fail in the classic syntax, otherwise there is no error line to ask
        // about.
        ASSERT_FALSE(AssembleEditorText(c.Text, *machine, *state, split));
        EXPECT_EQ(IsExtendedSyntaxLine(split.Text, state->AsmErrorLine), c.Hint)
            << state->AsmErrorLine << ": " << state->AsmErrorMessage;
    }
}

} // namespace
} // namespace pelmora
