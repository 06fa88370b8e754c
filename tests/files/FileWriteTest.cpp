// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileWrite.h"

#include "support/DiskFaults.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <set>
#include <sys/stat.h>

namespace pelmora {
namespace {

namespace fs = std::filesystem;

// Checks that WriteFileAtomically either replaces a file completely or leaves the old one as it
// was, with no extra file in the folder. Slurp, Names and ModeOf read back the content, the
// folder's entries and the permission bits after a write. Failures are provoked by bad paths, by a
// file size limit and, where one can be mounted, by a full disk; the returned string is empty on
// success and otherwise the reason.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lists the whole folder, so a temporary file left behind shows up as an extra name.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0);
    // Drops the file type bits and keeps the permissions with the set-ID and sticky bits.
    return info.st_mode & 07777;
}

class FileWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pelmora-write-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Dir = pattern;
    }
    void TearDown() override { fs::remove_all(Dir); }

    fs::path Dir;
};

TEST_F(FileWriteTest, WritesNewFilesAndReplacesOldOnesKeepingModeAndLinks) {
    // The mask belongs to the whole process, so it is fixed for the 0644 check (0666 without 022)
    // and put back afterwards.
    const mode_t oldMask = umask(022);
    const fs::path fresh = Dir / "new.asm";
    EXPECT_EQ(WriteFileAtomically(fresh, std::string("NOP\r\n\0HLT", 9)), "");
    EXPECT_EQ(Slurp(fresh), std::string("NOP\r\n\0HLT", 9));
    EXPECT_EQ(ModeOf(fresh), 0644u);
    umask(oldMask);

    const fs::path old = Dir / "old.asm";
    std::ofstream(old) << "a longer old text than the new one";
    ASSERT_EQ(chmod(old.c_str(), 0751), 0);
    fs::create_symlink(old, Dir / "link.asm");
    // Writing through the link must change its target and leave the link itself in place.
    EXPECT_EQ(WriteFileAtomically(Dir / "link.asm", "HLT"), "");
    EXPECT_EQ(Slurp(old), "HLT");
    EXPECT_EQ(ModeOf(old), 0751u);
    EXPECT_TRUE(fs::is_symlink(Dir / "link.asm"));

    EXPECT_EQ(WriteFileAtomically(old, ""), "");
    EXPECT_EQ(Slurp(old), "");
    EXPECT_EQ(Names(Dir), (std::set<std::string>{"new.asm", "old.asm", "link.asm"}));
}

TEST_F(FileWriteTest, FailuresLeaveTheOldFileByteForByte) {
    const fs::path old = Dir / "old.dat";
    std::ofstream(old) << "; old data\r\n";
    fs::create_directory(Dir / "folder.dat");
    struct Case {
        const char* Name;
        fs::path Path;
        const char* Reason;
        bool Limit = false; // writes fail as on a full disk, at any size
    };
    const Case cases[] = {
        {"write refused", old, "File too large", true},
        {"missing folder", Dir / "absent" / "x.dat", "No such file or directory"},
        {"a folder", Dir / "folder.dat", "Is a directory"},
        // Not replaced by a plain file, nor written to (a pipe would block).
        {"a device", "/dev/null", "Not a regular file"},
        {"no name", "", "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Holds the limit only around the write; it is lifted before the results are read back.
        std::optional<testing::FileSizeLimit> limit;
        if (c.Limit)
            limit.emplace(0);
        EXPECT_EQ(WriteFileAtomically(c.Path, "; new data that is longer\r\n"), c.Reason);
        limit.reset();
        EXPECT_EQ(Slurp(old), "; old data\r\n");
        EXPECT_EQ(Names(Dir), (std::set<std::string>{"old.dat", "folder.dat"}));
    }
    // The device must not have been replaced by a plain file.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(FileWriteFullDisk, LeavesTheOldFileAndNoTemporary) {
    const testing::FullDisk disk;
    // Without the mount the test is skipped and does not count as failed.
    if (!disk.Mounted())
        GTEST_SKIP() << disk.SkipReason();
    const fs::path old = fs::path(disk.Path()) / "old.asm";
    std::ofstream(old) << "MVI A,05\r\nHLT";
    // The disk is filled only now because old.asm needs room first.
    ASSERT_TRUE(disk.Fill());
    EXPECT_EQ(WriteFileAtomically(old, "MVI A,06\r\nHLT"), "No space left on device");
    EXPECT_EQ(Slurp(old), "MVI A,05\r\nHLT");
    EXPECT_EQ(Names(disk.Path()), (std::set<std::string>{"old.asm", "filler"}));
}

} // namespace
} // namespace pelmora
