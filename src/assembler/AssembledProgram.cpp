// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/AssembledProgram.h"

#include "processor/InstructionSet.h"

#include <algorithm>

namespace pelmora {

AssembledProgram CaptureProgram(std::string source, const MachineState& machine,
                                const AssemblerState& state) {
    AssembledProgram program;
    program.Source = std::move(source);
    program.FullSet = machine.Int.Full;
    const std::int32_t end = state.ProgramEnd;
    program.Bytes.assign(machine.Memory.begin() + AssembledProgram::Start,
                         machine.Memory.begin() + end);
    // LineMap is never cleared, so an entry inside an operand may be left from
    // an earlier program; stepping by the opcodes' lengths meets only the
    // entries this assembly wrote.
    for (std::int32_t address = AssembledProgram::Start; address < end;) {
        const int opcodeLength =
            InfoFor(machine.Int.Full, machine.Memory[static_cast<std::size_t>(address)]).Length;
        const auto length = static_cast<std::uint8_t>(std::clamp(opcodeLength, 1, end - address));
        program.Instructions.push_back({state.LineMap[static_cast<std::size_t>(address)],
                                        static_cast<std::uint16_t>(address), length});
        address += length;
    }
    return program;
}

} // namespace pelmora
