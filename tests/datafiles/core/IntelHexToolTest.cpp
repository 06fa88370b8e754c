// SPDX-License-Identifier: GPL-3.0-or-later
// Intel HEX against srec_cat of Debian's srecord, a tool no one here wrote.

#include "datafiles/core/IntelHex.h"
#include "files/FileRead.h"
#include "files/FileWrite.h"
#include "support/ExecProgram.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace pelmora {
namespace {

namespace fs = std::filesystem;

// Compares the Intel HEX reader and writer with an independent tool, srec_cat, so that a mistake
// shared by both cannot hide in a round trip. Setup looks for the tool along PATH and makes a
// temporary folder; the tests exchange files with the tool there and run it as a child process.
// One test converts written HEX to binary and compares it with memory, and the others load HEX
// that the tool made from binary. Without the tool the tests are skipped, except under CI, where
// its absence is a failure.
std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // An empty entry in PATH means the current folder.
        const fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    // No text means not found, which SetUp tests for.
    return {};
}

class SrecCatTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tool = FindOnPath("srec_cat");
        if (Tool.empty()) {
            const char* ci = std::getenv("CI");
            // A skip is easily overlooked, so CI turns it into a failure. Both macros return from
            // SetUp here, before the folder is made.
            if (ci != nullptr && std::string(ci) == "true") {
                FAIL() << "srec_cat is missing: scripts/install-deps installs srecord";
            }
            GTEST_SKIP() << "srec_cat is missing (scripts/install-deps installs srecord)";
        }
        // Must be a writable array: mkdtemp replaces the X characters in place, and the result is
        // the folder's name.
        char pattern[] = "/tmp/pelmora-srec-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Dir = pattern;
    }
    void TearDown() override {
        // TearDown also runs after a skip or a failed SetUp. Dir is then still empty and there is
        // nothing to remove.
        if (!Dir.empty()) {
            fs::remove_all(Dir);
        }
    }

    std::string Path(const std::string& name) const { return (Dir / name).string(); }

    // Returns the full path, so a call can stand directly in the tool's argument list.
    std::string Write(const std::string& name, std::string_view bytes) {
        EXPECT_EQ(WriteFileAtomically(Path(name), bytes), "");
        return Path(name);
    }

    std::string Read(const std::string& name) {
        const FileContents contents = ReadWholeFile(Path(name));
        EXPECT_EQ(contents.Error, ReadError::None) << name;
        return contents.Bytes;
    }

    // srec_cat with args; its messages when it fails.
    void SrecCat(const std::vector<std::string>& args) {
        const int status =
            test::ExecProgram(Tool, args, Path("srec.out").c_str(), Path("srec.err").c_str());
        // The exit code means something only if the process ended normally, so that is tested
        // first. A failed ASSERT leaves just this helper, and the calling test goes on.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read("srec.err");
    }

    std::string Tool;
    fs::path Dir;
};

std::unique_ptr<MachineState> Patterned() {
    auto m = std::make_unique<MachineState>();
    for (std::size_t a = 0; a < m->Memory.size(); ++a) {
        // Neighbouring bytes differ, and the added term shifts the pattern by one every 512 bytes:
        // 0000 holds 00 and 0200 holds 01.
        m->Memory[a] = static_cast<std::uint8_t>(a * 31 + (a >> 9));
    }
    return m;
}

TEST_F(SrecCatTest, WhatPelmoraWritesConvertsToTheBytesOfMemory) {
    const auto m = Patterned();
    const DataRange whole[] = {{0x0000, 0xFFFF}};
    const std::string hex = Write("memory.hex", FormatIntelHex(*m, whole));
    // The binary starts at address 0, so an offset in it is the address of the byte.
    SrecCat({hex, "-intel", "-o", Path("memory.bin"), "-binary"});
    const std::string bin = Read("memory.bin");
    EXPECT_EQ(bin, std::string(m->Memory.begin(), m->Memory.end()));

    // Several ranges: their bytes at their addresses, nothing between.
    const DataRange ranges[] = {{0x8000, 0x8101}, {0x9001, 0x9003}};
    SrecCat({Write("ranges.hex", FormatIntelHex(*m, ranges)), "-intel", "-o", Path("ranges.bin"),
             "-binary"});
    // The binary ends with the last stored byte at 9003, hence 9004h bytes. Addresses outside the
    // ranges read as zero.
    std::string expected(0x9004, '\0');
    for (const DataRange& r : ranges) {
        for (unsigned a = r.Start; a <= r.End; ++a) {
            expected[a] = static_cast<char>(m->Memory[a]);
        }
    }
    EXPECT_EQ(Read("ranges.bin"), expected);
}

TEST_F(SrecCatTest, WhatSrecCatWritesLoadsToTheSameBytes) {
    // 1234h is 4660, a multiple of none of the block sizes 8, 16, 32 and 255, so each run ends
    // with a short record.
    std::string program(0x1234, '\0');
    for (std::size_t i = 0; i < program.size(); ++i) {
        program[i] = static_cast<char>(i * 13 + 7);
    }
    const std::string bin = Write("program.bin", program);
    // Its default records of 32 bytes, other sizes, and a start address
    // record (type 05), which a load ignores.
    const std::vector<std::vector<std::string>> variations = {
        {},
        {"-output_block_size", "8"},
        {"-output_block_size", "16"},
        {"-output_block_size", "255"},
        {"-execution-start-address", "0x8000"}};
    for (const auto& extra : variations) {
        // Names the variation in a failure message, since all of them run in one test.
        SCOPED_TRACE(extra.empty() ? "default" : extra.front() + " " + extra.back());
        std::vector<std::string> args = {bin,  "-binary",           "-offset", "0x8000",
                                         "-o", Path("program.hex"), "-intel"};
        args.insert(args.end(), extra.begin(), extra.end());
        SrecCat(args);
        // A new machine for each variation; bytes left from the previous one would hide a load
        // that stored too little.
        auto m = std::make_unique<MachineState>();
        ASSERT_EQ(LoadIntelHex(Read("program.hex"), *m), "");
        EXPECT_EQ(std::string(m->Memory.begin() + 0x8000, m->Memory.begin() + 0x8000 + 0x1234),
                  program);
        // The addresses just past and just before the program, 9234 and 7FFF, must stay untouched.
        EXPECT_EQ(m->Memory[0x8000 + 0x1234], 0);
        EXPECT_EQ(m->Memory[0x7FFF], 0);
    }
}

TEST_F(SrecCatTest, SrecCatFilesUpToFFFFLoadAndBeyondAreRefused) {
    // 8000h bytes from 8000 fill memory exactly up to FFFF, the largest file from that address
    // that still fits.
    const std::string upper(0x8000, '\x5A');
    SrecCat({Write("upper.bin", upper), "-binary", "-offset", "0x8000", "-o", Path("upper.hex"),
             "-intel"});
    auto m = std::make_unique<MachineState>();
    ASSERT_EQ(LoadIntelHex(Read("upper.hex"), *m), "");
    EXPECT_EQ(std::string(m->Memory.begin() + 0x8000, m->Memory.end()), upper);

    // 40 bytes from FFE0h: srec_cat moves on to the next 64 KiB with a type
    // 04 record, and nothing of the file is stored.
    SrecCat({Write("over.bin", std::string(40, '\x11')), "-binary", "-offset", "0xFFE0", "-o",
             Path("over.hex"), "-intel"});
    auto fresh = std::make_unique<MachineState>();
    EXPECT_EQ(LoadIntelHex(Read("over.hex"), *fresh),
              "Line 3: type 04 base 0001 is beyond the 64 KiB address space");
    // 32 of the 40 bytes lie within FFE0 to FFFF and could have been stored before the fault was
    // met; a refused file must not leave even those.
    EXPECT_EQ(fresh->Memory[0xFFE0], 0);
}

} // namespace
} // namespace pelmora
