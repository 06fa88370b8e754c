// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileRead.h"

#include "support/GuardedFifo.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace pelmora {
namespace {

namespace fs = std::filesystem;

// Provides a temporary folder for each test and two ways of making files in it. Both return the
// path as a string, the form in which the tests hand it to ReadWholeFile.
class FileReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pelmora-read-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Dir = pattern;
    }
    void TearDown() override { fs::remove_all(Dir); }

    std::string Write(const std::string& name, const std::string& bytes) {
        const fs::path path = Dir / name;
        // The stream is a temporary, closed before the path is returned, so a reader sees all the
        // bytes.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    // Sparse, so a file of some MiB costs no disk.
    std::string Sized(const std::string& name, std::uintmax_t size) {
        std::string path = Write(name, "");
        // Extends the empty file to the size asked for; the added bytes read as zeros.
        fs::resize_file(path, size);
        return path;
    }

    fs::path Dir;
};

TEST_F(FileReadTest, ReadsARegularFileWholeUpToTheLimit) {
    // The length is given because the text has a NUL in it, where a plain literal would end: 5
    // bytes up to the first line break, the NUL, then 8 more. E9 by itself is not valid UTF-8, so
    // a reader that converts text would show up too.
    const std::string bytes("NOP\r\n\0; caf\xE9\r\n", 14);
    const std::string small = Write("small.asm", bytes);
    fs::create_symlink(small, Dir / "link.asm");
    struct Case {
        std::string Path;
        std::size_t Size;
    };
    // Covers both ends of the permitted range: no bytes at all, which is not an error, and exactly
    // MaxFileBytes.
    const Case cases[] = {
        {Write("empty.asm", ""), 0},
        {small, bytes.size()},
        {(Dir / "link.asm").string(), bytes.size()}, // a link to a plain file is one
        {Sized("limit.dat", MaxFileBytes), MaxFileBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        const FileContents read = ReadWholeFile(c.Path);
        EXPECT_EQ(read.Error, ReadError::None) << read.Reason;
        EXPECT_EQ(read.Bytes.size(), c.Size);
    }
    EXPECT_EQ(ReadWholeFile(small).Bytes, bytes);
}

TEST_F(FileReadTest, RefusesDevicesPipesFoldersAndLargeFilesWithoutReading) {
    // Opening a pipe for reading normally waits for a writer, so a reader that opens first and
    // checks later could hang here.
    const testing::GuardedFifo fifo((Dir / "pipe").string());
    ASSERT_TRUE(fifo.Made());
    fs::create_symlink("/dev/zero", Dir / "zero-link");
    struct Case {
        std::string Path;
        ReadError Error;
    };
    // /dev/zero and /dev/urandom have no end, and /dev/null would look like an empty file; all are
    // refused by their type. The last file is a single byte over the limit.
    const Case cases[] = {
        {"/dev/zero", ReadError::NotRegular},
        {"/dev/urandom", ReadError::NotRegular},
        {"/dev/null", ReadError::NotRegular},
        {fifo.Name(), ReadError::NotRegular},
        {(Dir / "zero-link").string(), ReadError::NotRegular},
        {Dir.string(), ReadError::NotRegular},
        {Sized("big.dat", MaxFileBytes + 1), ReadError::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        const FileContents read = ReadWholeFile(c.Path);
        EXPECT_EQ(read.Error, c.Error);
        EXPECT_TRUE(read.Bytes.empty());
    }
}

TEST_F(FileReadTest, MissingAndUnreadableCarryTheSystemReason) {
    const std::string file = Write("plain.asm", "NOP");
    struct Case {
        std::string Path;
        ReadError Error;
        const char* Reason;
    };
    // Missing covers a name that does not exist, an empty name and a path that leads through a
    // plain file. A name of 300 characters is over the usual limit of 255 and counts as Unreadable
    // instead.
    const Case cases[] = {
        {(Dir / "absent.asm").string(), ReadError::Missing, "No such file or directory"},
        {"", ReadError::Missing, "No such file or directory"},
        {file + "/inside.asm", ReadError::Missing, "Not a directory"},
        {(Dir / std::string(300, 'a')).string(), ReadError::Unreadable, "File name too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        const FileContents read = ReadWholeFile(c.Path);
        EXPECT_EQ(read.Error, c.Error);
        EXPECT_EQ(read.Reason, c.Reason);
    }
}

// Sets the error by hand, so no file is needed: the message depends on the path text and the error
// kind.
TEST(FileReadMessage, NamesTheFileAsGiven) {
    FileContents contents;
    contents.Error = ReadError::NotRegular;
    EXPECT_EQ(ReadErrorMessage("../Prog.ASM", contents),
              "The file ../Prog.ASM is not a regular file.");
    contents.Error = ReadError::TooLarge;
    EXPECT_EQ(ReadErrorMessage("big.dat", contents), "The file big.dat is too large (over 4 MiB).");
    // These three kinds give no message of their own, so a caller has to handle them separately.
    for (const ReadError other : {ReadError::None, ReadError::Missing, ReadError::Unreadable}) {
        contents.Error = other;
        EXPECT_EQ(ReadErrorMessage("x", contents), "");
    }
}

} // namespace
} // namespace pelmora
