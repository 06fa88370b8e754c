// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/core/KitPorts.h"

#include "devices/DeviceKinds.h"
#include "devices/Ppi8255.h"
#include "processor/MachineState.h"

#include <memory>
#include <string_view>
#include <vector>

namespace pelmora {

namespace {

// The 8255 that claims the port and which of A, B, C it is there; null
// for another chip, a plain port, or the control register.
template <class Machine, class Chip> Chip* PpiAt(Machine& m, unsigned port, Ppi8255::Port& which) {
    const Device* claimed = m.Devices.Claiming(static_cast<std::uint8_t>(port));
    if (claimed == nullptr)
        return nullptr;
    // For an 8255 based at 40h, port 42h gives offset 2, port C, while 43h gives 3, the control
    // register, which has no pins.
    const unsigned offset = port - claimed->Ports().First;
    if (offset > 2)
        return nullptr;
    // Set before the chip's kind is known, so a caller may use it only when the result is not
    // null.
    which = static_cast<Ppi8255::Port>(offset);
    // Claiming gives the device read-only; the machine's own list holds it.
    for (std::size_t i = 0; i < m.Devices.Count(); ++i) {
        // Matched by address; the cast then gives null when the claiming device is some other kind
        // of chip.
        if (&m.Devices.At(i) == claimed)
            return dynamic_cast<Chip*>(&m.Devices.At(i));
    }
    return nullptr;
}

} // namespace

std::uint8_t PortPins(const MachineState& m, unsigned port) {
    // Keeps the port within 00 to FF, so that the index into Ports below agrees with the byte
    // given to Claiming.
    port &= 0xFF;
    Ppi8255::Port which{};
    if (const auto* ppi = PpiAt<const MachineState, const Ppi8255>(m, port, which))
        return ppi->Pins(which);
    // Reached for an 8255's control register or another chip's port: an LED wired there sees all
    // bits low, not the plain latch behind it.
    if (m.Devices.Claiming(static_cast<std::uint8_t>(port)) != nullptr)
        return 0;
    return m.Ports[port];
}

bool DrivePort(MachineState& m, unsigned port, std::uint8_t value) {
    port &= 0xFF;
    Ppi8255::Port which{};
    if (auto* ppi = PpiAt<MachineState, Ppi8255>(m, port, which)) {
        ppi->SetInputs(which, value);
        return true;
    }
    if (m.Devices.Claiming(static_cast<std::uint8_t>(port)) != nullptr)
        return false;
    m.Ports[port] = value;
    return true;
}

std::vector<std::string> KitWiring(const KitSettings& kit, std::string_view kind) {
    // These option names and values must be ones Configure takes, or MakeKit refuses the kit. A
    // divider of 2 with Trap gives "divider=2" and "out0=trap"; the 8255 has no options and gets
    // an empty list.
    if (kind == "8279")
        return {"segments=" + kit.Segments};
    if (kind == "8253")
        return {"divider=" + std::to_string(kit.TimerDivider),
                std::string("out0=") + (kit.Out0 == TimerOutput::Rst75  ? "rst7.5"
                                        : kit.Out0 == TimerOutput::Trap ? "trap"
                                                                        : "none")};
    return {};
}

namespace {

// The kit's chips, wired; the first refusal, else none.
std::string MakeKit(const KitSettings& kit, std::int64_t now, AttachedDevices& chips) {
    // Chips are made in this order, so with several faults the first chip listed here is the one
    // reported.
    const std::pair<const KitChip&, const char*> wanted[] = {
        {kit.Ppi, "8255"}, {kit.Timer, "8253"}, {kit.Keyboard, "8279"}};
    for (const auto& [chip, kind] : wanted) {
        if (!chip.On)
            continue;
        std::unique_ptr<Device> device = MakeDevice(kind, chip.Base);
        if (device == nullptr)
            return std::string("This version has no ") + kind + ".";
        // Options are set while the device is still held here; Attach takes ownership of it.
        for (const std::string& option : KitWiring(kit, kind)) {
            if (std::string refused = Configure(*device, option); !refused.empty())
                return device->Name() + ": " + refused;
        }
        if (std::string refused = chips.Attach(std::move(device), now); !refused.empty())
            return refused;
    }
    return {};
}

} // namespace

std::string AttachKit(const KitSettings& kit, MachineState& m) {
    // A rehearsal on a scratch set: any refusal shows up here, while the machine's own devices are
    // still attached. The scratch chips are dropped on return, so the last line builds a second
    // set for the machine.
    AttachedDevices trial;
    if (std::string refused = MakeKit(kit, m.TStates, trial); !refused.empty())
        return refused;
    m.Devices.DetachAll();
    return MakeKit(kit, m.TStates, m.Devices);
}

} // namespace pelmora
