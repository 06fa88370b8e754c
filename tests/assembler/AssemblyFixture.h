// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the assembler tests of both syntaxes share: a program as the
// editor's lines, the machine and the assembler's state it is assembled
// into, and a look at the bytes it wrote.

#include "assembler/AssemblerState.h"
#include "processor/MachineState.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace pelmora {

using Bytes = std::vector<int>;
using Lines = std::vector<std::string>;

// The lines joined with CR LF, as the editor holds them.
inline std::string EditorText(const Lines& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += (i ? "\r\n" : "") + lines[i];
    }
    return text;
}

class AssemblyFixture : public ::testing::Test {
protected:
    // Both are large; keep them off the stack.
    std::unique_ptr<MachineState> Machine = std::make_unique<MachineState>();
    std::unique_ptr<AssemblerState> State = std::make_unique<AssemblerState>();

    Bytes MemoryAt(int address, std::size_t count) const {
        Bytes out;
        for (std::size_t i = 0; i < count; ++i) {
            out.push_back(Machine->Memory[static_cast<std::size_t>(address) + i]);
        }
        return out;
    }
};

} // namespace pelmora
