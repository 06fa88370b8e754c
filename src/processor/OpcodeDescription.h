// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Everything the program knows about an opcode, in one place: its mnemonic
// and operands, length, T-states, machine cycles, the flags it may change,
// its instruction group and the instruction sets that carry it. The
// executor's opcode tables (OpcodeTable.h, InstructionSet.h), the
// assembler's table text, the instruction text, the mnemonic lists of the
// highlighter and the Code Assistant, and the listing's timing are all read
// from here.
//
// The numbers that a reader checks against Intel's tables stand in 16 x 16
// grids; the names, operands, cycles and flags follow from the opcode's bit
// fields (the layout is drawn in Instructions.h) in Decode below.

#include "processor/FlagByte.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string_view>

namespace pelmora {

// What an operand field holds.
enum class Operand : std::uint8_t {
    None,
    // A register, in the order of the 3-bit register code (M is [HL]).
    B,
    C,
    D,
    E,
    H,
    L,
    M,
    A,
    // A register pair; PSW only for PUSH and POP.
    BC,
    DE,
    HL,
    SP,
    PSW,
    Data8,     // one byte after the opcode
    Data16,    // a word after the opcode, low byte first: a number (LXI)
    Address16, // a word after the opcode: a memory address (LDA, STA, LHLD, SHLD)
    Target16,  // a word after the opcode: where a jump or call goes
    Restart,   // RST's number 0-7, held in bits 3-5 of the opcode itself
};

enum class OperandKind : std::uint8_t { None, Register, Pair, Byte, Word, Restart };

constexpr OperandKind KindOf(Operand operand) {
    switch (operand) {
    case Operand::None:
        return OperandKind::None;
    case Operand::BC:
    case Operand::DE:
    case Operand::HL:
    case Operand::SP:
    case Operand::PSW:
        return OperandKind::Pair;
    case Operand::Data8:
        return OperandKind::Byte;
    case Operand::Data16:
    case Operand::Address16:
    case Operand::Target16:
        return OperandKind::Word;
    case Operand::Restart:
        return OperandKind::Restart;
    default:
        return OperandKind::Register;
    }
}

// The bytes an operand takes after the opcode.
constexpr int OperandBytes(Operand operand) {
    const OperandKind kind = KindOf(operand);
    return kind == OperandKind::Byte ? 1 : kind == OperandKind::Word ? 2 : 0;
}

// The operand as the assembler's table text and the instruction text name it.
constexpr std::string_view OperandName(Operand operand) {
    constexpr std::array<std::string_view, 19> names = {
        "",   "B",  "C",  "D",   "E",  "H",   "L",   "M",   "A", "BC",
        "DE", "HL", "SP", "PSW", "I8", "I16", "I16", "I16", "N"};
    return names[static_cast<std::size_t>(operand)];
}

// The instruction groups of Intel's manual, in its order.
enum class InstructionGroup : std::uint8_t {
    DataTransfer,
    Arithmetic,
    Logical,
    Branch,
    MachineControl,
};

// The instruction sets, each carrying what the ones before it carry: the
// classic set of 234 opcodes; the whole documented 8085 (RST, EI, DI, RIM,
// SIM besides); the chip itself (the ten undocumented opcodes besides).
enum class OpcodeSet : std::uint8_t { Classic, WholeDocumented, Chip };

// The machine cycles of Intel's instruction set tables: F and S (an opcode
// fetch of 4 or 6 T-states), R, W (memory read and write), I, O (I/O read
// and write) and B (bus idle).
enum class CycleKind : std::uint8_t {
    OpcodeFetch,
    MemoryRead,
    MemoryWrite,
    IoRead,
    IoWrite,
    BusIdle
};

// Where a cycle's address comes from, as the registers stand when the
// instruction starts.
enum class BusAddress : std::uint8_t {
    None, // bus idle
    PC,
    PCPlus1,
    PCPlus2,
    BC,
    DE,
    DEPlus1,
    HL,
    SP,
    SPPlus1,
    SPMinus1,
    SPMinus2,
    Operand16,      // the address in bytes 2 and 3
    Operand16Plus1, // the byte after it
    Port,           // byte 2, on both halves of the address bus
};

// What a cycle carries on the data bus.
enum class BusData : std::uint8_t {
    None,        // bus idle
    Opcode,      // byte 1
    OperandLow,  // byte 2
    OperandHigh, // byte 3
    Read,        // the byte read from the address
    A,           // the accumulator written out
    Source,      // MOV M,r: the register r
    Result,      // INR M, DCR M: the byte after the change
    PairHigh,    // the high byte of the pair written (PUSH, SHLD, XTHL, SHLX)
    PairLow,     // its low byte
    ReturnHigh,  // CALL and RST: the high byte of the return address
    ReturnLow,   // its low byte
};

struct MachineCycle {
    CycleKind Kind = CycleKind::OpcodeFetch;
    std::uint8_t TStates = 0;
    BusAddress Address = BusAddress::None;
    BusData Data = BusData::None;

    friend constexpr bool operator==(const MachineCycle&, const MachineCycle&) = default;
};

// The machine cycles of one path through an instruction, in order.
struct CyclePath {
    static constexpr int MaxCycles = 5; // CALL, XTHL, LHLD, SHLD
    std::array<MachineCycle, MaxCycles> Cycles{};
    std::uint8_t Count = 0;

    constexpr std::span<const MachineCycle> View() const { return {Cycles.data(), Count}; }
    constexpr int TStates() const {
        int sum = 0;
        for (const MachineCycle& cycle : View())
            sum += cycle.TStates;
        return sum;
    }
};

struct OpcodeDescription {
    std::string_view Mnemonic; // upper case
    Operand First = Operand::None;
    Operand Second = Operand::None;
    std::uint8_t Length = 0;
    // For a conditional branch, TStates and Cycles are the path taken and
    // TStatesNotTaken and CyclesNotTaken the one where the condition fails;
    // both are 0 and empty for every other opcode.
    std::uint8_t TStates = 0;
    std::uint8_t TStatesNotTaken = 0;
    CyclePath Cycles;
    CyclePath CyclesNotTaken;
    std::uint8_t Flags = 0; // the flag byte's bits (FlagByte.h) it may change
    InstructionGroup Group = InstructionGroup::MachineControl;
    OpcodeSet FirstSet = OpcodeSet::Classic; // the smallest set that carries it

    constexpr bool Conditional() const { return TStatesNotTaken != 0; }
    constexpr bool In(OpcodeSet set) const { return FirstSet <= set; }
};

namespace opcode_description {

// Bytes of each opcode.
// clang-format off
inline constexpr std::uint8_t Length[] = {
//  x0 x1 x2 x3 x4 x5 x6 x7 x8 x9 xA xB xC xD xE xF
    1, 3, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 1, // 0x
    1, 3, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 1, // 1x
    1, 3, 3, 1, 1, 1, 2, 1, 2, 1, 3, 1, 1, 1, 2, 1, // 2x
    1, 3, 3, 1, 1, 1, 2, 1, 2, 1, 3, 1, 1, 1, 2, 1, // 3x
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 4x  MOV
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 5x  MOV
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 6x  MOV
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 7x  MOV, 76h HLT
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 8x  ADD ADC
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 9x  SUB SBB
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // Ax  ANA XRA
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // Bx  ORA CMP
    1, 1, 3, 3, 3, 1, 2, 1, 1, 1, 3, 1, 3, 3, 2, 1, // Cx
    1, 1, 3, 2, 3, 1, 2, 1, 1, 1, 3, 2, 3, 3, 2, 1, // Dx
    1, 1, 3, 1, 3, 1, 2, 1, 1, 1, 3, 1, 3, 1, 2, 1, // Ex
    1, 1, 3, 1, 3, 1, 2, 1, 1, 1, 3, 1, 3, 3, 2, 1, // Fx
};

// T-states; for a conditional branch, when the condition holds.
inline constexpr std::uint8_t TStates[] = {
//  x0  x1  x2  x3  x4  x5  x6  x7  x8  x9  xA  xB  xC  xD  xE  xF
     4, 10,  7,  6,  4,  4,  7,  4, 10, 10,  7,  6,  4,  4,  7,  4, // 0x
     7, 10,  7,  6,  4,  4,  7,  4, 10, 10,  7,  6,  4,  4,  7,  4, // 1x
     4, 10, 16,  6,  4,  4,  7,  4, 10, 10, 16,  6,  4,  4,  7,  4, // 2x
     4, 10, 13,  6, 10, 10, 10,  4, 10, 10, 13,  6,  4,  4,  7,  4, // 3x
     4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4, // 4x
     4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4, // 5x
     4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4, // 6x
     7,  7,  7,  7,  7,  7,  5,  7,  4,  4,  4,  4,  4,  4,  7,  4, // 7x
     4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4, // 8x
     4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4, // 9x
     4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4, // Ax
     4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4, // Bx
    12, 10, 10, 10, 18, 12,  7, 12, 12, 10, 10, 12, 18, 18,  7, 12, // Cx
    12, 10, 10, 10, 18, 12,  7, 12, 12, 10, 10, 10, 18, 10,  7, 12, // Dx
    12, 10, 10, 16, 18, 12,  7, 12, 12,  6, 10,  4, 18, 10,  7, 12, // Ex
    12, 10, 10,  4, 18, 12,  7, 12, 12,  6, 10,  4, 18, 10,  7, 12, // Fx
};

// T-states of a conditional branch whose condition fails; 0 for every
// other opcode.
inline constexpr std::uint8_t TStatesNotTaken[] = {
//  x0 x1 x2 x3 x4 x5 x6 x7 x8 x9 xA xB xC xD xE xF
    6, 0, 7, 0, 9, 0, 0, 0, 6, 0, 7, 6, 9, 0, 0, 0, // Cx  CBh RSTV
    6, 0, 7, 0, 9, 0, 0, 0, 6, 0, 7, 0, 9, 7, 0, 0, // Dx  DDh JNK
    6, 0, 7, 0, 9, 0, 0, 0, 6, 0, 7, 0, 9, 0, 0, 0, // Ex
    6, 0, 7, 0, 9, 0, 0, 0, 6, 0, 7, 0, 9, 7, 0, 0, // Fx  FDh JK
};

// The smallest set that carries each opcode: . classic, d the whole
// documented 8085, u the chip's undocumented ones.
inline constexpr char FirstSet[] = {
//  x0   x1   x2   x3   x4   x5   x6   x7   x8   x9   xA   xB   xC   xD   xE   xF
    '.', '.', '.', '.', '.', '.', '.', '.', 'u', '.', '.', '.', '.', '.', '.', '.', // 0x
    'u', '.', '.', '.', '.', '.', '.', '.', 'u', '.', '.', '.', '.', '.', '.', '.', // 1x
    'd', '.', '.', '.', '.', '.', '.', '.', 'u', '.', '.', '.', '.', '.', '.', '.', // 2x
    'd', '.', '.', '.', '.', '.', '.', '.', 'u', '.', '.', '.', '.', '.', '.', '.', // 3x
    '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', // 4x
    '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', // 5x
    '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', // 6x
    '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', // 7x
    '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', // 8x
    '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', // 9x
    '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', // Ax
    '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', // Bx
    '.', '.', '.', '.', '.', '.', '.', 'd', '.', '.', '.', 'u', '.', '.', '.', 'd', // Cx
    '.', '.', '.', '.', '.', '.', '.', 'd', '.', 'u', '.', '.', '.', 'u', '.', 'd', // Dx
    '.', '.', '.', '.', '.', '.', '.', 'd', '.', '.', '.', '.', '.', 'u', '.', 'd', // Ex
    '.', '.', '.', 'd', '.', '.', '.', 'd', '.', '.', '.', 'd', '.', 'u', '.', 'd', // Fx
};
// clang-format on

// The conditional forms live only in rows Cx-Fx.
inline constexpr int NotTakenBase = 0xC0;

static_assert(std::size(Length) == 256);
static_assert(std::size(TStates) == 256);
static_assert(std::size(TStatesNotTaken) == 64);
static_assert(std::size(FirstSet) == 256);

// The cycles, as Intel's tables write them.
inline constexpr MachineCycle F = {CycleKind::OpcodeFetch, 4, BusAddress::PC, BusData::Opcode};
inline constexpr MachineCycle S = {CycleKind::OpcodeFetch, 6, BusAddress::PC, BusData::Opcode};
inline constexpr MachineCycle Low = {CycleKind::MemoryRead, 3, BusAddress::PCPlus1,
                                     BusData::OperandLow};
inline constexpr MachineCycle High = {CycleKind::MemoryRead, 3, BusAddress::PCPlus2,
                                      BusData::OperandHigh};
inline constexpr MachineCycle Idle = {CycleKind::BusIdle, 3, BusAddress::None, BusData::None};

constexpr MachineCycle Read(BusAddress at, BusData data = BusData::Read) {
    return {CycleKind::MemoryRead, 3, at, data};
}
constexpr MachineCycle Write(BusAddress at, BusData data) {
    return {CycleKind::MemoryWrite, 3, at, data};
}

constexpr CyclePath Path(std::initializer_list<MachineCycle> cycles) {
    CyclePath path;
    for (const MachineCycle& cycle : cycles)
        path.Cycles[path.Count++] = cycle;
    return path;
}

inline constexpr std::uint8_t AllFlags = FlagS | FlagZ | FlagAC | FlagP | FlagCY;
inline constexpr std::uint8_t NoCarry = FlagS | FlagZ | FlagAC | FlagP; // INR, DCR

// What the bit fields give: everything but the grids' numbers.
struct Decoded {
    std::string_view Mnemonic;
    Operand First = Operand::None;
    Operand Second = Operand::None;
    CyclePath Cycles;
    CyclePath CyclesNotTaken;
    std::uint8_t Flags = 0;
    InstructionGroup Group = InstructionGroup::MachineControl;
};

constexpr Operand Register(int code) {
    return static_cast<Operand>(static_cast<int>(Operand::B) + code);
}
constexpr Operand Pair(int pp) {
    return static_cast<Operand>(static_cast<int>(Operand::BC) + pp);
}
constexpr Operand StackPair(int pp) {
    return pp == 3 ? Operand::PSW : Pair(pp);
}

// The address of a register pair as a memory operand (STAX, LDAX).
constexpr BusAddress PairAddress(int pp) {
    return pp == 0 ? BusAddress::BC : BusAddress::DE;
}

constexpr Decoded Decode(int op) {
    using enum InstructionGroup;
    using enum Operand;
    const int ddd = op >> 3 & 7;
    const int sss = op & 7;
    const int pp = op >> 4 & 3;
    constexpr int m = 6; // the register code of M
    constexpr std::array<std::string_view, 8> alu = {"ADD", "ADC", "SUB", "SBB",
                                                     "ANA", "XRA", "ORA", "CMP"};
    constexpr std::array<std::string_view, 8> aluImmediate = {"ADI", "ACI", "SUI", "SBI",
                                                              "ANI", "XRI", "ORI", "CPI"};
    constexpr std::array<std::string_view, 8> returns = {"RNZ", "RZ",  "RNC", "RC",
                                                         "RPO", "RPE", "RP",  "RM"};
    constexpr std::array<std::string_view, 8> jumps = {"JNZ", "JZ",  "JNC", "JC",
                                                       "JPO", "JPE", "JP",  "JM"};
    constexpr std::array<std::string_view, 8> calls = {"CNZ", "CZ",  "CNC", "CC",
                                                       "CPO", "CPE", "CP",  "CM"};
    // CMP and CPI compare: logical in the manual's groups, as ANA is.
    const auto aluGroup = [](int o) { return o < 4 ? Arithmetic : Logical; };

    if (op == 0x76)
        // The halt state follows; Intel counts one idle state in the 5.
        return {"HLT", None, None, Path({F, {CycleKind::BusIdle, 1}}), {}, 0, MachineControl};
    if ((op & 0xC0) == 0x40) {
        if (sss == m)
            return {"MOV", Register(ddd), M, Path({F, Read(BusAddress::HL)}), {}, 0, DataTransfer};
        if (ddd == m)
            return {"MOV",
                    Register(ddd),
                    Register(sss),
                    Path({F, Write(BusAddress::HL, BusData::Source)}),
                    {},
                    0,
                    DataTransfer};
        return {"MOV", Register(ddd), Register(sss), Path({F}), {}, 0, DataTransfer};
    }
    if ((op & 0xC0) == 0x80) {
        const CyclePath path = sss == m ? Path({F, Read(BusAddress::HL)}) : Path({F});
        return {alu[ddd], Register(sss), None, path, {}, AllFlags, aluGroup(ddd)};
    }
    if ((op & 0xC7) == 0xC6)
        return {aluImmediate[ddd], Data8, None, Path({F, Low}), {}, AllFlags, aluGroup(ddd)};
    if ((op & 0xC7) == 0x06) {
        const CyclePath path =
            ddd == m ? Path({F, Low, Write(BusAddress::HL, BusData::OperandLow)}) : Path({F, Low});
        return {"MVI", Register(ddd), Data8, path, {}, 0, DataTransfer};
    }
    if ((op & 0xC6) == 0x04) { // INR, DCR
        const CyclePath path =
            ddd == m ? Path({F, Read(BusAddress::HL), Write(BusAddress::HL, BusData::Result)})
                     : Path({F});
        return {(op & 1) == 0 ? "INR" : "DCR", Register(ddd), None, path, {}, NoCarry, Arithmetic};
    }
    if ((op & 0xCF) == 0x01)
        return {"LXI", Pair(pp), Data16, Path({F, Low, High}), {}, 0, DataTransfer};
    if ((op & 0xC7) == 0x03) // INX, DCX: the pair changes in the longer fetch
        return {(op & 8) == 0 ? "INX" : "DCX", Pair(pp), None, Path({S}), {}, 0, Arithmetic};
    if ((op & 0xCF) == 0x09) // DAD: the 16-bit sum takes two idle cycles
        return {"DAD", Pair(pp), None, Path({F, Idle, Idle}), {}, FlagCY, Arithmetic};
    if ((op & 0xCF) == 0xC5)
        return {"PUSH",
                StackPair(pp),
                None,
                Path({S, Write(BusAddress::SPMinus1, BusData::PairHigh),
                      Write(BusAddress::SPMinus2, BusData::PairLow)}),
                {},
                0,
                DataTransfer};
    if ((op & 0xCF) == 0xC1)
        return {"POP",       StackPair(pp),
                None,        Path({F, Read(BusAddress::SP), Read(BusAddress::SPPlus1)}),
                {},          pp == 3 ? AllFlags : std::uint8_t{0},
                DataTransfer};
    if ((op & 0xC7) == 0xC0)
        return {
            returns[ddd], None, None,  Path({S, Read(BusAddress::SP), Read(BusAddress::SPPlus1)}),
            Path({S}),    0,    Branch};
    if ((op & 0xC7) == 0xC2)
        return {jumps[ddd], Target16, None, Path({F, Low, High}), Path({F, Low}), 0, Branch};
    if ((op & 0xC7) == 0xC4) {
        // On the bus the target is read before the pushes (how the executor
        // treats pushes that land on it is told in Instructions.h); when the
        // condition fails the high byte is not read at all.
        return {calls[ddd],
                Target16,
                None,
                Path({S, Low, High, Write(BusAddress::SPMinus1, BusData::ReturnHigh),
                      Write(BusAddress::SPMinus2, BusData::ReturnLow)}),
                Path({S, Low}),
                0,
                Branch};
    }
    if ((op & 0xC7) == 0xC7)
        return {"RST",
                Restart,
                None,
                Path({S, Write(BusAddress::SPMinus1, BusData::ReturnHigh),
                      Write(BusAddress::SPMinus2, BusData::ReturnLow)}),
                {},
                0,
                MachineControl};
    if ((op & 0xC7) == 0x07) {
        constexpr std::array<std::string_view, 8> names = {"RLC", "RRC", "RAL", "RAR",
                                                           "DAA", "CMA", "STC", "CMC"};
        constexpr std::array<std::uint8_t, 8> flags = {FlagCY,   FlagCY, FlagCY, FlagCY,
                                                       AllFlags, 0,      FlagCY, FlagCY};
        return {names[ddd], None, None, Path({F}), {}, flags[ddd], ddd < 5 ? Arithmetic : Logical};
    }

    switch (op) {
    case 0x00:
        return {"NOP", None, None, Path({F}), {}, 0, MachineControl};
    case 0x02:
    case 0x12:
        return {"STAX", Pair(pp), None,        Path({F, Write(PairAddress(pp), BusData::A)}),
                {},     0,        DataTransfer};
    case 0x0A:
    case 0x1A:
        return {"LDAX", Pair(pp), None, Path({F, Read(PairAddress(pp))}), {}, 0, DataTransfer};
    case 0x22:
        return {"SHLD",
                Address16,
                None,
                Path({F, Low, High, Write(BusAddress::Operand16, BusData::PairLow),
                      Write(BusAddress::Operand16Plus1, BusData::PairHigh)}),
                {},
                0,
                DataTransfer};
    case 0x2A:
        return {"LHLD",
                Address16,
                None,
                Path({F, Low, High, Read(BusAddress::Operand16), Read(BusAddress::Operand16Plus1)}),
                {},
                0,
                DataTransfer};
    case 0x32:
        return {"STA",       Address16,
                None,        Path({F, Low, High, Write(BusAddress::Operand16, BusData::A)}),
                {},          0,
                DataTransfer};
    case 0x3A:
        return {"LDA", Address16, None,        Path({F, Low, High, Read(BusAddress::Operand16)}),
                {},    0,         DataTransfer};
    case 0x20:
        return {"RIM", None, None, Path({F}), {}, 0, MachineControl};
    case 0x30:
        return {"SIM", None, None, Path({F}), {}, 0, MachineControl};
    case 0xC3:
        return {"JMP", Target16, None, Path({F, Low, High}), {}, 0, Branch};
    case 0xC9:
        return {"RET", None, None,  Path({F, Read(BusAddress::SP), Read(BusAddress::SPPlus1)}),
                {},    0,    Branch};
    case 0xCD:
        return {"CALL",
                Target16,
                None,
                Path({S, Low, High, Write(BusAddress::SPMinus1, BusData::ReturnHigh),
                      Write(BusAddress::SPMinus2, BusData::ReturnLow)}),
                {},
                0,
                Branch};
    case 0xD3:
        return {"OUT",
                Data8,
                None,
                Path({F, Low, {CycleKind::IoWrite, 3, BusAddress::Port, BusData::A}}),
                {},
                0,
                MachineControl};
    case 0xDB:
        return {"IN",
                Data8,
                None,
                Path({F, Low, {CycleKind::IoRead, 3, BusAddress::Port, BusData::Read}}),
                {},
                0,
                MachineControl};
    case 0xE3: // XTHL: both bytes are read before either is written
        return {"XTHL",
                None,
                None,
                Path({F, Read(BusAddress::SP), Read(BusAddress::SPPlus1),
                      Write(BusAddress::SPPlus1, BusData::PairHigh),
                      Write(BusAddress::SP, BusData::PairLow)}),
                {},
                0,
                DataTransfer};
    case 0xE9:
        return {"PCHL", None, None, Path({S}), {}, 0, Branch};
    case 0xEB:
        return {"XCHG", None, None, Path({F}), {}, 0, DataTransfer};
    case 0xF3:
        return {"DI", None, None, Path({F}), {}, 0, MachineControl};
    case 0xF9:
        return {"SPHL", None, None, Path({S}), {}, 0, DataTransfer};
    case 0xFB:
        return {"EI", None, None, Path({F}), {}, 0, MachineControl};

    // The undocumented ten, with their published names. Their cycles are
    // the reading of a die analysis of the chip: the 16-bit operations take
    // idle cycles as DAD does; of the flags only those the published
    // sources agree on are listed.
    case 0x08:
        return {"DSUB", None, None, Path({F, Idle, Idle}), {}, FlagZ | FlagCY, Arithmetic};
    case 0x10:
        return {"ARHL", None, None, Path({F, Idle}), {}, FlagCY, Arithmetic};
    case 0x18:
        return {"RDEL", None, None, Path({F, Idle, Idle}), {}, FlagCY, Arithmetic};
    case 0x28:
        return {"LDHI", Data8, None, Path({F, Low, Idle}), {}, 0, DataTransfer};
    case 0x38:
        return {"LDSI", Data8, None, Path({F, Low, Idle}), {}, 0, DataTransfer};
    case 0xCB:
        return {"RSTV",
                None,
                None,
                Path({S, Write(BusAddress::SPMinus1, BusData::ReturnHigh),
                      Write(BusAddress::SPMinus2, BusData::ReturnLow)}),
                Path({S}),
                0,
                Branch};
    case 0xD9:
        return {"SHLX",
                None,
                None,
                Path({F, Write(BusAddress::DE, BusData::PairLow),
                      Write(BusAddress::DEPlus1, BusData::PairHigh)}),
                {},
                0,
                DataTransfer};
    case 0xDD:
        return {"JNK", Target16, None, Path({F, Low, High}), Path({F, Low}), 0, Branch};
    case 0xED:
        return {
            "LHLX", None, None,        Path({F, Read(BusAddress::DE), Read(BusAddress::DEPlus1)}),
            {},     0,    DataTransfer};
    case 0xFD:
        return {"JK", Target16, None, Path({F, Low, High}), Path({F, Low}), 0, Branch};
    default:
        return {}; // every opcode has a case above; the tests check it
    }
}

constexpr OpcodeSet SetOf(char mark) {
    return mark == '.'   ? OpcodeSet::Classic
           : mark == 'd' ? OpcodeSet::WholeDocumented
                         : OpcodeSet::Chip;
}

constexpr std::array<OpcodeDescription, 256> Build() {
    std::array<OpcodeDescription, 256> table{};
    for (int op = 0; op < 256; ++op) {
        const Decoded d = Decode(op);
        OpcodeDescription& row = table[static_cast<std::size_t>(op)];
        row.Mnemonic = d.Mnemonic;
        row.First = d.First;
        row.Second = d.Second;
        row.Length = Length[op];
        row.TStates = TStates[op];
        row.TStatesNotTaken = op >= NotTakenBase ? TStatesNotTaken[op - NotTakenBase] : 0;
        row.Cycles = d.Cycles;
        row.CyclesNotTaken = d.CyclesNotTaken;
        row.Flags = d.Flags;
        row.Group = d.Group;
        row.FirstSet = SetOf(FirstSet[op]);
    }
    return table;
}

} // namespace opcode_description

inline constexpr std::array<OpcodeDescription, 256> Opcodes = opcode_description::Build();

constexpr const OpcodeDescription& Describe(unsigned op) {
    return Opcodes[op & 0xFF];
}

constexpr int CountIn(OpcodeSet set) {
    int n = 0;
    for (const OpcodeDescription& d : Opcodes)
        n += d.In(set) ? 1 : 0;
    return n;
}
static_assert(CountIn(OpcodeSet::Classic) == 234);
static_assert(CountIn(OpcodeSet::WholeDocumented) == 246);
static_assert(CountIn(OpcodeSet::Chip) == 256);

} // namespace pelmora
