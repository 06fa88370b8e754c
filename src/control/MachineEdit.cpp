// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/MachineEdit.h"

#include <algorithm>
#include <cstring>

namespace pelmora {

// The values are matched to the fields of MachineRegisters by position. A field moved or inserted
// there must move here too, or neighbours of the same type swap without a compiler error.
MachineRegisters RegistersOf(const MachineState& m) {
    return {m.A,  m.B, m.C,  m.D,  m.E,  m.H,       m.L,      m.S,  m.Z,
            m.AC, m.P, m.CY, m.SP, m.PC, m.TStates, m.Halted, m.Int};
}

// The counterpart of RegistersOf: a field missing here would be recorded in an edit but not put
// back by ApplyEdit or RevertEdit.
void SetRegisters(MachineState& m, const MachineRegisters& r) {
    m.A = r.A;
    m.B = r.B;
    m.C = r.C;
    m.D = r.D;
    m.E = r.E;
    m.H = r.H;
    m.L = r.L;
    m.S = r.S;
    m.Z = r.Z;
    m.AC = r.AC;
    m.P = r.P;
    m.CY = r.CY;
    m.SP = r.SP;
    m.PC = r.PC;
    m.TStates = r.TStates;
    m.Halted = r.Halted;
    m.Int = r.Int;
}

bool MachineEdit::OnlyHalted() const {
    if (!Bytes.empty())
        return false;
    // Halted is made equal in a copy of Before; if the two still differ, something else changed,
    // be it only TStates.
    MachineRegisters before = Before;
    before.Halted = After.Halted;
    return before == After;
}

bool SameMachine(const MachineState& a, const MachineState& b) {
    // The few registers come first, so that a difference there spares comparing the 64 KiB of
    // memory.
    return RegistersOf(a) == RegistersOf(b) &&
           std::memcmp(a.Memory.data(), b.Memory.data(), a.Memory.size()) == 0 &&
           std::memcmp(a.Ports.data(), b.Ports.data(), a.Ports.size()) == 0;
}

namespace {

// Blocks that compare equal are skipped whole: an edit touches a few bytes.
void DiffBytes(const std::uint8_t* before, const std::uint8_t* after, std::size_t size,
               std::uint32_t offset, std::vector<ByteChange>& out) {
    constexpr std::size_t block = 64;
    for (std::size_t start = 0; start < size; start += block) {
        // The last block may be shorter when size is no multiple of 64.
        const std::size_t end = std::min(size, start + block);
        if (std::memcmp(before + start, after + start, end - start) == 0)
            continue;
        for (std::size_t i = start; i < end; ++i)
            if (before[i] != after[i])
                out.push_back({offset + static_cast<std::uint32_t>(i), before[i], after[i]});
    }
}

std::uint8_t& ByteAt(MachineState& m, std::uint32_t offset) {
    // Memory and ports share one range of offsets: 0xFFFF is the last memory byte, 0x10000 is port
    // 0 and 0x10005 is port 5.
    return offset < PortOffset ? m.Memory[offset] : m.Ports[offset - PortOffset];
}

} // namespace

std::optional<MachineEdit> DiffMachines(const MachineState& before, const MachineState& after) {
    if (SameMachine(before, after))
        return std::nullopt;
    MachineEdit edit{RegistersOf(before), RegistersOf(after), {}};
    DiffBytes(before.Memory.data(), after.Memory.data(), before.Memory.size(), 0, edit.Bytes);
    DiffBytes(before.Ports.data(), after.Ports.data(), before.Ports.size(), PortOffset, edit.Bytes);
    // Edits may be kept for long, so the spare capacity left by push_back is given back.
    edit.Bytes.shrink_to_fit();
    return edit;
}

void ApplyEdit(const MachineEdit& edit, MachineState& m) {
    // All registers are written, not only those that changed, so m must be in the state the edit
    // started from; otherwise its other registers are overwritten with the recorded ones. The same
    // holds for RevertEdit and the state after the edit. An offset occurs only once in an edit, so
    // the order of the bytes does not matter.
    SetRegisters(m, edit.After);
    for (const ByteChange& b : edit.Bytes)
        ByteAt(m, b.Offset) = b.After;
}

void RevertEdit(const MachineEdit& edit, MachineState& m) {
    SetRegisters(m, edit.Before);
    for (const ByteChange& b : edit.Bytes)
        ByteAt(m, b.Offset) = b.Before;
}

} // namespace pelmora
