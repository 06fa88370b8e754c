// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Cases that a program is checked against: the inputs of a run, as the
// runner's own options, and the results expected of it.
//
// Two sources give the same cases. A program's comment lines
//     ; Input  --mem 9000=9C,8B
//     ; Expect 9002=27,01 A=01 CY=0
// (each Expect line ends a case; the Input lines since the last case are
// its inputs), and a case file with the same lines without the ";", plus
// "Case NAME" (names the next case), "Options ..." (runner options for
// every case of the file), blank lines and "#" comments.

#include "assembler/AssemblyOptions.h"
#include "processor/ProcessorModel.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pelmora::cli {

enum class Bound { Equal, Below, AtMost, Above, AtLeast };

// How a run may end, as an Expect line names it (END=halt ...). Without
// one, a case asks that the run end by itself: at HLT or past the code.
enum class ExpectedEnd { ByItself, Halt, EndOfCode, StepLimit };

struct Expectation {
    enum class Kind { Memory, Register, Pair, Flag, Word, Port, TStates, Steps, End, Display };
    Kind What = Kind::Register;
    std::string Name;                // upper case: "A", "9002", "PORT01", "T", "CY"
    std::uint16_t Where = 0;         // the address, the port, or the register code
    std::vector<std::uint8_t> Bytes; // Memory and Port: from Where on; Register: one
    std::uint16_t Word = 0;          // Pair and Word (SP, PC)
    bool Bit = false;                // Flag
    Bound Compare = Bound::Equal;    // TStates and Steps
    std::int64_t Count = 0;          // TStates and Steps
    ExpectedEnd End = ExpectedEnd::ByItself;
    std::string Digits; // Display: the 8279's digits as text, trailing blanks dropped
};

struct TestCase {
    std::string Name; // empty when the case is not named
    int Line = 0;     // the line of its Expect
    // Runner options: the Options lines, then the case's Input lines; the
    // paths of --load and --load-hex made absolute from the file's folder.
    std::vector<std::string> Arguments;
    std::vector<Expectation> Expected;
    ExpectedEnd End = ExpectedEnd::ByItself;
};

struct CaseError {
    int Line = 0; // 0: the file as a whole
    std::string Message;
};

// Reads the cases of text: a case file when any line begins with Input,
// Expect, Case or Options, else a program whose comment lines hold them.
// folder resolves relative load paths. Every case's options have passed
// through the runner's option parser.
std::variant<std::vector<TestCase>, CaseError> ReadCases(std::string_view text,
                                                         const std::string& folder);

// The window's choices put before a case's options, each unless the case
// makes its own: the extended syntax (with its radix when not 16) unless the
// case names --syntax, the processor model unless it names --cpu or
// --full-8085. The classic syntax and model are the runner's defaults.
void PutChoicesFirst(TestCase& c, const AssemblyOptions& options, ProcessorModel model);

// "case 2" or "case 2 (carry)", numbered from 1.
std::string CaseTitle(const TestCase& c, std::size_t index);

} // namespace pelmora::cli
