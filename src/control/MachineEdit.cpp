// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/MachineEdit.h"

#include <algorithm>
#include <cstring>

namespace pelmora {

// Records the difference between two machine states and replays it in either direction.
// DiffMachines collects the processor, the changed bytes and, if they differ, the devices;
// ApplyEdit writes the after side and RevertEdit the before side. Memory and ports share one list
// of offsets, which ByteAt maps back to the right array.
bool MachineEdit::OnlyHalted() const {
    if (!Bytes.empty() || DevicesAfter)
        return false;
    // Halted is made equal on a copy, so any remaining difference must lie in another processor
    // field. Identical processors pass as well.
    ProcessorState before = Before;
    before.Halted = After.Halted;
    return before == After;
}

bool SameMachine(const MachineState& a, const MachineState& b) {
    return a.Processor() == b.Processor() && a.Devices == b.Devices &&
           std::memcmp(a.Memory.data(), b.Memory.data(), a.Memory.size()) == 0 &&
           std::memcmp(a.Ports.data(), b.Ports.data(), a.Ports.size()) == 0;
}

namespace {

// Blocks that compare equal are skipped whole: an edit touches a few bytes.
void DiffBytes(const std::uint8_t* before, const std::uint8_t* after, std::size_t size,
               std::uint32_t offset, std::vector<ByteChange>& out) {
    constexpr std::size_t block = 64;
    for (std::size_t start = 0; start < size; start += block) {
        // The last block is cut to size, so the comparison never reads past the end.
        const std::size_t end = std::min(size, start + block);
        if (std::memcmp(before + start, after + start, end - start) == 0)
            continue;
        for (std::size_t i = start; i < end; ++i)
            if (before[i] != after[i])
                out.push_back({offset + static_cast<std::uint32_t>(i), before[i], after[i]});
    }
}

// Offset 0x0FFFF is the last memory byte and 0x10005 is port 5. The caller must keep offsets
// within the two arrays.
std::uint8_t& ByteAt(MachineState& m, std::uint32_t offset) {
    return offset < PortOffset ? m.Memory[offset] : m.Ports[offset - PortOffset];
}

} // namespace

std::optional<MachineEdit> DiffMachines(const MachineState& before, const MachineState& after) {
    if (SameMachine(before, after))
        return std::nullopt;
    MachineEdit edit{before.Processor(), after.Processor(), {}, {}, {}};
    DiffBytes(before.Memory.data(), after.Memory.data(), before.Memory.size(), 0, edit.Bytes);
    DiffBytes(before.Ports.data(), after.Ports.data(), before.Ports.size(), PortOffset, edit.Bytes);
    // Both sides are filled together, so an edit that can be applied to the devices can also be
    // reverted.
    if (!(before.Devices == after.Devices)) {
        edit.DevicesBefore = before.Devices;
        edit.DevicesAfter = after.Devices;
    }
    edit.Bytes.shrink_to_fit();
    return edit;
}

// Bytes outside the list stay as they are, so m becomes the after state only if it stood at the
// before state. Values are written, not added, so applying twice gives the same result.
void ApplyEdit(const MachineEdit& edit, MachineState& m) {
    m.Processor() = edit.After;
    if (edit.DevicesAfter)
        m.Devices = *edit.DevicesAfter;
    for (const ByteChange& b : edit.Bytes)
        ByteAt(m, b.Offset) = b.After;
}

void RevertEdit(const MachineEdit& edit, MachineState& m) {
    m.Processor() = edit.Before;
    if (edit.DevicesBefore)
        m.Devices = *edit.DevicesBefore;
    for (const ByteChange& b : edit.Bytes)
        ByteAt(m, b.Offset) = b.Before;
}

} // namespace pelmora
