// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Bursts: many instructions in one call, with the registers, flags, PC, SP
// and the T-state count in local variables, copied in from the MachineState
// once and back once. Memory and ports are used in place. This is the fast
// path of Run and of every command that runs at Run's speed; it executes
// each instruction exactly as ExecuteInstruction does (the same templates,
// Instructions.h).
//
// A burst ends after maxSteps instructions, or earlier right after an
// instruction that
//   - set Halted (HLT), or
//   - left PC on an address whose stop map entry is non-zero.
// Because the test comes after the instruction, a burst never stops on the
// instruction it starts on.

#include "processor/MachineState.h"

#include <array>
#include <cstdint>

namespace pelmora {

// One byte per address; non-zero where a burst must end when PC lands there.
// What the non-zero values mean is the caller's business.
using StopMap = std::array<std::uint8_t, 65536>;

// All zero: only HLT and the step count end a burst.
const StopMap& NoStops();

enum class BurstEnd : std::uint8_t {
    Count,    // maxSteps instructions ran
    Stop,     // PC landed on a non-zero stop map entry
    Halted,   // a HLT ran
    Returned, // RunBurstUntilReturn: a taken return left SP above the level
};

struct BurstResult {
    std::int64_t Steps = 0; // instructions executed
    BurstEnd End = BurstEnd::Count;
};

// Runs up to maxSteps instructions (none when it is 0 or less).
BurstResult RunBurst(MachineState& m, std::int64_t maxSteps, const StopMap& stops);

// As RunBurst, and also ends after a RET or a taken conditional return that
// leaves SP above spLevel: Step Out, with spLevel the SP it started with.
// "Above" is taken round the 64 KiB circle, so a stack near FFFFh that
// returns across 0000h still counts: SP - spLevel as a signed 16-bit value
// is positive.
BurstResult RunBurstUntilReturn(MachineState& m, std::int64_t maxSteps, const StopMap& stops,
                                std::uint16_t spLevel);

// As RunBurst, calling trace with the address of each instruction before it
// runs (pelmora-run --trace).
using TraceFunction = void (*)(void* context, std::uint16_t pc);
BurstResult RunBurstTraced(MachineState& m, std::int64_t maxSteps, const StopMap& stops,
                           TraceFunction trace, void* context);

// Exactly count instructions, as count calls of ExecuteInstruction would do
// (a HLT runs again and again): what replaying a stretch of history needs.
// Bursts with no stop map; the loop goes on after a HLT ends one.
void ExecuteSteps(MachineState& m, std::int64_t count);

} // namespace pelmora
