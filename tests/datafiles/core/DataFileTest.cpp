// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles/core/DataFile.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace pelmora {
namespace {

// MachineState holds 64 KiB; keep it off the stack.
std::unique_ptr<MachineState> NewMachine() {
    // The tests count on a new machine having all its memory at 0, since they compare untouched
    // bytes with 0.
    return std::make_unique<MachineState>();
}

// The time stamp is passed in as text instead of being read from a clock, so the expected output
// can be fixed.
constexpr std::string_view Now = "18/12/2026 16:56";
constexpr std::string_view Comment = "; Data file created on 18/12/2026 at 16:56\r\n";

TEST(DataFileWriter, OneRangeAsTheDialogSavesIt) {
    auto m = NewMachine();
    m->Memory[0x8000] = 0x3E;
    m->Memory[0x8001] = 0x05;
    m->Memory[0x8002] = 0x76;
    const DataRange ranges[] = {{0x8000, 0x8002}};
    // Bytes are written in hex without a leading zero, so 05 becomes 5, and a blank follows each
    // byte, even the last before the line end.
    EXPECT_EQ(FormatDataFile(*m, ranges, Now), std::string(Comment) + "\r\n8000 : 3E 5 76 \r\n");
}

TEST(DataFileWriter, ReversedRangeAddressZeroAndEmptyList) {
    auto m = NewMachine();
    m->Memory[0xFFFF] = 0xA0;
    // A range from FFFF to 0 does not wrap round: it gives a line with its address and no bytes.
    // Address 0 is written as a single 0.
    const DataRange ranges[] = {{0xFFFF, 0x0000}, {0x0000, 0x0001}, {0xFFFF, 0xFFFF}};
    EXPECT_EQ(FormatDataFile(*m, ranges, Now),
              std::string(Comment) + "\r\nFFFF : \r\n0 : 0 0 \r\nFFFF : A0 \r\n");
    // Without ranges the comment and the blank line after it are still written.
    EXPECT_EQ(FormatDataFile(*m, {}, Now), std::string(Comment) + "\r\n");
}

TEST(DataFileWriter, CommentSplitsDateAndTimeAtTheFirstBlank) {
    // Only the first blank splits, so 4:56 PM stays whole as the time. Without a blank the whole
    // text is the date, and nothing follows "at ".
    EXPECT_EQ(DataFileComment("12/18/26 4:56 PM"), "; Data file created on 12/18/26 at 4:56 PM");
    EXPECT_EQ(DataFileComment("today"), "; Data file created on today at ");
}

TEST(DataFileWriter, CommentSplitsAtATabWhenTheDateHasBlanks) {
    // A tab takes precedence over blanks, which lets a date such as 18 Dec 2026 keep its own.
    // Bytes above 7F pass through unchanged.
    EXPECT_EQ(DataFileComment("18 Dec 2026\t18:20:47"),
              "; Data file created on 18 Dec 2026 at 18:20:47");
    EXPECT_EQ(DataFileComment("2026. 12. 18.\t\xec\x98\xa4\xed\x9b\x84 6:20"),
              "; Data file created on 2026. 12. 18. at \xec\x98\xa4\xed\x9b\x84 6:20");
}

TEST(DataFileRoundTrip, SavedRangesLoadBackAtTheirAddresses) {
    auto saved = NewMachine();
    // Adding the high byte makes pages differ, so data that lands 256 bytes off is noticed: 8000
    // holds 80, 8100 holds 81.
    for (std::size_t a = 0; a < saved->Memory.size(); ++a)
        saved->Memory[a] = static_cast<std::uint8_t>(a * 7 + (a >> 8));
    // The last range is reversed, so the file holds only its address, which must store nothing
    // when read back.
    const DataRange ranges[] = {
        {0x8000, 0x8002}, {0x0000, 0x00FF}, {0xFF00, 0xFFFF}, {0x1234, 0x1234}, {0x9000, 0x8000}};
    const std::string text = FormatDataFile(*saved, ranges, Now);

    auto loaded = NewMachine();
    ASSERT_TRUE(LoadDataFile(text, *loaded));
    std::array<bool, 65536> covered{};
    // The counter is wider than 16 bits so that it can reach 10000 and end the range that stops at
    // FFFF. A reversed range marks nothing.
    for (const DataRange& r : ranges)
        for (unsigned a = r.Start; r.Start <= r.End && a <= r.End; ++a)
            covered[a] = true;
    // All 65536 addresses are compared, so a stray write outside the ranges fails as surely as a
    // lost byte.
    for (std::size_t a = 0; a < covered.size(); ++a)
        ASSERT_EQ(loaded->Memory[a], covered[a] ? saved->Memory[a] : 0) << "address " << a;
}

struct LoadCase {
    // Also used as the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* Name;
    // Numbers are hex and a byte keeps the low 8 bits, so 1234 stores 34. Ignored characters don't
    // end a number: 1x2 is read as 12. A number followed by a colon is an address, so in "8000: 1
    // 12: 34" the 34 goes to 0012.
    std::string_view Content;
    bool Succeeds;
    std::vector<std::pair<int, int>> Stored; // every byte that must differ from 0
};

class DataFileLoader : public ::testing::TestWithParam<LoadCase> {};

TEST_P(DataFileLoader, StoresExactlyTheExpectedBytes) {
    const LoadCase& c = GetParam();
    auto m = NewMachine();
    // EXPECT lets the test go on to compare memory even when the result is wrong. Rows that fail
    // list no stored bytes, so they also demand that nothing was written before the fault was
    // found.
    EXPECT_EQ(LoadDataFile(c.Content, *m), c.Succeeds);
    auto expected = NewMachine();
    for (const auto& [address, value] : c.Stored)
        expected->Memory[static_cast<std::size_t>(address)] = static_cast<std::uint8_t>(value);
    for (std::size_t a = 0; a < m->Memory.size(); ++a)
        ASSERT_EQ(m->Memory[a], expected->Memory[a]) << "address " << std::hex << a;
}

// clang-format off
const LoadCase LoadCases[] = {
    {"Commas",               "9000: 1,2,3",                      true,  {{0x9000, 1}, {0x9001, 2}, {0x9002, 3}}},
    {"BlanksAroundColon",    "2000 : AB CD\r\n3000:EF",          true,  {{0x2000, 0xAB}, {0x2001, 0xCD}, {0x3000, 0xEF}}},
    {"LowerCaseAndTabs",     "a000:\tab\tcd\n",                  true,  {{0xA000, 0xAB}, {0xA001, 0xCD}}},
    {"WideNumberIsMod256",   "8000: 1234 7FFFFFFF",              true,  {{0x8000, 0x34}, {0x8001, 0xFF}}},
    {"BytesBeforeAnAddress", "11 22\r\n8000: 33",                true,  {{0x8000, 0x33}}},
    {"CommentIsIgnored",     "; 12: 34\r\n",                     true,  {}},
    {"CommentAfterBytes",    "8000: 1 ; 2: 3\r\n4",              true,  {{0x8000, 1}, {0x8001, 4}}},
    {"OtherCharsIgnored",    "8000: 1x2 3Fh 4-5",                true,  {{0x8000, 0x12}, {0x8001, 0x3F}, {0x8002, 0x45}}},
    {"EmptyFile",            "",                                 true,  {}},
    {"AddressWithoutBytes",  "8000:\r\n",                        true,  {}},
    {"ColonReAddresses",     "8000: 1 12: 34",                   true,  {{0x8000, 1}, {0x12, 0x34}}},
    {"LastByteAtEndOfFile",  "FFFF: 1",                          true,  {{0xFFFF, 1}}},
    {"PastFFFFFails",        "FFFF: 1 2",                        false, {}},
    {"AddressTooHighFails",  "10000: 1",                         false, {}},
    {"NumberPast31BitsFails","8000: 1 2 80000000",               false, {}},
    {"LateFaultStoresNothing","8000: 1 2\r\n9000: 3\r\nFFFF: 4 5", false, {}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, DataFileLoader, ::testing::ValuesIn(LoadCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(RangeEntry, AddChecksStartThenEnd) {
    struct Row {
        std::string_view Start, End;
        RangeError Error;
    };
    // The start is checked first, so 10000 with an empty end reports BadStart. The limit is on the
    // value, not the number of digits: 0000000001 passes and 10000 does not. Prefixes, an h suffix
    // and blanks are refused, while a reversed range such as ffff to 0 is accepted.
    const Row rows[] = {
        {"8000", "8002", RangeError::None},       {"ffff", "0", RangeError::None},
        {"0000000001", "FfFf", RangeError::None}, {"10000", "1", RangeError::BadStart},
        {"", "1", RangeError::BadStart},          {"12G4", "1", RangeError::BadStart},
        {"0x10", "1", RangeError::BadStart},      {"10h", "1", RangeError::BadStart},
        {" 10", "1", RangeError::BadStart},       {"10000", "", RangeError::BadStart},
        {"8000", "1FFFF", RangeError::BadEnd},    {"8000", "", RangeError::BadEnd},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CheckRangeEntry(row.Start, row.End), row.Error) << row.Start << " / " << row.End;
    EXPECT_EQ(RangeErrorMessage(RangeError::BadStart),
              "The starting addresss is invalid. Enter a valid hex address (0000 - FFFF).");
    EXPECT_EQ(RangeErrorMessage(RangeError::BadEnd),
              "The ending addresss is invalid. Enter a valid hex address (0000 - FFFF).");
    EXPECT_TRUE(RangeErrorMessage(RangeError::None).empty());
}

TEST(RangeEntry, EntryKeepsTheTypedTextsAndReadsBack) {
    EXPECT_EQ(MakeRangeEntry("ffff", "0"), "ffff - 0");
    EXPECT_EQ(ParseRangeEntry("ffff - 0"), (DataRange{0xFFFF, 0x0000}));
    EXPECT_EQ(ParseRangeEntry("8000 - 8002"), (DataRange{0x8000, 0x8002}));
    // Extra blanks round the end address are skipped, but a text without the separator gives no
    // range rather than a single address.
    EXPECT_EQ(ParseRangeEntry("8000 -  8002 "), (DataRange{0x8000, 0x8002}));
    EXPECT_EQ(ParseRangeEntry("8000"), std::nullopt);
}

} // namespace
} // namespace pelmora
