// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Watches: what the user asks to see after every stop (an address, a
// range, a label of the last assembly, a register), and conditions that
// stop a run ("[9000h] = 05", "A = 00"). Parsed once, read from the
// machine; the run loop tests the conditions between instructions only
// when there are any.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

struct AssemblerState;
struct MachineState;

enum class WatchRegister : std::uint8_t { A, B, C, D, E, H, L, BC, DE, HL, SP, PC };

// Bytes First..Last of memory (one byte when they are equal), or a register.
struct WatchPlace {
    bool IsRegister = false;
    WatchRegister Register = WatchRegister::A;
    std::uint16_t First = 0;
    std::uint16_t Last = 0;

    int Bytes() const { return IsRegister ? 0 : Last - First + 1; }
    friend bool operator==(const WatchPlace&, const WatchPlace&) = default;
};

enum class WatchCompare : std::uint8_t {
    Equal,
    NotEqual,
    Less,
    Greater,
    LessOrEqual,
    GreaterOrEqual
};

struct Watch {
    WatchPlace Place;
    bool IsCondition = false;
    WatchCompare Compare = WatchCompare::Equal;
    std::uint16_t Value = 0;
};

// A label's address by its name in upper case; nothing when there is none.
using WatchLabels = std::function<std::optional<std::uint16_t>(std::string_view name)>;

// The labels of the last assembly in the classic syntax, as its table keeps them.
WatchLabels ClassicLabels(const AssemblerState& assembler);

struct WatchParse {
    std::optional<Watch> Parsed;
    std::string Error; // "Unknown label COUNT", when Parsed is empty
};

// The longest range a watch shows.
inline constexpr int MaxWatchBytes = 256;

// A watch as typed: "9000", "9000h", "COUNT", "COUNT+3" (the offset
// hexadecimal, as the classic syntax's numbers are), "9000h..900Fh", a
// register ("A", "HL", "SP"; a register name is never read as a number:
// address 000Ah is "0A"); or a condition, with "when" or "stop when" before
// it if you like: "[9000h] = 05", "A = 00", "[COUNT+1] <> 0", "HL >= 9005"
// with =, <>, <, >, <= and >= (== and != too). A condition compares a
// register or the byte at an address; its value is read as the register
// boxes and the Values view take one ("05", "5d", "'A'", "-1"), and for a
// pair, SP or PC may be an address as above ("PC = LOOP+3").
WatchParse ParseWatch(std::string_view text, const WatchLabels& labels);

// The register's or the first byte's value; for a pair, SP and PC a word.
std::uint16_t ReadWatch(const MachineState& m, const WatchPlace& place);
bool ConditionHolds(const MachineState& m, const Watch& watch);

// "[9000h] = 05", "A = 00": the condition as the run's stop tells it.
std::string ConditionText(const Watch& watch);

// "Stopped when [9000h] = 05 at line 7 (8007h)": where a run ended, PC
// being the address of the next instruction and line its source line.
std::string ConditionStopMessage(const Watch& watch, int line, std::uint16_t pc);

// The run loop's conditions: a run stops after the instruction that made
// one of them true (one that already held when the run began stops it only
// once it has been false again).
class WatchConditions {
public:
    void Set(std::vector<Watch> conditions);
    bool Empty() const { return Conditions.empty(); }
    // At a run's start: which hold now.
    void Start(const MachineState& m);
    // After an instruction: true when one became true; Met() is it.
    bool Became(const MachineState& m);
    const Watch* Met() const {
        return MetIndex < Conditions.size() ? &Conditions[MetIndex] : nullptr;
    }

private:
    std::vector<Watch> Conditions;
    std::vector<char> Held;
    std::size_t MetIndex = SIZE_MAX;
};

} // namespace pelmora
