// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/AttachedDevices.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace pelmora {

namespace {

// Two digits for a port, more for a number past the last one.
std::string PortText(unsigned port) {
    char text[16];
    std::snprintf(text, sizeof text, "%02Xh", port);
    return text;
}

// Gives the chip's name with its first and last port, so a range of four ports from 40h reads
// "(40h-43h)" after the name.
std::string Described(const Device& d) {
    const PortRange r = d.Ports();
    return d.Name() + " (" + PortText(r.First) + "-" + PortText(r.Last()) + ")";
}

} // namespace

// Owner holds positions in List, not pointers, so it can be copied as it stands as long as the
// clones are pushed in the same order.
AttachedDevices::AttachedDevices(const AttachedDevices& other)
    : Owner(other.Owner), Ticked(other.Ticked) {
    List.reserve(other.List.size());
    for (const auto& d : other.List)
        List.push_back(d->Clone());
}

AttachedDevices& AttachedDevices::operator=(const AttachedDevices& other) {
    if (this == &other)
        return *this;
    // Tries to restore device by device. Where one refuses, those before it are already
    // overwritten, which does no harm because the code below then replaces the whole list.
    if (List.size() == other.List.size()) {
        std::size_t i = 0;
        while (i < List.size() && List[i]->Restore(*other.List[i]))
            ++i;
        if (i == List.size()) {
            Owner = other.Owner;
            Ticked = other.Ticked;
            return *this;
        }
    }
    // The assignment from a temporary is the move assignment, so it does not call this operator
    // again. It also moves in the temporary's null Watch, hence the saved pointer.
    PortWatch* const watch = Watch;
    *this = AttachedDevices(other);
    Watch = watch;
    return *this;
}

AttachedDevices::~AttachedDevices() = default;

std::string AttachedDevices::Attach(std::unique_ptr<Device> device, std::int64_t now) {
    const PortRange r = device->Ports();
    // Must come first: with Count 0 and First 40h, Last() is 3Fh, the loops below would run zero
    // times and the chip would be attached without a port.
    if (r.Count == 0)
        return device->Name() + " claims no port";
    // Keeps every index into the 256 entries of Owner in range. First is tested too because First
    // + Count - 1 is unsigned and can wrap to a small number.
    if (r.First > 0xFF || r.Last() > 0xFF) {
        return device->Name() + " at " + PortText(r.First) + " needs ports up to " +
               PortText(r.Last()) + ": the last port is FFh";
    }
    // All ports are checked before anything changes, so a refused device leaves List, Owner and
    // Ticked as they were.
    for (unsigned port = r.First; port <= r.Last(); ++port) {
        if (Owner[port] != 0) {
            return Described(*device) + " and " + Described(*List[Owner[port] - 1]) +
                   " both claim port " + PortText(port);
        }
    }
    // Must run before the device joins List: with Ticked at 100 and now at 250 the older devices
    // get 150 T-states and the new one none.
    CatchUp(now);
    List.push_back(std::move(device));
    // After the push the size is the new index plus one, the form Owner keeps.
    for (unsigned port = r.First; port <= r.Last(); ++port)
        Owner[port] = static_cast<std::uint16_t>(List.size());
    return {};
}

// List and Owner must be emptied together, since a leftover entry in Owner would index a device
// that is gone.
void AttachedDevices::DetachAll() {
    List.clear();
    Owner.fill(0);
}

bool AttachedDevices::DrivesLines() const {
    return std::any_of(List.begin(), List.end(),
                       [](const auto& d) { return d->Line() != InterruptLine::None; });
}

std::int64_t AttachedDevices::UntilRise() const {
    std::int64_t until = std::numeric_limits<std::int64_t>::max();
    for (const auto& d : List)
        if (d->Line() != InterruptLine::None)
            until = std::min(until, d->UntilRise());
    return until;
}

AttachedDevices::Rises AttachedDevices::TakeRises() {
    Rises rises;
    for (const auto& d : List) {
        // Every device is asked, wired or not, so the rise of an unwired chip is dropped here
        // instead of turning up after a later wiring.
        if (!d->TakeRise())
            continue;
        if (d->Line() == InterruptLine::Rst75)
            rises.Rst75 = true;
        else if (d->Line() == InterruptLine::Trap)
            rises.Trap = true;
    }
    return rises;
}

void AttachedDevices::ResetAll() {
    for (const auto& d : List)
        d->Reset();
}

const Device* AttachedDevices::Claiming(std::uint8_t port) const {
    return Owner[port] == 0 ? nullptr : List[Owner[port] - 1].get();
}

std::uint8_t AttachedDevices::In(std::uint8_t port, std::int64_t now, PortLatches& latches) {
    if (Owner[port] == 0) {
        if (Watch != nullptr)
            Watch->Accessed(false, port, latches[port], now, nullptr);
        return latches[port];
    }
    CatchUp(now);
    Device& device = *List[Owner[port] - 1];
    const std::uint8_t value = device.Read(port);
    latches[port] = value;
    if (Watch != nullptr)
        Watch->Accessed(false, port, value, now, &device);
    return value;
}

void AttachedDevices::Out(std::uint8_t port, std::uint8_t value, std::int64_t now,
                          PortLatches& latches) {
    // The watch is told before the chip is ticked and written; In tells it after the read, when
    // the byte is known.
    if (Watch != nullptr)
        Watch->Accessed(true, port, value, now, Claiming(port));
    if (Owner[port] == 0) {
        latches[port] = value;
        return;
    }
    CatchUp(now);
    latches[port] = value;
    List[Owner[port] - 1]->Write(port, value);
}

void AttachedDevices::CatchUp(std::int64_t now) {
    if (now > Ticked) {
        for (const auto& d : List)
            d->Tick(now - Ticked);
    }
    Ticked = now;
}

bool AttachedDevices::operator==(const AttachedDevices& other) const {
    // The form of std::equal with both ends also gives false for lists of different length. Watch
    // is left out of the comparison.
    return Ticked == other.Ticked && Owner == other.Owner &&
           std::equal(List.begin(), List.end(), other.List.begin(), other.List.end(),
                      [](const auto& a, const auto& b) { return a->Same(*b); });
}

std::uint8_t DevicePorts::In(std::uint8_t port, std::int64_t now) const {
    return Devices->In(port, now, *Latches);
}

void DevicePorts::Out(std::uint8_t port, std::uint8_t value, std::int64_t now) const {
    Devices->Out(port, value, now, *Latches);
}

} // namespace pelmora
