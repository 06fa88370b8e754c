// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A test that runs one of the project's programs: its own temporary
// folder, files written there, and each run's exit status and output.

#include "support/ExecProgram.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace pelmora::test {

// A file's bytes; empty when it cannot be read.
inline std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Outcome {
    int Exit = -1; // -1: the program did not exit by itself
    std::string Out;
    std::string Err;
};

class ProgramTest : public ::testing::Test {
protected:
    // program: the path of the program every Run runs.
    explicit ProgramTest(std::string program) : Program(std::move(program)) {}

    void SetUp() override {
        char pattern[] = "/tmp/pelmora-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }

    // Writes text to name in the folder; its path.
    std::string Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = Dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // Runs the program with its output sent to the two files; the wait status.
    int Exec(const std::vector<std::string>& args, const char* out, const char* err) const {
        return ExecProgram(Program, args, out, err);
    }

    Outcome Run(const std::vector<std::string>& args) const {
        const std::filesystem::path outPath = Dir / "stdout", errPath = Dir / "stderr";
        const int status = Exec(args, outPath.c_str(), errPath.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(outPath), Slurp(errPath)};
    }

    std::filesystem::path Dir;

private:
    std::string Program;
};

} // namespace pelmora::test
