// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// pelmora-run as a test runs it: the real executable in a folder of its own,
// its exit status and both outputs.

#include "support/ExecProgram.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace pelmora::test {

// Exit stays -1 unless the program ended by itself, so a crash cannot pass for status 0.
struct RunOutcome {
    int Exit = -1;
    std::string Out;
    std::string Err;
};

// Reads the bytes unchanged; a file that cannot be opened gives an empty string.
inline std::string SlurpFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RunnerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
        // six X.
        char pattern[] = "/tmp/pelmora-kit-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }

    std::string Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = Dir / name;
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the program starts.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    RunOutcome Run(const std::vector<std::string>& args) {
        const std::filesystem::path outPath = Dir / "stdout", errPath = Dir / "stderr";
        const int status = ExecProgram(PELMORA_RUN_PATH, args, outPath.c_str(), errPath.c_str());
        RunOutcome o;
        // WEXITSTATUS has a meaning only after a normal exit; a signal gives -1.
        o.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        o.Out = SlurpFile(outPath);
        o.Err = SlurpFile(errPath);
        return o;
    }

    std::filesystem::path Dir;
};

} // namespace pelmora::test
