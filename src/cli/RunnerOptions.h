// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assembler/AssemblyOptions.h"
#include "control/InterruptInputs.h"
#include "datafiles/core/DataFile.h"
#include "processor/ProcessorModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pelmora::cli {

struct MemoryPatch {
    std::uint16_t Address = 0;
    std::vector<std::uint8_t> Bytes;
};

struct PortPatch {
    std::uint8_t Port = 0;
    std::uint8_t Value = 0;
};

// --set R=HH or --set FLAG=0|1; Name is upper case.
struct StateSetting {
    std::string Name;
    std::uint8_t Value = 0;
    bool IsFlag = false;
};

struct DumpRange {
    std::uint16_t Start = 0;
    std::uint16_t End = 0;
};

// --load DATAFILE or --load-hex HEXFILE, applied in command-line order.
struct MemoryLoad {
    enum class Format { DataFile, IntelHex };
    Format Kind = Format::DataFile;
    std::string Path;
};

// --hex-out FILE[=START-END[,START-END...]]; no ranges means the program.
struct HexOutput {
    std::string Path;
    std::vector<DataRange> Ranges;
};

// --interrupt NAME@N: the input raised before instruction N (from 1); for
// INTR=RSTn, Rst is n.
struct ScheduledInterrupt {
    InterruptInput Input = InterruptInput::Trap;
    int Rst = 7;
    std::int64_t Before = 1;
};

// --device KIND@NN[,NAME=VALUE...]: a chip of that kind with its first
// port at NN, and its wiring (devices/DeviceKinds.h).
struct DeviceChoice {
    std::string Kind;
    unsigned Base = 0;
    std::string Given; // as written, for messages
    std::vector<std::string> Wiring;
};

// --keys: a key of the 8279's keypad, entered before instruction Before
// (from 1), or with Before 0 when the program next finds the FIFO empty.
struct KeyPress {
    std::uint8_t Code = 0;
    std::int64_t Before = 0;
};

// --strobe NN=HH[@N] and --ack NN[@N]: the handshake of an 8255 port in
// mode 1, before instruction Before (from 1).
struct Handshake {
    bool IsStrobe = true;
    std::uint8_t Port = 0;
    std::uint8_t Value = 0;
    std::int64_t Before = 1;
};

inline constexpr std::int64_t DefaultMaxSteps = 100000000;

struct RunnerOptions {
    std::string Source;
    std::vector<MemoryLoad> Loads;
    std::vector<MemoryPatch> Memory;
    std::vector<PortPatch> Ports;
    std::vector<DeviceChoice> Devices; // in the order given
    std::vector<PortPatch> Switches;   // --switches NN=HH
    std::vector<KeyPress> Keys;        // --keys, in the order given
    std::vector<Handshake> Handshakes; // --strobe and --ack
    bool Display = false;              // --display: the 8279's digits after the run
    std::string PortLog;               // --port-log FILE
    std::int64_t ClockHz = 0;          // --clock HZ; 0: full speed
    std::vector<StateSetting> Settings;
    std::vector<DumpRange> Dumps;
    std::vector<HexOutput> HexOutputs;
    std::vector<std::uint16_t> Breaks; // --break ADDR
    std::vector<int> BreakLines;       // --break-line N, lines of SOURCE
    std::int64_t MaxSteps = DefaultMaxSteps;
    bool MaxStepsGiven = false; // --max-steps named, whatever its value
    std::int64_t Back = 0;      // --back N
    // --cpu classic|full|intel; --full-8085 is --cpu full.
    ProcessorModel Model = ProcessorModel::Classic;
    AssemblyOptions Assembly;                   // --syntax, --radix
    std::vector<ScheduledInterrupt> Interrupts; // in the order given
    std::optional<bool> Sid;
    bool Json = false;
    bool Trace = false;
    bool Cycles = false; // --cycles: each instruction's machine cycles
    // --timing-svg FILE: the last instruction's timing diagram as SVG.
    std::string TimingSvg;
    int Stack = 0; // --stack N: the words from SP after the run
    bool Explain = false;
    bool Listing = false;
    bool NoRun = false;
    bool Help = false;
    bool Version = false;
    // --check: SOURCE is run once per case of Cases (or of its own header).
    bool Check = false;
    std::string Cases;
    // With --check: every option but --check, --cases and --json, as
    // NAME or NAME=VALUE, for the runs of the cases.
    std::vector<std::string> CaseBase;
};

struct UsageError {
    std::string Message;
};

// Reads the command line (without the program name). Every option takes its
// value as the next argument or after "=", and "--" ends the options.
std::variant<RunnerOptions, UsageError> ParseArguments(const std::vector<std::string>& args);

extern const char* const HelpText;

} // namespace pelmora::cli
