// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles/core/IntelHex.h"

#include "assembler/AssemblyText.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace pelmora {
namespace {

// Checks writing memory ranges as Intel HEX records and loading such records back. FormatIntelHex
// turns a machine and a list of ranges into text; LoadIntelHex stores that text in a machine,
// returns an empty string or a message naming the line at fault, and can fill a HexLoadSummary.
// Writer tests compare exact text, the round trip compares whole memories, and the fault rows
// share one body that expects memory unchanged. The bytes made here vary with address and page, so
// misplaced data is noticed.
std::unique_ptr<MachineState> Patterned() {
    auto m = std::make_unique<MachineState>();
    for (std::size_t a = 0; a < m->Memory.size(); ++a) {
        m->Memory[a] = static_cast<std::uint8_t>(a * 7 + (a >> 8));
    }
    return m;
}

TEST(IntelHexWriter, RecordsOfSixteenSplitAtTheRangeEnds) {
    auto m = std::make_unique<MachineState>();
    // 18 bytes are one more than a record holds plus one, so the range gives a record of 16 at
    // 8000 and one of 2 at 8010.
    for (int i = 0; i < 0x12; ++i) {
        m->Memory[0x8000 + i] = static_cast<std::uint8_t>(i * 0x11 + 3);
    }
    m->Memory[0x9000] = 0xAB;
    // An int counter can pass FFFF and end the loop; a 16-bit one would wrap to 0.
    for (int a = 0xFFF8; a <= 0xFFFF; ++a) {
        m->Memory[a] = static_cast<std::uint8_t>(a);
    }
    // An end below its start gives nothing, as in a data file.
    const DataRange ranges[] = {
        {0x8000, 0x8011}, {0xA000, 0x9FFF}, {0x9000, 0x9000}, {0xFFF8, 0xFFFF}};
    // The last byte of a record brings the sum of its bytes to 0 modulo 256. For the byte at 9000,
    // 01 + 90 + 00 + 00 + AB is 13C, so the checksum is C4.
    EXPECT_EQ(FormatIntelHex(*m, ranges), ":10800000031425364758697A8B9CADBECFE0F10248\r\n"
                                          ":02801000132437\r\n"
                                          ":01900000ABC4\r\n"
                                          ":08FFF800F8F9FAFBFCFDFEFF25\r\n"
                                          ":00000001FF\r\n");
    // Without ranges the text is still a complete file, made of the end record alone.
    EXPECT_EQ(FormatIntelHex(*m, {}), ":00000001FF\r\n");
}

TEST(IntelHexWriter, EverySegmentOfAnExtendedProgram) {
    auto m = std::make_unique<MachineState>();
    auto state = std::make_unique<AssemblerState>();
    LabelSplit split;
    // Reserved bytes are no part of the program: the records skip them.
    ASSERT_TRUE(AssembleEditorText("ORG 9000H\r\nDB 1,2\r\nDS 1\r\nDB 3\r\nORG 2000H\r\nHLT", *m,
                                   *state, split, {AssemblySyntax::Extended, 16}));
    // The ranges come out by address, not in source order, so the HLT at 2000 is first. The byte
    // reserved at 9002 splits the rest into 9000 to 9001 and 9003.
    const AssembledProgram program = CaptureProgram(split.Text, *m, *state);
    EXPECT_EQ(FormatIntelHex(*m, ProgramRanges(program)), ":012000007669\r\n"
                                                          ":0290000001026B\r\n"
                                                          ":019003000369\r\n"
                                                          ":00000001FF\r\n");
}

TEST(IntelHex, WhatIsWrittenLoadsBackToTheSameBytes) {
    const auto source = Patterned();
    const DataRange whole[] = {{0x0000, 0xFFFF}};
    auto loaded = std::make_unique<MachineState>();
    EXPECT_EQ(LoadIntelHex(FormatIntelHex(*source, whole), *loaded), "");
    EXPECT_EQ(loaded->Memory, source->Memory);

    // Only the ranges' bytes change; the rest keeps what it held.
    const DataRange some[] = {{0x8003, 0x8025}, {0x0000, 0x0000}, {0xFFF0, 0xFFFF}};
    auto target = std::make_unique<MachineState>();
    // A filler other than 0 tells an untouched byte from one that was stored as 0.
    target->Memory.fill(0xEE);
    auto expected = std::make_unique<MachineState>(*target);
    for (const DataRange& r : some) {
        for (unsigned a = r.Start; a <= r.End; ++a) {
            expected->Memory[a] = source->Memory[a];
        }
    }
    EXPECT_EQ(LoadIntelHex(FormatIntelHex(*source, some), *target), "");
    EXPECT_EQ(target->Memory, expected->Memory);
}

TEST(IntelHexReader, AcceptsWhatOtherToolsWrite) {
    auto m = std::make_unique<MachineState>();
    // LF and CR LF, blank lines, lower case, blanks after a record, a zero
    // base (02 and 04), start addresses (03 and 05, ignored), a record of 32.
    const std::string text =
        ":020000040000FA\n"
        "\r\n"
        "   \n"
        ":020000020000fc\r\n"
        ":20900000000102030405060708090a0b0c0d0e0f101112131415161718191A1B1C1D1E1F60 \t\n"
        ":01FFFF005AA7\n"
        ":040000030000800079\n"
        ":040000050000800077\n"
        ":00000001FF";
    // The last record has no line break after it and loads all the same.
    EXPECT_EQ(LoadIntelHex(text, *m), "");
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(m->Memory[0x9000 + i], i);
    }
    // The record of 32 bytes fills 9000 to 901F, so the next byte must still be 0.
    EXPECT_EQ(m->Memory[0x9020], 0);
    EXPECT_EQ(m->Memory[0xFFFF], 0x5A);
}

// What the window says after a load: the bytes and the span they cover.
TEST(IntelHexReader, SummarisesWhatItStored) {
    auto m = std::make_unique<MachineState>();
    const auto source = Patterned();
    HexLoadSummary stored;
    // The higher range comes first on purpose: the summary must give the lowest address stored,
    // not that of the first record. 48 and 16 bytes make 64.
    const DataRange two[] = {{0x9010, 0x903F}, {0x9000, 0x900F}};
    EXPECT_EQ(LoadIntelHex(FormatIntelHex(*source, two), *m, stored), "");
    EXPECT_EQ(stored, (HexLoadSummary{64, 0x9000, 0x903F}));

    const DataRange top[] = {{0xFFF0, 0xFFFF}};
    EXPECT_EQ(LoadIntelHex(FormatIntelHex(*source, top), *m, stored), "");
    EXPECT_EQ(stored, (HexLoadSummary{16, 0xFFF0, 0xFFFF}));

    // The same summary is passed again, so a load that stores no bytes must clear it and not leave
    // the 16 from before.
    EXPECT_EQ(LoadIntelHex(":00000001FF", *m, stored), "");
    EXPECT_EQ(stored, HexLoadSummary{});
}

TEST(IntelHexReader, AnEmptyTextIsNoFileOfRecords) {
    auto m = std::make_unique<MachineState>();
    EXPECT_EQ(LoadIntelHex("", *m), "Line 1: the end record is missing");
    EXPECT_EQ(LoadIntelHex("\n\n", *m), "Line 1: the end record is missing");
}

struct BadHex {
    // It also becomes the test's name suffix, so it must be unique and hold only letters, digits
    // and underscores.
    const char* Fault; // what the row catches
    std::string Text;
    std::string Message;
};

// GoogleTest finds this function by its name and parameter type, and prints the fault's name for a
// failing row instead of the raw bytes of the struct.
void PrintTo(const BadHex& c, std::ostream* os) {
    *os << c.Fault;
}

class IntelHexFaultTest : public ::testing::TestWithParam<BadHex> {};

TEST_P(IntelHexFaultTest, NamesTheLineAndStoresNothing) {
    // Line 1 of every text is a good record: it must not be stored either.
    const BadHex& c = GetParam();
    // The pattern has 80 and 87 at 8000 and 8001, so storing the good record's 11 and 22 would be
    // noticed.
    auto m = Patterned();
    const auto before = std::make_unique<MachineState>(*m);
    EXPECT_EQ(LoadIntelHex(":0280000011224B\r\n" + c.Text, *m), c.Message);
    EXPECT_EQ(m->Memory, before->Memory);
}

INSTANTIATE_TEST_SUITE_P(
    Records, IntelHexFaultTest,
    ::testing::Values(
        BadHex{"checksum", ":039038000102033A\r\n:00000001FF\r\n",
               "Line 2: checksum is 3A, should be 2F"},
        BadHex{"length", ":03900000ABC4\n:00000001FF\n", "Line 2: length is 03, should be 01"},
        BadHex{"non_hex", ":02800000112G4B\n:00000001FF\n",
               "Line 2: 'G' in column 13 is not a hex digit"},
        BadHex{"blank_inside", ":02 800000112G4B\n:00000001FF\n",
               "Line 2: column 4 is not a hex digit"},
        BadHex{"cr_only_line_ends", ":01900000ABC4\r:00000001FF\r",
               "Line 2: column 14 is a CR, not a hex digit (lines end in LF or CR LF)"},
        BadHex{"odd_digits", ":0280000011224\n:00000001FF\n", "Line 2: odd number of hex digits"},
        BadHex{"too_short", ":00000001\n", "Line 2: too short for a record"},
        BadHex{"no_colon", "00000001FF\n", "Line 2: does not start with ':'"},
        BadHex{"missing_end", ":01900000ABC4\n\n", "Line 3: the end record is missing"},
        BadHex{"missing_end_no_break", ":01900000ABC4", "Line 3: the end record is missing"},
        BadHex{"type_04_base", ":020000040001F9\n:00000001FF\n",
               "Line 2: type 04 base 0001 is beyond the 64 KiB address space"},
        BadHex{"type_02_segment", ":020000021000EC\n:00000001FF\n",
               "Line 2: type 02 segment 1000 is beyond the 64 KiB address space"},
        BadHex{"past_FFFF", ":02FFFF000102FD\n:00000001FF\n",
               "Line 2: the data from FFFF runs past FFFF"},
        BadHex{"after_end", ":00000001FF\n\n:01900000ABC4\n", "Line 4: data after the end record"},
        BadHex{"unknown_type", ":02800006010275\n:00000001FF\n",
               "Line 2: record type 06 is unknown"},
        BadHex{"end_with_data", ":020000010102FA\n",
               "Line 2: type 01 should hold 0 bytes, holds 2"}),
    [](const ::testing::TestParamInfo<BadHex>& info) { return std::string(info.param.Fault); });

} // namespace
} // namespace pelmora
