// SPDX-License-Identifier: GPL-3.0-or-later
// pelmora --help and --version: answered on the terminal, with no display to
// open a window on (a window would make Qt abort here).

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace {

struct Answer {
    int Exit = -1;
    std::string Out;
};

// Runs pelmora through the shell with every display variable removed.
Answer RunWithoutDisplay(const std::string& args) {
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                                std::string(PELMORA_APP_PATH) + "' " + args;
    Answer answer;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return answer;
    }
    char buffer[512];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        answer.Out.append(buffer, n);
    }
    const int status = pclose(pipe);
    answer.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return answer;
}

TEST(CommandLineTest, VersionNamesTheProgramAndItsVersion) {
    const Answer a = RunWithoutDisplay("--version");
    EXPECT_EQ(a.Exit, 0);
    EXPECT_EQ(a.Out, "pelmora " PELMORA_VERSION "\n");
}

TEST(CommandLineTest, HelpListsTheOptionsInBothSpellings) {
    for (const char* option : {"--help", "-h", "-platform xcb --help"}) {
        SCOPED_TRACE(option);
        const Answer a = RunWithoutDisplay(option);
        EXPECT_EQ(a.Exit, 0);
        EXPECT_EQ(a.Out.rfind("Usage: pelmora [options] [FILE]\n", 0), 0u) << a.Out;
        EXPECT_NE(a.Out.find("--version"), std::string::npos);
    }
}

TEST(CommandLineTest, AnAnswerThatCannotBeWrittenFails) {
    const Answer a = RunWithoutDisplay("--version >/dev/full 2>/dev/null");
    EXPECT_EQ(a.Exit, 1);
}

} // namespace
