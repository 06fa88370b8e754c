// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What pelmora-run does before a run, shared by the plain run and by the
// checking of cases: read the files named, assemble, apply the inputs.

#include "assembler/AssembledProgram.h"
#include "assembler/AssemblerState.h"
#include "cli/InterruptSchedule.h"
#include "cli/RunnerOptions.h"
#include "cli/SourceLines.h"
#include "control/Simulator.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pelmora::cli {

// SOURCE and the --load / --load-hex files, read before anything runs, so
// that a missing one changes nothing.
struct RunFiles {
    std::string Source;
    std::vector<std::string> Loads; // in the order of RunnerOptions::Loads
};

// Why the files could not be read or loaded, as the runner says it after
// "pelmora-run: " (names shown safe for a terminal).
struct InputFault {
    std::string Message;
};

// The assembler's refusal at lines of the file: the classic syntax stops
// at its first error, the extended one names every error.
struct AssemblyFault {
    std::vector<AssemblyError> Errors;
};

// A file named on the command line; what names it in a message ("data
// file ", "" for the source).
std::variant<std::string, InputFault> ReadInputFile(const std::string& path, const char* what);
// The --load and --load-hex files.
std::variant<std::vector<std::string>, InputFault> ReadLoadFiles(const RunnerOptions& o);

// The inputs alone, into an assembled machine: --load and --load-hex (their
// texts in loads), --mem, --port and --set; what went wrong, if anything.
std::optional<InputFault> ApplyInputs(const RunnerOptions& o, const std::vector<std::string>& loads,
                                      MachineState& m);

// The program assembled at 8000h and ready to run.
struct PreparedRun {
    std::string CrLf; // the source with its line breaks as File Open reads them
    SourceLines Lines;
    AssembledProgram Program; // captured before the loads could change its bytes
    InterruptSchedule Interrupts;
};

// Assembles files.Source into sim with the options' instruction set, then
// applies, each kind in the order given, --load and --load-hex, --mem,
// --port, --set; then the reset for a run, --sid, and the interrupts due
// before the first instruction.
std::variant<PreparedRun, AssemblyFault, InputFault>
PrepareRun(const RunnerOptions& o, const RunFiles& files, Simulator& sim);

} // namespace pelmora::cli
