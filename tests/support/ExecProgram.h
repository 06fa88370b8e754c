// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs another program from a test, without a shell in between.

#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace pelmora::test {

// Runs path with args, its standard output and error sent to the files out
// and err; the wait status. A program that blocks (on a pipe, say) is killed
// after a minute, so it fails its test instead of hanging the suite.
inline int ExecProgram(const std::string& path, const std::vector<std::string>& args,
                       const char* out, const char* err) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen(out, "wb", stdout);
        std::freopen(err, "wb", stderr);
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    for (int waited = 0; waitpid(pid, &status, WNOHANG) == 0; ++waited) {
        if (waited == 60000) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << path << " did not end and was killed";
            break;
        }
        usleep(1000);
    }
    return status;
}

} // namespace pelmora::test
