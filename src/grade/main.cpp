// SPDX-License-Identifier: GPL-3.0-or-later
#include "grade/GradeMain.h"

#include <cstdio>
#include <string>
#include <vector>

// Passes the arguments after the program's name, none when argc is 0, to GradeMain and returns its
// result.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return pelmora::grade::GradeMain(args, stdout, stderr);
}
