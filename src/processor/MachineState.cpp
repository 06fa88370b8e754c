// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/MachineState.h"

#include "processor/Alu.h"

namespace pelmora {

// Moves bytes and 16-bit pairs between the machine's fields and callers that pick a register by
// its opcode code. Code 6 goes through ReadM and WriteM, which use the byte at HL and add to
// TStates, so even a read changes the machine and GetReg cannot be const. Flag bytes and
// arithmetic results pass through GetFlags, SetFlags and the alu functions.
std::uint8_t MachineState::ReadM() {
    TStates += 3;
    return Memory[HL()];
}

void MachineState::WriteM(std::uint8_t value) {
    TStates += 3;
    Memory[HL()] = value;
}

// A is the high byte: A = 12h with flag byte 45h gives 1245h.
std::uint16_t MachineState::GetPSW() const {
    return static_cast<std::uint16_t>(A << 8 | GetFlags());
}

// A round trip can lose bits, as SetFlags drops three of them: FFFFh reads back as FFD5h.
void MachineState::SetPSW(std::uint16_t value) {
    A = static_cast<std::uint8_t>(value >> 8);
    SetFlags(static_cast<std::uint8_t>(value));
}

std::uint8_t MachineState::GetReg(int code) {
    switch (code) {
    case RegB:
        return B;
    case RegC:
        return C;
    case RegD:
        return D;
    case RegE:
        return E;
    case RegH:
        return H;
    case RegL:
        return L;
    case RegM:
        return ReadM();
    default:
        return A;
    }
}

void MachineState::SetReg(int code, std::uint8_t value) {
    switch (code) {
    case RegB:
        B = value;
        break;
    case RegC:
        C = value;
        break;
    case RegD:
        D = value;
        break;
    case RegE:
        E = value;
        break;
    case RegH:
        H = value;
        break;
    case RegL:
        L = value;
        break;
    case RegM:
        WriteM(value);
        break;
    default:
        A = value;
        break;
    }
}

// Code 3 lands in the default case, where usePSW decides: PUSH and POP mean PSW by it, other pair
// instructions SP.
std::uint16_t MachineState::GetRegPair(int code, bool usePSW) const {
    switch (code) {
    case 0:
        return static_cast<std::uint16_t>(B << 8 | C);
    case 1:
        return static_cast<std::uint16_t>(D << 8 | E);
    case 2:
        return HL();
    default:
        return usePSW ? GetPSW() : SP;
    }
}

void MachineState::SetRegPair(int code, std::uint8_t high, std::uint8_t low, bool usePSW) {
    switch (code) {
    case 0:
        B = high;
        C = low;
        break;
    case 1:
        D = high;
        E = low;
        break;
    case 2:
        H = high;
        L = low;
        break;
    default:
        if (usePSW)
            SetPSW(static_cast<std::uint16_t>(high << 8 | low));
        else
            SP = static_cast<std::uint16_t>(high << 8 | low);
        break;
    }
}

void MachineState::SetFlagsSZP() {
    SetFlags(alu::WithSZP(GetFlags(), A));
}

// The old flags go in with the value; A and the flags are then both replaced from the one result.
void MachineState::SetAccWithCarry(int value) {
    const alu::Result r = alu::WithCarry(value, GetFlags());
    A = r.Value;
    SetFlags(r.F);
}

} // namespace pelmora
