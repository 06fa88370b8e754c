// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace pelmora {

// The size of the largest program a student writes, and more.
inline constexpr std::size_t LargeProgramSize = 32000;

// About 1,700 lines of that size: a label and a jump to it in every seven,
// "LOOP" on two lines of the seven, "MOV" on two.
inline std::string LargeProgram() {
    const char* lines[] = {"LOOP%d: MVI A,05H ; load the count\r\n",
                           "\tMOV B,A\r\n",
                           "\tADD B ; add the numbers\r\n",
                           "\tCPI 3AH\r\n",
                           "\tJNZ LOOP%d\r\n",
                           "\tLXI H,9000H\r\n",
                           "\tMOV M,A\r\n"};
    std::string text;
    for (int n = 0; text.size() < LargeProgramSize; ++n) {
        char line[64];
        std::snprintf(line, sizeof line, lines[n % 7], n / 7);
        text += line;
    }
    text.resize(LargeProgramSize);
    return text;
}

} // namespace pelmora
