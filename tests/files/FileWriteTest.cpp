// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileWrite.h"

#include "support/DiskFaults.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pelmora {
namespace {

namespace fs = std::filesystem;

// Returns an empty string for a missing file as well, so an empty result alone does not prove that
// the file exists.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lists hidden names too, which is how a leftover temporary starting with a dot would be noticed.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Follows links, so it gives the mode of the target. The mask keeps the permission and special
// bits and drops the file type.
mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

// Gives each test its own folder, so a comparison with Names(Dir) can list its complete contents.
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
    // Fixes the mask so that the mode of a new file is known: 0666 without 022 is 0644. The mask
    // belongs to the whole process and is put back below.
    const mode_t oldMask = umask(022);
    const fs::path fresh = Dir / "new.asm";
    // The explicit length of 9 carries the NUL and the text after it into the string.
    EXPECT_EQ(WriteFileAtomically(fresh, std::string("NOP\r\n\0HLT", 9)), "");
    EXPECT_EQ(Slurp(fresh), std::string("NOP\r\n\0HLT", 9));
    EXPECT_EQ(ModeOf(fresh), 0644u);
    umask(oldMask);

    const fs::path old = Dir / "old.asm";
    // Longer than the new text, so any tail left behind would show.
    std::ofstream(old) << "a longer old text than the new one";
    // An unusual mode that a newly made file would not have by chance; finding it afterwards shows
    // that it was carried over.
    ASSERT_EQ(chmod(old.c_str(), 0751), 0);
    fs::create_symlink(old, Dir / "link.asm");
    EXPECT_EQ(WriteFileAtomically(Dir / "link.asm", "HLT"), "");
    EXPECT_EQ(Slurp(old), "HLT");
    EXPECT_EQ(ModeOf(old), 0751u);
    EXPECT_TRUE(fs::is_symlink(Dir / "link.asm"));

    EXPECT_EQ(WriteFileAtomically(old, ""), "");
    EXPECT_EQ(Slurp(old), "");
    // Shows that the emptied file still exists and that three writes left no temporary behind.
    EXPECT_EQ(Names(Dir), (std::set<std::string>{"new.asm", "old.asm", "link.asm"}));

    // A link made ahead of its file: the file is made, the link stays.
    fs::create_symlink("later.hex", Dir / "ahead.hex");
    EXPECT_EQ(WriteFileAtomically(Dir / "ahead.hex", ":00000001FF\r\n"), "");
    EXPECT_TRUE(fs::is_symlink(Dir / "ahead.hex"));
    EXPECT_EQ(Slurp(Dir / "later.hex"), ":00000001FF\r\n");
}

TEST_F(FileWriteTest, RefusesReadOnlyFilesAndLinkLoopsBeforeWriting) {
    // Read-only to its owner, so refused even when the tests run as root.
    const fs::path locked = Dir / "locked.hex";
    std::ofstream(locked) << "old";
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    fs::create_symlink(locked, Dir / "to-locked.hex");
    // A link can be made before its target exists, which lets these two point at each other.
    fs::create_symlink("loop-b", Dir / "loop-a");
    fs::create_symlink("loop-a", Dir / "loop-b");
    struct Case {
        fs::path Path;
        std::string Reason;
    };
    // The message names the path that was passed in, so for the link it shows the link and not its
    // target.
    const Case cases[] = {
        {locked, "Existing file " + locked.string() + " is not writable"},
        {Dir / "to-locked.hex",
         "Existing file " + (Dir / "to-locked.hex").string() + " is not writable"},
        {Dir / "loop-a", "Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        // Asking beforehand and trying to write must give the same reason.
        EXPECT_EQ(WriteRefusal(c.Path), c.Reason);
        EXPECT_EQ(WriteFileAtomically(c.Path, "new"), c.Reason);
    }
    EXPECT_EQ(Slurp(locked), "old");
    EXPECT_EQ(Names(Dir),
              (std::set<std::string>{"locked.hex", "to-locked.hex", "loop-a", "loop-b"}));
    // A file that does not exist yet is no reason to refuse.
    EXPECT_EQ(WriteRefusal(Dir / "absent.hex"), "");
}

// A process id that no process has any more.
pid_t GonePid() {
    // The child leaves through _exit, so it does not run the test program's exit handlers or flush
    // its copied buffers. The wait matters: until the child is reaped, its id still exists.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

TEST_F(FileWriteTest, SaveRemovesStaleTemporariesOfItsOwnNamingOnly) {
    const std::string gone = std::to_string(GonePid());
    const std::string alive = std::to_string(getpid());
    // Makes a leftover that is either new or two hours old, since age and process id both decide
    // what is removed.
    const auto make = [&](const std::string& name, bool old) {
        std::ofstream(Dir / name) << "partial";
        if (old) {
            const auto hours = std::chrono::hours(2);
            fs::last_write_time(Dir / name, fs::file_time_type::clock::now() - hours);
        }
    };
    // What saves killed before their rename left.
    make(".prog.asm.pelmora-" + gone + "-4711.tmp", false);
    make(".other.hex.pelmora-" + gone + "-815.tmp", false);
    make(".prog.asm.pelmora-" + alive + "-12.tmp", true);
    make(".out.hex.123456.tmp", true); // the earlier naming, of the file saved
    // A save in progress, and files that are not this writer's.
    make(".prog.asm.pelmora-" + alive + "-13.tmp", false);
    make(".out.hex.654321.tmp", false);
    // Old and in the earlier naming, but for a file other than the one being saved, so it stays.
    make(".notes.txt.123.tmp", true);
    make("prog.asm.backup", true);
    make(".prog.asm.pelmora-x-1.tmp", true);
    fs::create_directory(Dir / (".dir.pelmora-" + gone + "-1.tmp"));

    // One save clears the whole folder of such leftovers, those of prog.asm and other.hex
    // included.
    ASSERT_EQ(WriteFileAtomically(Dir / "out.hex", ":00000001FF\r\n"), "");
    EXPECT_EQ(Names(Dir), (std::set<std::string>{
                              "out.hex", ".prog.asm.pelmora-" + alive + "-13.tmp",
                              ".out.hex.654321.tmp", ".notes.txt.123.tmp", "prog.asm.backup",
                              ".prog.asm.pelmora-x-1.tmp", ".dir.pelmora-" + gone + "-1.tmp"}));
}

TEST_F(FileWriteTest, FailuresLeaveTheOldFileByteForByte) {
    const fs::path old = Dir / "old.dat";
    std::ofstream(old) << "; old data\r\n";
    fs::create_directory(Dir / "folder.dat");
    struct Case {
        const char* Name;
        fs::path Path;
        const char* Reason;
        // Set for the first case only; the others fail because of their path.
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
        // Holds the limit for just the one call. It is lifted before the checks, so that it cannot
        // disturb anything else the test writes.
        std::optional<testing::FileSizeLimit> limit;
        if (c.Limit)
            limit.emplace(0);
        EXPECT_EQ(WriteFileAtomically(c.Path, "; new data that is longer\r\n"), c.Reason);
        limit.reset();
        // Checked after each case, also where the path was another one. The list of names shows
        // too that the missing folder was not created.
        EXPECT_EQ(Slurp(old), "; old data\r\n");
        EXPECT_EQ(Names(Dir), (std::set<std::string>{"old.dat", "folder.dat"}));
    }
    // The device must still be a device, not a plain file put in its place.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(FileWriteFullDisk, LeavesTheOldFileAndNoTemporary) {
    // Where the small disk cannot be mounted, the test is skipped with the reason and does not
    // fail.
    const testing::FullDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << disk.SkipReason();
    const fs::path old = fs::path(disk.Path()) / "old.asm";
    // Written before the disk is filled, while there is still room for it.
    std::ofstream(old) << "MVI A,05\r\nHLT";
    ASSERT_TRUE(disk.Fill());
    // Old and new text are both 13 bytes long, so the failure does not come from the file growing.
    EXPECT_EQ(WriteFileAtomically(old, "MVI A,06\r\nHLT"), "No space left on device");
    EXPECT_EQ(Slurp(old), "MVI A,05\r\nHLT");
    EXPECT_EQ(Names(disk.Path()), (std::set<std::string>{"old.asm", "filler"}));
}

} // namespace
} // namespace pelmora
