// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RunnerOptions.h"

#include "control/Pacer.h"
#include "datafiles/core/DataFile.h"
#include "devices/DeviceKinds.h"
#include "devices/KitKeypad.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

namespace pelmora::cli {

// Turns the runner's command line into one RunnerOptions, or into a UsageError with the text to
// report. ParseArguments walks the arguments once: flags are set on the spot, an option with a
// value goes to its own small parser, and other arguments are collected as sources. Each parser
// checks its text and, on success, stores the result in the shared RunnerOptions; the first error
// ends the walk and drops what was gathered. Rules between options are checked after the walk, so
// they do not depend on argument order. The help text states the same syntax and limits, so a
// change to a parser usually needs one here too.
const char* const HelpText =
    R"(Usage: pelmora-run [options] SOURCE
       pelmora-run --check [--cases CASES] [--json] [options] SOURCE

Assembles the 8085 source file SOURCE at 8000h, as the Assemble command of
Pelmora does, runs it as the Run command does, and prints the final state.

After assembling, the options are applied in this order, each kind in the
order given: --load and --load-hex (together, in the order given), --mem,
--port, --set. Then PC = 8000 (with --syntax extended the program's start),
SP = FFF0, the T-state count is 0, and the
program runs until HLT, until PC leaves the assembled code, until the step
limit, or until it comes to a breakpoint.

Options:
  --load DATAFILE         load a data file into memory
  --load-hex HEXFILE      load an Intel HEX file into memory (every record
                          is checked before any byte is stored)
  --mem ADDR=HH[,HH...]   store bytes into memory from ADDR on
  --port NN=HH            set I/O port NN to HH
  --device KIND@NN[,NAME=VALUE...]
                          attach a chip with its first port at NN: 8255
                          (PPI: port A, B, C and control at NN to NN+3),
                          8253 or 8254 (timer: counters 0-2 at NN to NN+2,
                          control at NN+3), 8279 (keyboard/display: data at
                          NN, command and status at NN+1); repeatable; two
                          chips that would share a port, or a chip whose
                          ports run past FF, are refused. The wiring after
                          commas: for the 8253 out0=rst7.5|trap (OUT0 to
                          that input, with --full-8085 or --cpu intel) and
                          divider=N (T-states per count, 2); for the
                          8279 segments=MAP (which bit lights which
                          segment: pgfedcba, the default, bit 0 segment a;
                          common-anode; abcdefgp; or eight letters of
                          abcdefgp and - for bits 7 to 0, ~ in front for
                          active low) and digits=N (the kit's digits, 6)
  --switches NN=HH        set the switches on input port NN to HH: an 8255
                          port's pins (A, B or C), or else the plain port
  --keys "KEY KEY..."     with an 8279: keys of the kit's keypad (0-F,
                          NEXT, PREV, EXEC, GO, MEM, REG, STEP, DEL; or a
                          FIFO byte XXh; SHIFT+ or CNTL+ in front), each
                          entered into the FIFO when the program next reads
                          the status or the FIFO and finds it empty, or
                          before instruction N when written KEY@N
  --strobe NN=HH[@N]      with an 8255 port NN (A or B) in mode 1 input:
                          the outside strobes HH in (STB), before
                          instruction N (1 without @N)
  --ack NN[@N]            with an 8255 port NN in mode 1 output: the
                          outside takes its byte (ACK), before instruction
                          N; either is ignored while the port is not in
                          that mode
  --display               after the state, print the 8279's digits as
                          text through its segment map: Display: "HELP  "
                          (with --json the field display)
  --port-log FILE         write every IN and OUT of the run to FILE as CSV,
                          one line each: tstates,port,value,device,access
                          (T-states before the instruction, port and value
                          in hexadecimal, the chip's name or nothing for a
                          plain port, IN or OUT)
  --clock HZ              pace the run against the wall clock at HZ (a
                          decimal number of hertz, or with k or M: 10,
                          100k, 3.072M for the real chip; 1 to 10M), so that
                          a delay loop takes the time it would on a kit;
                          without it the run goes at full speed
  --set R=HH              set register R (A, B, C, D, E, H or L)
  --set FLAG=0|1          set flag FLAG (S, Z, AC, P or CY)
  --max-steps N           run at most N instructions (decimal; default 100000000)
  --break ADDR            stop before executing the instruction at ADDR
                          (never on the one the run starts on)
  --break-line N          stop before executing the instruction of line N
                          of SOURCE (decimal), or the first one after it
                          when the line holds none (blank, comment, label)
  --back N                after the run, however it ended, step back N
                          instructions (decimal; the Reset after the report
                          is undone first) and print that state as the run
                          with N fewer steps (--max-steps) prints it: no
                          report line, "step limit" as the end in JSON,
                          dumps and --hex-out from memory there. Back past
                          the start: the state after assembly, with a note
                          on standard error. The exit status is the run's.
  --dump START-END        after the run, print memory START to END as a
                          data-file line: "START : BB BB ... "
  --hex-out FILE[=START-END[,START-END...]]
                          after the run, write memory to FILE as Intel HEX:
                          the ranges given, or else the program's bytes
                          (8000 to its last byte)
  --listing               print the listing of the program first: address,
                          bytes, T-states and text of every line of SOURCE,
                          and the total (not with --json)
  --no-run                assemble and apply the options, but run nothing:
                          print only the listing and the dumps asked for
                          and write the --hex-out files (not with --json)
  --full-8085             the whole documented 8085: RST 0-7, EI, DI, RIM
                          and SIM assemble and run, and interrupts come in;
                          the state printed adds IE, the masks, the pending
                          inputs and SID/SOD
  --cpu classic|full|intel
                          the processor model: classic (the default, the
                          classic set and flag rules), full (the same as
                          --full-8085) or intel (the 8085 as the chip: all
                          256 opcodes, the undocumented ten included, AC as
                          the chip computes it, and its flags V and K,
                          which the state printed adds)
  --interrupt NAME@N      with --full-8085: raise an interrupt input before
                          instruction N (decimal, from 1; an acknowledge
                          counts as one): TRAP, RST7.5 (an edge), RST6.5 or
                          RST5.5 (held from then on), INTR=RSTn (n 0-7, the
                          RST the device supplies)
  --sid 0|1               with --full-8085: the level of the SID input
  --syntax classic|extended
                          the assembler's language: classic (the default)
                          or the extended syntax of textbooks and lab
                          manuals (ORG, EQU, SET, DB, DW, DS, END, RADIX,
                          expressions, labels without a colon, ; // and
                          /* */ comments); the program starts at its END
                          label, else at its first ORG, else at 8000, and
                          every assembly error is reported
  --radix 16|10           with --syntax extended: numbers without a suffix
                          are hexadecimal (16, the default) or decimal (10,
                          the Intel rules); RADIX in the source changes it
  --json                  print the result as one JSON object
  --trace                 before each instruction, print its address, its
                          source line number and that line's text
                          (on standard error with --json)
  --cycles                after each instruction, print its machine cycles
                          with the address and data on the bus in each:
                          "8003  STA 9000   OF 8003 32 | MR 8004 00 |
                          MR 8005 90 | MW 9000 3C" (OF opcode fetch, MR/MW
                          memory read/write, IOR/IOW I/O read/write, BI bus
                          idle, INA interrupt acknowledge); with --json the
                          array cycles
  --timing-svg FILE       write the timing diagram of the last instruction
                          executed (its machine cycles, the CLK, ALE, IO/M,
                          S1, S0, RD and WR waveforms and the bytes on the
                          buses) to FILE as an SVG picture; --max-steps N
                          or --break chooses the instruction
  --stack N               after the state, print the N words from SP up,
                          each with what put it there when the run saw it:
                          return address of CALL at 8000h (line 1), PUSH B
                          at 8020h (line 19) and so on; with --json the
                          array stack
  --explain               after the state, say why each flag is what it is
                          after the last instruction executed: a line
                          "Explanation: ADD B: 3A + C6 = 100h, A = 00; Z=1
                          result 0; ..." (with --json the field explanation)
  --check                 check SOURCE against cases instead of printing one
                          run: the program runs once per case and each case
                          gives a line, "case 2: FAIL: 9002 is 35, expected
                          36" (with --json one object); the cases are the
                          "; Input" and "; Expect" comment lines of SOURCE
                          (each Expect line ends a case), and the other
                          options given apply to every case
  --cases CASES           with --check: take the cases from CASES, a case
                          file or a program whose comment lines hold them
                          (its code is not used)
  --help                  show this help and exit
  --version               show the version and exit

Options that take a value may be repeated (but --max-steps and --back) and
accept it as the next argument or after "=". Addresses, bytes, ports and
register values are hexadecimal without prefix or suffix; line numbers are
those of SOURCE.
With --listing and a run, an empty line stands between the listing and the
state.

SOURCE and DATAFILE must be regular files of at most 4 MiB. Control
characters of the source and of file names, and bytes that are not valid
UTF-8, are shown as \xHH in messages, trace lines and listings (a tab as it
is). A --hex-out FILE that is SOURCE itself or an existing file that is not
writable is refused before anything runs.

Exit status:
  0  the program ended by itself (HLT, or PC left the code), or --no-run
  1  assembly error, reported as SOURCE:LINE: MESSAGE on standard error
     (with --syntax extended one such line for every error)
  2  usage error, a file that cannot be read, loaded or written (also one
     that is not a regular file or is over 4 MiB), or output that cannot
     be written
  3  the step limit was reached (the state is still printed)
  4  stopped at a breakpoint: the state is printed as at the step limit,
     and standard error names the breakpoint, for example with
     pelmora-run: Breakpoint at line 12 (8005h)
  5  with --check: a case failed

Cases (--check). A line "Input OPTIONS" gives a case's inputs as this
runner's options: --mem, --port, --set, --load, --load-hex, --interrupt,
--sid, and also --full-8085, --max-steps, --cpu, --syntax and the kit's
--device, --switches and --keys. A line
"Expect ITEMS" ends the case; each item is NAME=VALUE:
  A=05 (A F B C D E H L)      BC=1234 (BC DE HL SP PC)     CY=1 (S Z AC P CY)
  9000=27,01 (memory from an address of four hex digits)   PORT01=25,17
  T=79 or T<=500 (T-states; also <, >, >=)     STEPS<=1000 (instructions)
  END=halt, END=end-of-code or END=step-limit (without it the run must end
  by itself, at HLT or past the code)
  DISPLAY=HELP (the 8279's digits as --display shows them, trailing blanks
  left out; "DISPLAY=  12" in quotes for leading ones)
In a case file, "Case NAME" names the next case, "Options OPTIONS" holds
options for every case, and lines beginning with "#" are comments; a
relative --load path is taken from the case file's folder. The first
difference of each case is shown; the values are those before the Reset
that follows a run.
)";

namespace {

// Leaves the hexadecimal reading to ParseHexAddress and adds only the upper bound of a byte. FF
// gives 255, while 100 is a good address but comes back as nullopt. Callers cannot tell bad digits
// from a value that is too large, so their messages name both conditions at once.
std::optional<std::uint8_t> ParseHexByte(std::string_view text) {
    const auto v = ParseHexAddress(text);
    if (!v || *v > 0xFF) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(*v);
}

// Works on a copy, so the caller's text keeps its case for error messages. ParseSet and
// ParseInterrupt use it to accept names in lower case.
std::string Upper(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::toupper is undefined for negative values other
    // than EOF, which a plain char above 7Fh can be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

// Splits "KEY=VALUE"; nullopt when there is no "=".
std::optional<std::pair<std::string_view, std::string_view>> SplitAt(std::string_view text,
                                                                     char sep) {
    // The first separator counts, so the second part may hold more of them: "a=b=c" gives "a" and
    // "b=c". Either part may be empty; callers have to refuse that themselves where it matters.
    const auto at = text.find(sep);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    // Both parts are views into the caller's characters, not copies. They are valid only while
    // that text lives, so a parser that keeps a part makes a std::string of it first.
    return std::pair{text.substr(0, at), text.substr(at + 1)};
}

// Gives the parsers' messages one shape, for example: invalid --sid '2': the level must be 0 or 1.
// Callers pass the whole value as the user wrote it, even when only a piece of it is at fault.
UsageError Bad(std::string_view option, std::string_view value, std::string_view why) {
    return UsageError{"invalid " + std::string(option) + " '" + std::string(value) +
                      "': " + std::string(why)};
}

// Reads the address, then the byte list piece by piece into a local patch. The patch joins
// o.Memory only after every byte and the end address have passed, and patches stay in the order
// given, so a later one can overwrite an earlier one when they are applied in that order.
std::optional<UsageError> ParseMem(std::string_view value, RunnerOptions& o) {
    const auto kv = SplitAt(value, '=');
    if (!kv) {
        return Bad("--mem", value, "expected ADDR=HH[,HH...]");
    }
    const auto addr = ParseHexAddress(kv->first);
    if (!addr) {
        return Bad("--mem", value, "the address must be 0 to FFFF in hexadecimal");
    }
    MemoryPatch patch{*addr, {}};
    std::string_view rest = kv->second;
    for (;;) {
        // Without a further comma, find gives npos, and substr(0, npos) is the whole rest. The
        // last byte thus takes the same path as the others, and the npos test below ends the loop
        // after it is stored.
        const auto comma = rest.find(',');
        const auto byte = ParseHexByte(rest.substr(0, comma));
        if (!byte) {
            return Bad("--mem", value, "each byte must be 0 to FF in hexadecimal");
        }
        patch.Bytes.push_back(*byte);
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    // The sum is the address just past the last byte, so 10000h itself is allowed. FFFF=01 gives
    // FFFFh + 1 = 10000h and passes; FFFF=01,02 gives 10001h and is refused rather than wrapping
    // round to address 0.
    if (patch.Address + patch.Bytes.size() > 0x10000) {
        return Bad("--mem", value, "the bytes run past FFFF");
    }
    o.Memory.push_back(std::move(patch));
    return std::nullopt;
}

// A missing "=" leaves both optionals empty, so one test and one message cover a missing
// separator, a bad port and a bad byte. ParseStrobe and ParseSwitches use the same pattern.
std::optional<UsageError> ParsePort(std::string_view value, RunnerOptions& o) {
    const auto kv = SplitAt(value, '=');
    const auto port = kv ? ParseHexByte(kv->first) : std::nullopt;
    const auto byte = kv ? ParseHexByte(kv->second) : std::nullopt;
    if (!port || !byte) {
        return Bad("--port", value, "expected NN=HH, both 0 to FF in hexadecimal");
    }
    o.Ports.push_back({*port, *byte});
    return std::nullopt;
}

// Takes KIND@NN and the wiring apart, then builds and configures a chip just to find out whether
// the description is valid. That chip is dropped on return; o.Devices keeps the kind, the base
// port, the full text and the wiring strings, from which a chip can be set up again.
std::optional<UsageError> ParseDevice(std::string_view value, RunnerOptions& o) {
    std::vector<std::string> wiring;
    std::string_view chip = value;
    // The wiring is cut off at the first comma before "@" is looked for, so the port text ends
    // where the wiring starts. 8253@40,divider=4 gives the chip part 8253@40 and one wiring entry,
    // divider=4.
    if (const auto comma = value.find(','); comma != std::string_view::npos) {
        chip = value.substr(0, comma);
        std::string_view rest = value.substr(comma + 1);
        for (;;) {
            const auto next = rest.find(',');
            wiring.emplace_back(rest.substr(0, next));
            if (next == std::string_view::npos)
                break;
            rest.remove_prefix(next + 1);
        }
    }
    const auto at = SplitAt(chip, '@');
    const auto base = at ? ParseHexByte(at->second) : std::nullopt;
    if (!at || !base) {
        return Bad("--device", value,
                   "expected KIND@NN, NN 0 to FF in hexadecimal, then any ,NAME=VALUE");
    }
    auto device = MakeDevice(at->first, *base);
    if (!device) {
        return Bad("--device", value, "the kind must be one of " + std::string(DeviceKindList));
    }
    // The wiring entries are applied to the one trial chip in the order written, so an entry is
    // judged with the earlier ones already in place. Configure reports through its string: an
    // empty one means accepted, any other is the reason shown to the user.
    for (const std::string& option : wiring) {
        if (const std::string refusal = Configure(*device, option); !refusal.empty())
            return Bad("--device", value, refusal);
    }
    // The wiring vector is moved away here, so it must not be read after this line. The kind and
    // the full value are copied into strings because the views they come from belong to the
    // caller.
    o.Devices.push_back({std::string(at->first), *base, std::string(value), std::move(wiring)});
    return std::nullopt;
}

// "@N" at the end of value: N, the instruction (from 1) it comes before;
// 1 without one. Nullopt for a bad N; value loses the "@N".
std::optional<std::int64_t> BeforeInstruction(std::string_view& value) {
    // ParseStrobe and ParseAck call this before they look at the port or byte, since a leftover
    // "@N" would make the hexadecimal part unreadable. For 81=3F@5 it returns 5 and leaves 81=3F
    // in value.
    const auto at = value.rfind('@');
    if (at == std::string_view::npos)
        return 1;
    const std::string_view digits = value.substr(at + 1);
    std::int64_t n = 0;
    // std::from_chars skips no blanks and stops at the first character that is no digit, so
    // comparing end with the end of the text refuses "5x". Empty digits and numbers too large for
    // 64 bits come back as an error, and n < 1 refuses 0 and negative numbers.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (error != std::errc{} || end != digits.data() + digits.size() || n < 1)
        return std::nullopt;
    // Only a good number shortens value; on the nullopt path above the caller's view is unchanged.
    value = value.substr(0, at);
    return n;
}

std::optional<UsageError> ParseStrobe(std::string_view value, RunnerOptions& o) {
    // BeforeInstruction shortens the view it is given, so it works on this copy, and value stays
    // whole for the error message.
    std::string_view rest = value;
    const auto before = BeforeInstruction(rest);
    const auto kv = SplitAt(rest, '=');
    const auto port = kv ? ParseHexByte(kv->first) : std::nullopt;
    const auto byte = kv ? ParseHexByte(kv->second) : std::nullopt;
    if (!before || !port || !byte) {
        return Bad("--strobe", value, "expected NN=HH or NN=HH@N, N an instruction from 1");
    }
    // Strobes and acknowledges share one list, so their order on the command line is kept between
    // the two kinds. The first field tells them apart: true for a strobe, false for an
    // acknowledge.
    o.Handshakes.push_back({true, *port, *byte, *before});
    return std::nullopt;
}

std::optional<UsageError> ParseAck(std::string_view value, RunnerOptions& o) {
    std::string_view rest = value;
    const auto before = BeforeInstruction(rest);
    const auto port = ParseHexByte(rest);
    if (!before || !port) {
        return Bad("--ack", value, "expected NN or NN@N, N an instruction from 1");
    }
    // An acknowledge carries no data, so the byte field is filled with 0; the false in front marks
    // the entry as one whose byte has no meaning.
    o.Handshakes.push_back({false, *port, 0, *before});
    return std::nullopt;
}

// Keys apart by spaces or commas, each a key name or XXh, with @N for the
// instruction it comes before.
std::optional<UsageError> ParseKeys(std::string_view value, RunnerOptions& o) {
    // Scans the text word by word and appends each key to o.Keys as soon as it is understood, so
    // keys from repeated options follow one another. If a later word is bad, the keys already
    // appended do no harm, because ParseArguments then returns the error and drops o.
    std::size_t at = 0;
    // Text that is empty or holds only separators passes through the loop without an error, so
    // this flag is what lets the end of the method refuse it.
    bool any = false;
    while (at < value.size()) {
        if (value[at] == ' ' || value[at] == ',') {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < value.size() && value[end] != ' ' && value[end] != ',')
            ++end;
        std::string_view word = value.substr(at, end - at);
        at = end;
        KeyPress press;
        // "@N" belongs to the one word it is attached to: in "1@5 2" only the key 1 gets the
        // number 5. A word without it leaves press.Before at the default of KeyPress, which is how
        // a key without a fixed instruction is told from one with it.
        if (const auto split = SplitAt(word, '@')) {
            std::int64_t n = 0;
            const auto [last, error] = std::from_chars(
                split->second.data(), split->second.data() + split->second.size(), n);
            if (error != std::errc{} || last != split->second.data() + split->second.size() ||
                n < 1) {
                return Bad("--keys", value,
                           "@N must be an instruction number from 1 (decimal), in " +
                               std::string(word));
            }
            press.Before = n;
            // The "@N" must be off the word before KeyCode sees it. The message for a bad number
            // above is built before this point and so still shows the word in full.
            word = split->first;
        }
        const auto code = KeyCode(word);
        if (!code) {
            return Bad("--keys", value,
                       std::string(word) +
                           " is no key: 0-F, NEXT, PREV, EXEC, GO, MEM, REG, STEP, DEL, a code "
                           "XXh, SHIFT+ or CNTL+ in front");
        }
        press.Code = *code;
        o.Keys.push_back(press);
        any = true;
    }
    if (!any)
        return Bad("--keys", value, "expected keys apart by spaces: 1 2 NEXT");
    return std::nullopt;
}

std::optional<UsageError> ParseSwitches(std::string_view value, RunnerOptions& o) {
    const auto kv = SplitAt(value, '=');
    const auto port = kv ? ParseHexByte(kv->first) : std::nullopt;
    const auto byte = kv ? ParseHexByte(kv->second) : std::nullopt;
    if (!port || !byte) {
        return Bad("--switches", value, "expected NN=HH, both 0 to FF in hexadecimal");
    }
    o.Switches.push_back({*port, *byte});
    return std::nullopt;
}

std::optional<UsageError> ParsePortLog(std::string_view value, RunnerOptions& o) {
    // An empty PortLog means that no log was asked for, both in the repeat test below and in the
    // --check rules of ParseArguments. An empty name must therefore be refused, or the option
    // would count as not given.
    if (value.empty()) {
        return UsageError{"option --port-log needs a file name"};
    }
    if (!o.PortLog.empty()) {
        return UsageError{"option --port-log given more than once"};
    }
    o.PortLog = value;
    return std::nullopt;
}

std::optional<UsageError> ParseTimingSvg(std::string_view value, RunnerOptions& o) {
    // As with the port log, the empty string stands for "not given", so an empty name cannot be
    // let through. The repeat test below relies on this, as do the rules on --check, --no-run and
    // --back in ParseArguments.
    if (value.empty()) {
        return UsageError{"option --timing-svg needs a file name"};
    }
    if (!o.TimingSvg.empty()) {
        return UsageError{"option --timing-svg given more than once"};
    }
    o.TimingSvg = value;
    return std::nullopt;
}

// A repeated --clock replaces the earlier rate. ParseArguments takes any ClockHz other than 0 as a
// sign that the option was given.
std::optional<UsageError> ParseClock(std::string_view value, RunnerOptions& o) {
    const auto hz = ParseClockHz(value);
    if (!hz) {
        return Bad("--clock", value,
                   "expected a clock rate from 1 to 10M hertz (10, 100k, 3.072M)");
    }
    o.ClockHz = *hz;
    return std::nullopt;
}

// Looks the name up first among the registers and then among the flags, because the two kinds
// accept different values. Each setting is stored with its name in upper case, so "cy=1" and
// "CY=1" give the same entry, and settings keep the order in which they were given.
std::optional<UsageError> ParseSet(std::string_view value, RunnerOptions& o) {
    const auto kv = SplitAt(value, '=');
    if (!kv) {
        return Bad("--set", value, "expected R=HH or FLAG=0|1");
    }
    const std::string name = Upper(kv->first);
    static constexpr std::string_view Registers[] = {"A", "B", "C", "D", "E", "H", "L"};
    static constexpr std::string_view Flags[] = {"S", "Z", "AC", "P", "CY"};
    // Names are compared whole, so the flag AC is not mistaken for register A or C.
    if (std::find(std::begin(Registers), std::end(Registers), name) != std::end(Registers)) {
        const auto byte = ParseHexByte(kv->second);
        if (!byte) {
            return Bad("--set", value, "a register value must be 0 to FF in hexadecimal");
        }
        o.Settings.push_back({name, *byte, false});
        return std::nullopt;
    }
    if (std::find(std::begin(Flags), std::end(Flags), name) != std::end(Flags)) {
        // Compares the text itself, not a number, so "01" is refused for a flag although it would
        // do for a register.
        if (kv->second != "0" && kv->second != "1") {
            return Bad("--set", value, "a flag value must be 0 or 1");
        }
        // The last field marks the entry as a flag; registers are stored with false. The
        // comparison turns the text into the value 1 or 0.
        o.Settings.push_back({name, static_cast<std::uint8_t>(kv->second == "1"), true});
        return std::nullopt;
    }
    return Bad("--set", value, "the name must be one of A B C D E H L S Z AC P CY");
}

// Splits at the first "-"; if there is none, both ends stay empty and the one message below covers
// it. Repeated options add ranges in the order given.
std::optional<UsageError> ParseDump(std::string_view value, RunnerOptions& o) {
    const auto range = SplitAt(value, '-');
    const auto start = range ? ParseHexAddress(range->first) : std::nullopt;
    const auto end = range ? ParseHexAddress(range->second) : std::nullopt;
    if (!start || !end) {
        return Bad("--dump", value, "expected START-END, both 0 to FFFF in hexadecimal");
    }
    o.Dumps.push_back({*start, *end});
    return std::nullopt;
}

// FILE, or FILE=START-END[,START-END...]: the ranges follow the last "=".
std::optional<UsageError> ParseHexOut(std::string_view value, RunnerOptions& o) {
    HexOutput output;
    // Searching from the right lets the file name hold "=" itself when ranges follow:
    // out=1.hex=8000-80FF gives the path out=1.hex. Without ranges such a name does not work,
    // since out=1.hex is read as the file "out" with the range "1.hex" and refused.
    const auto eq = value.rfind('=');
    // With no "=" at all, eq is npos and substr takes the whole value as the path. Ranges then
    // stays empty, which stands for the program's own bytes, as the help text says.
    output.Path = value.substr(0, eq);
    if (eq != std::string_view::npos) {
        std::string_view rest = value.substr(eq + 1);
        for (;;) {
            const auto comma = rest.find(',');
            const auto range = SplitAt(rest.substr(0, comma), '-');
            const auto start = range ? ParseHexAddress(range->first) : std::nullopt;
            const auto end = range ? ParseHexAddress(range->second) : std::nullopt;
            if (!start || !end) {
                return Bad("--hex-out", value,
                           "expected FILE or FILE=START-END[,START-END...], addresses 0 to FFFF "
                           "in hexadecimal");
            }
            // Equal ends pass, so 8000-8000 writes the single byte at 8000h.
            if (*end < *start) {
                // It would write no data record, only the end record.
                return Bad("--hex-out", value,
                           "the range " + std::string(rest.substr(0, comma)) +
                               " ends before it starts");
            }
            output.Ranges.push_back({*start, *end});
            if (comma == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(comma + 1);
        }
    }
    // Comes after the ranges, so "=8000-80FF" has its ranges read before the missing name is
    // reported.
    if (output.Path.empty()) {
        return Bad("--hex-out", value, "the file name is missing");
    }
    o.HexOutputs.push_back(std::move(output));
    return std::nullopt;
}

std::optional<UsageError> ParseBreak(std::string_view value, RunnerOptions& o) {
    const auto address = ParseHexAddress(value);
    if (!address) {
        return Bad("--break", value, "the address must be 0 to FFFF in hexadecimal");
    }
    o.Breaks.push_back(*address);
    return std::nullopt;
}

// The number must fill the whole text and fit an int: "12a", "0" and an overflowing number are all
// refused. Only the line number is stored, since no program has been assembled yet that could turn
// it into an address.
std::optional<UsageError> ParseBreakLine(std::string_view value, RunnerOptions& o) {
    int line = 0;
    const auto* last = value.data() + value.size();
    const auto [ptr, ec] = std::from_chars(value.data(), last, line);
    if (value.empty() || ec != std::errc() || ptr != last || line < 1) {
        return Bad("--break-line", value, "expected a decimal line number of 1 or more");
    }
    o.BreakLines.push_back(line);
    return std::nullopt;
}

// Shared by --max-steps and --back, with the option name passed in for the message. Zero is
// accepted, and count is written only on success, so a refused value leaves the old one in place.
std::optional<UsageError> ParseCount(std::string_view option, std::string_view value,
                                     std::int64_t& count) {
    std::int64_t n = 0;
    const auto* last = value.data() + value.size();
    const auto [ptr, ec] = std::from_chars(value.data(), last, n);
    if (value.empty() || ec != std::errc() || ptr != last || n < 0) {
        return Bad(option, value, "expected a decimal count of 0 or more");
    }
    count = n;
    return std::nullopt;
}

// Splits at the last "@", settles which input is meant, then reads the instruction number.
// Example: "intr=rst5@20" becomes the name INTR=RST5, which gives the input Intr with Rst 5 and
// Before 20.
std::optional<UsageError> ParseInterrupt(std::string_view value, RunnerOptions& o) {
    const std::size_t at = value.rfind('@');
    if (at == std::string_view::npos) {
        return Bad("--interrupt", value, "expected NAME@N");
    }
    const std::string name = Upper(value.substr(0, at));
    ScheduledInterrupt scheduled;
    std::optional<InterruptInput> input;
    // INTR=RST is eight characters, so a name of nine has exactly one character for the RST
    // number, and name[8] is that digit. The size test comes first and keeps the index within the
    // string; subtracting '0' turns the digit into 0 to 7.
    if (name.size() == 9 && name.rfind("INTR=RST", 0) == 0 && name[8] >= '0' && name[8] <= '7') {
        scheduled.Rst = name[8] - '0';
        input = InterruptInput::Intr;
    } else if (name == "INTR") {
        return Bad("--interrupt", value, "INTR needs the RST it supplies, as INTR=RSTn");
    } else {
        input = ParseInterruptInput(name);
    }
    if (!input) {
        return Bad("--interrupt", value,
                   "the name must be one of TRAP RST7.5 RST6.5 RST5.5 INTR=RST0 to INTR=RST7");
    }
    scheduled.Input = *input;
    const std::string_view count = value.substr(at + 1);
    const auto* last = count.data() + count.size();
    const auto [ptr, ec] = std::from_chars(count.data(), last, scheduled.Before);
    // from_chars has written straight into scheduled.Before, so the range test reads the field
    // itself. The entry is appended only after this test, so o.Interrupts holds no number below 1.
    if (count.empty() || ec != std::errc() || ptr != last || scheduled.Before < 1) {
        return Bad("--interrupt", value, "expected a decimal instruction number of 1 or more");
    }
    o.Interrupts.push_back(scheduled);
    return std::nullopt;
}

std::optional<UsageError> ParseSid(std::string_view value, RunnerOptions& o) {
    if (value != "0" && value != "1") {
        return Bad("--sid", value, "the level must be 0 or 1");
    }
    o.Sid = value == "1";
    return std::nullopt;
}

std::optional<UsageError> ParseCases(std::string_view value, RunnerOptions& o) {
    if (value.empty()) {
        return UsageError{"option --cases needs a file name"};
    }
    o.Cases = value;
    return std::nullopt;
}

// The names must match exactly, in lower case, and a repeated option replaces the earlier choice.
// Whether --radix suits the chosen syntax is left to ParseArguments, which knows the final choice.
std::optional<UsageError> ParseSyntax(std::string_view value, RunnerOptions& o) {
    if (value != "classic" && value != "extended") {
        return Bad("--syntax", value, "the syntax must be classic or extended");
    }
    o.Assembly.Syntax = value == "extended" ? AssemblySyntax::Extended : AssemblySyntax::Classic;
    return std::nullopt;
}

// Writes the same o.Model that --full-8085 sets, so of the two options the later one on the
// command line decides.
std::optional<UsageError> ParseCpu(std::string_view value, RunnerOptions& o) {
    const std::optional<ProcessorModel> model = ParseModelName(value);
    if (!model) {
        return Bad("--cpu", value, "the processor must be classic, full or intel");
    }
    o.Model = *model;
    return std::nullopt;
}

std::optional<UsageError> ParseRadix(std::string_view value, RunnerOptions& o) {
    if (value != "10" && value != "16") {
        return Bad("--radix", value, "the radix must be 10 or 16");
    }
    o.Assembly.Radix = value == "10" ? 10 : 16;
    return std::nullopt;
}

// Gives ParseCount the signature that the parser table in ParseArguments expects, as ParseBack
// does. ParseArguments refuses a second use of either option before these are called.
std::optional<UsageError> ParseMaxSteps(std::string_view value, RunnerOptions& o) {
    return ParseCount("--max-steps", value, o.MaxSteps);
}

std::optional<UsageError> ParseBack(std::string_view value, RunnerOptions& o) {
    return ParseCount("--back", value, o.Back);
}

} // namespace

namespace {

// Reads the digits by hand, so signs, blanks and any other character are refused at once. The
// upper limit of 32768 two-byte words comes to 65536 bytes, as many as 16-bit addresses can reach.
std::optional<UsageError> ParseStack(std::string_view value, RunnerOptions& o) {
    int n = 0;
    for (const char c : value) {
        // Testing n before it is multiplied keeps it within an int however many digits follow: n
        // is at most 32768 here, so the next value is at most 327689.
        if (c < '0' || c > '9' || n > 32768)
            return UsageError{"option --stack needs a number of words from 1 to 32768"};
        n = n * 10 + (c - '0');
    }
    // The loop tests n before adding a digit, so a number that grows too large with its last digit
    // is caught only here: 40000 is 4000 at the last test inside the loop. Empty text and 0 also
    // end here.
    if (value.empty() || n < 1 || n > 32768)
        return UsageError{"option --stack needs a number of words from 1 to 32768"};
    o.Stack = n;
    return std::nullopt;
}

} // namespace

// Returns either complete options with exactly one source, or the first error found. With --help
// or --version the result comes back early and Source is not filled in, so callers must look at
// those two flags first.
std::variant<RunnerOptions, UsageError> ParseArguments(const std::vector<std::string>& args) {
    RunnerOptions o;
    std::vector<std::string> sources;
    // These flags record that an option was given, which its stored value cannot always show:
    // --back 0 is a valid use, and a radix of 16 may be given or be the default.
    bool maxStepsSeen = false;
    bool backSeen = false;
    bool radixSeen = false;
    bool optionsEnded = false;
    bool fullSet = false; // --full-8085 seen (it sets o.Model)

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty argument are shorter than two characters and so count as
        // sources. After "--" this test takes everything, which allows a source whose name begins
        // with "-".
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            sources.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = arg;
        std::optional<std::string> inlineValue;
        // Only the first "=" separates the name from its value, because many values hold one too:
        // --mem=9000=27 gives the name --mem and the value 9000=27.
        if (const auto eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }

        if (name == "--help" || name == "--version" || name == "--json" || name == "--trace" ||
            name == "--listing" || name == "--no-run" || name == "--explain" ||
            name == "--full-8085" || name == "--check" || name == "--cycles" ||
            name == "--display") {
            // An inline value is refused even when it is empty, as in "--json=", since inlineValue
            // is then set to an empty string.
            if (inlineValue) {
                return UsageError{"option " + name + " takes no value"};
            }
            (name == "--help"        ? o.Help
             : name == "--version"   ? o.Version
             : name == "--json"      ? o.Json
             : name == "--trace"     ? o.Trace
             : name == "--listing"   ? o.Listing
             : name == "--explain"   ? o.Explain
             : name == "--full-8085" ? fullSet
             : name == "--check"     ? o.Check
             : name == "--cycles"    ? o.Cycles
             : name == "--display"   ? o.Display
                                     : o.NoRun) = true;
            // --full-8085 has no field of its own in the options; choosing the model here is its
            // whole effect, and a later --cpu can still change it. The fullSet variable gives the
            // chain of conditions above something to set for this name.
            if (name == "--full-8085") {
                o.Model = ProcessorModel::WholeDocumented;
            }
            // CaseBase gathers the options that are to hold for every case, in the order given.
            // --check and --json concern the check as a whole and are left out.
            if (name != "--check" && name != "--json") {
                o.CaseBase.push_back(name);
            }
            continue;
        }

        using Parser = std::optional<UsageError> (*)(std::string_view, RunnerOptions&);
        // Stays null for --load and --load-hex, which have no parser of their own. Any other
        // unknown name returns from the chain below, so a null pointer after it can only mean one
        // of these two.
        Parser parse = nullptr;
        if (name == "--mem") {
            parse = ParseMem;
        } else if (name == "--port") {
            parse = ParsePort;
        } else if (name == "--device") {
            parse = ParseDevice;
        } else if (name == "--switches") {
            parse = ParseSwitches;
        } else if (name == "--keys") {
            parse = ParseKeys;
        } else if (name == "--strobe") {
            parse = ParseStrobe;
        } else if (name == "--ack") {
            parse = ParseAck;
        } else if (name == "--port-log") {
            parse = ParsePortLog;
        } else if (name == "--timing-svg") {
            parse = ParseTimingSvg;
        } else if (name == "--clock") {
            parse = ParseClock;
        } else if (name == "--set") {
            parse = ParseSet;
        } else if (name == "--dump") {
            parse = ParseDump;
        } else if (name == "--hex-out") {
            parse = ParseHexOut;
        } else if (name == "--break") {
            parse = ParseBreak;
        } else if (name == "--break-line") {
            parse = ParseBreakLine;
        } else if (name == "--interrupt") {
            parse = ParseInterrupt;
        } else if (name == "--sid") {
            parse = ParseSid;
        } else if (name == "--syntax") {
            parse = ParseSyntax;
        } else if (name == "--cpu") {
            parse = ParseCpu;
        } else if (name == "--radix") {
            // Noted here and judged after the loop, so --radix may stand before the --syntax
            // extended that it needs.
            radixSeen = true;
            parse = ParseRadix;
        } else if (name == "--max-steps") {
            // The repeat is refused before the value is read, so a second --max-steps is reported
            // as a repeat whatever follows it.
            if (maxStepsSeen) {
                return UsageError{"option --max-steps given more than once"};
            }
            maxStepsSeen = true;
            o.MaxStepsGiven = true;
            parse = ParseMaxSteps;
        } else if (name == "--back") {
            if (backSeen) {
                return UsageError{"option --back given more than once"};
            }
            backSeen = true;
            parse = ParseBack;
        } else if (name == "--cases") {
            parse = ParseCases;
        } else if (name == "--stack") {
            parse = ParseStack;
        } else if (name != "--load" && name != "--load-hex") {
            // Unknown names are refused before a value is looked for, so a mistyped last option is
            // reported as unknown and not as lacking a value.
            return UsageError{"unknown option " + name};
        }

        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            // Takes the next argument whatever it looks like, even one beginning with "-", and
            // advances i so that the loop does not read it again. "--mem --trace" therefore tries
            // --trace as the value of --mem.
            value = args[++i];
        } else {
            return UsageError{"option " + name + " needs a value"};
        }
        // Both ways of writing a value are stored as one "name=value" string: --mem 9000=27
        // becomes --mem=9000=27, which the split at the first "=" takes apart again correctly.
        // --cases says where the cases come from and is no option of a single case.
        if (name != "--cases") {
            o.CaseBase.push_back(name + "=" + value);
        }
        if (parse == nullptr) {
            if (value.empty()) {
                return UsageError{"option " + name + " needs a file name"};
            }
            // Both file formats go into one list, each entry with its format, so mixed --load and
            // --load-hex options keep their common order, as the help text promises.
            o.Loads.push_back(
                {name == "--load" ? MemoryLoad::Format::DataFile : MemoryLoad::Format::IntelHex,
                 value});
        } else if (auto error = parse(value, o)) {
            // The first bad value ends the parsing; the half-filled options are discarded with o.
            return *error;
        }
    }

    // Stands before the rules on combinations and on the source, so --help works alone or beside
    // options that would clash. An unknown option or a bad value is still reported, because the
    // loop above has finished by now.
    if (o.Help || o.Version) {
        return o;
    }
    // The JSON object holds one run's state; a listing is text of its own.
    if (o.Json && (o.Listing || o.NoRun)) {
        return UsageError{std::string("option ") + (o.Listing ? "--listing" : "--no-run") +
                          " cannot be combined with --json"};
    }
    if (!o.Check && !o.Cases.empty()) {
        return UsageError{"option --cases needs --check"};
    }
    if (o.Check) {
        // A check prints its cases' results, nothing of one run.
        const std::pair<bool, const char*> outputs[] = {{o.Listing, "--listing"},
                                                        {o.NoRun, "--no-run"},
                                                        {!o.Dumps.empty(), "--dump"},
                                                        {!o.HexOutputs.empty(), "--hex-out"},
                                                        {!o.PortLog.empty(), "--port-log"},
                                                        {o.ClockHz != 0, "--clock"},
                                                        {o.Display, "--display"},
                                                        {o.Trace, "--trace"},
                                                        {o.Cycles, "--cycles"},
                                                        {!o.TimingSvg.empty(), "--timing-svg"},
                                                        {o.Explain, "--explain"},
                                                        {backSeen, "--back"},
                                                        {!o.Breaks.empty(), "--break"},
                                                        {!o.BreakLines.empty(), "--break-line"}};
        // The order of the table, not of the command line, decides which option is named: --trace
        // with --dump and --check reports --dump. An option that prints or stops a single run and
        // is added later needs a row there to be refused with --check.
        for (const auto& [given, option] : outputs) {
            if (given) {
                return UsageError{std::string("option ") + option +
                                  " cannot be combined with --check"};
            }
        }
    }
    if (o.NoRun && backSeen) {
        return UsageError{"option --back cannot be combined with --no-run"};
    }
    // These outputs are about instructions that were executed up to the end of the run, so neither
    // no run at all nor a state stepped back goes with them.
    if ((o.Cycles || o.Stack > 0 || !o.TimingSvg.empty()) && (o.NoRun || backSeen)) {
        const char* option = o.Cycles ? "--cycles" : o.Stack > 0 ? "--stack" : "--timing-svg";
        // Just one of the two partners can be present here, because --no-run together with --back
        // has already been refused above.
        return UsageError{std::string("option ") + option + " cannot be combined with " +
                          (o.NoRun ? "--no-run" : "--back")};
    }
    if (o.Explain && o.NoRun) {
        return UsageError{"option --explain cannot be combined with --no-run"};
    }
    // Looks at the final syntax, so a later --syntax classic makes an earlier --radix an error
    // even if extended was chosen before it.
    if (radixSeen && o.Assembly.Syntax != AssemblySyntax::Extended) {
        return UsageError{"option --radix needs --syntax extended"};
    }
    // Any model but the classic one passes, so --cpu full and --cpu intel serve as well as
    // --full-8085. The final model counts: --full-8085 followed by --cpu classic is refused when
    // an interrupt is scheduled.
    if (o.Model == ProcessorModel::Classic && (!o.Interrupts.empty() || o.Sid)) {
        return UsageError{std::string("option ") + (o.Sid ? "--sid" : "--interrupt") +
                          " needs --full-8085"};
    }
    // The number of sources is checked last, so a wrong option or combination is reported before a
    // missing or extra file.
    if (sources.empty()) {
        return UsageError{"no SOURCE file given"};
    }
    if (sources.size() > 1) {
        return UsageError{"more than one SOURCE file given ('" + sources[0] + "', '" + sources[1] +
                          "')"};
    }
    // Exactly one source is left at this point. Only its name is stored; the file itself has not
    // been opened here.
    o.Source = sources[0];
    return o;
}

} // namespace pelmora::cli
