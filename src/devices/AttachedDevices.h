// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The devices attached to the ports, each claiming its own range; a port no
// device claims stays a plain latch (PlainPorts.h). Part of the machine
// state: copied, compared and restored as one value, each device whole, so
// that history and the changed-value marks keep them as they keep memory.
//
// Time. The devices are ticked up to the T-state count the run gives: before
// each access (a timer read sees the time of the IN) and at the end of every
// step and burst, so that after any instruction they stand at its T-state
// count whichever way the run went. A count that went back (Reset sets it to
// 0) ticks nothing and is the new start.

#include "devices/Device.h"
#include "devices/PlainPorts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pelmora {

// Sees every IN and OUT of the runs while it is set (pelmora-run
// --port-log): the T-state count, the port, the byte and the device that
// claims the port (null for a plain one).
class PortWatch {
public:
    virtual ~PortWatch() = default;
    virtual void Accessed(bool isOut, std::uint8_t port, std::uint8_t value, std::int64_t now,
                          const Device* device) = 0;
};

class AttachedDevices {
public:
    AttachedDevices() = default;
    AttachedDevices(const AttachedDevices& other);
    // Restores each device in place where the two lists hold the same kinds,
    // as history does at every snapshot it takes or goes back to.
    AttachedDevices& operator=(const AttachedDevices& other);
    AttachedDevices(AttachedDevices&&) noexcept = default;
    AttachedDevices& operator=(AttachedDevices&&) noexcept = default;
    ~AttachedDevices();

    // Attaches the device at T-state count now, from which its ticks count;
    // refused, with the message why (else empty), when its ports run past
    // FFh or one of them is another device's: the message names both.
    [[nodiscard]] std::string Attach(std::unique_ptr<Device> device, std::int64_t now);
    void DetachAll();
    // Every device as its RESET input leaves it (the Reset command).
    void ResetAll();

    // True when the plain bus will do: nothing attached and no watch.
    bool Empty() const { return List.empty() && Watch == nullptr; }
    std::size_t Count() const { return List.size(); }
    const Device& At(std::size_t index) const { return *List[index]; }
    Device& At(std::size_t index) { return *List[index]; }
    // The device that claims the port; null for a plain one.
    const Device* Claiming(std::uint8_t port) const;

    // The rises of the chips' interrupt outputs, by the input each is wired to.
    struct Rises {
        bool Rst75 = false;
        bool Trap = false;
    };
    // True when a chip's interrupt output is wired to an input.
    bool DrivesLines() const;
    // T-states from TickedTo() to the next rise a wired chip may have.
    std::int64_t UntilRise() const;
    // The rises since the last call, forgotten.
    Rises TakeRises();

    // IN and OUT at T-state count now; a plain port is the latch. A chip's
    // port keeps in its latch the last byte that passed, either way, for the
    // memory grid and the changed-value marks to show; the chip never reads
    // it, so an edit of it there changes nothing on the chip.
    std::uint8_t In(std::uint8_t port, std::int64_t now, PortLatches& latches);
    void Out(std::uint8_t port, std::uint8_t value, std::int64_t now, PortLatches& latches);
    void CatchUp(std::int64_t now);
    std::int64_t TickedTo() const { return Ticked; }

    // The watch is no part of the state: a copy has none, and a restore
    // keeps the one that is set.
    void SetWatch(PortWatch* watch) { Watch = watch; }

    bool operator==(const AttachedDevices& other) const;

private:
    std::vector<std::unique_ptr<Device>> List;
    // One more than the index in List of the device that claims the port; 0
    // for a plain port.
    std::array<std::uint16_t, 256> Owner{};
    std::int64_t Ticked = 0;
    PortWatch* Watch = nullptr;
};

// The bus of a burst with devices attached; PlainPorts is the one without.
struct DevicePorts {
    AttachedDevices* Devices;
    PortLatches* Latches;

    std::uint8_t In(std::uint8_t port, std::int64_t now) const;
    void Out(std::uint8_t port, std::uint8_t value, std::int64_t now) const;
};

} // namespace pelmora
