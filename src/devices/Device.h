// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A chip on the 8085's ports, as a program reaches it with IN and OUT: plain
// state, a read and a write per port, and a tick from the simulated
// T-states. A device knows nothing of the processor; the port bus of a run
// (AttachedDevices.h) brings it the accesses and the time.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace pelmora {

// Ports First to First + Count - 1. A range that would run past FFh is
// refused when the device is attached, so Last() may be above it.
struct PortRange {
    unsigned First = 0;
    unsigned Count = 1;

    unsigned Last() const { return First + Count - 1; }
    bool Contains(unsigned port) const { return port >= First && port - First < Count; }
};

// The 8085 inputs a chip's interrupt output can be wired to.
enum class InterruptLine : std::uint8_t { None, Rst75, Trap };

class Device {
public:
    virtual ~Device() = default;
    Device& operator=(const Device&) = delete;

    // The chip as messages name it ("8255 PPI").
    virtual std::string Name() const = 0;
    virtual PortRange Ports() const = 0;

    // IN and OUT on one of its ports. A read may change the chip (a FIFO
    // gives up its byte).
    virtual std::uint8_t Read(std::uint8_t port) = 0;
    virtual void Write(std::uint8_t port, std::uint8_t value) = 0;
    // tStates simulated T-states have passed. Ticks must add up: Tick(a)
    // then Tick(b) leaves the chip as Tick(a + b) does, because where a run
    // is cut into steps and bursts decides where the ticks fall.
    virtual void Tick(std::int64_t tStates) = 0;
    // The RESET input: the chip as it starts, wiring and what the outside
    // world holds on its pins kept.
    virtual void Reset() = 0;

    // The input the chip's interrupt output is wired to (None: to nothing);
    // whether that output rose since the last call, forgetting it; and the
    // T-states from the time the chip was ticked to until it may next rise
    // (the largest number when it will not without a write). A run with
    // such a chip attached ends its bursts there, so that each rise reaches
    // the processor at the instruction it falls in.
    virtual InterruptLine Line() const { return InterruptLine::None; }
    virtual bool TakeRise() { return false; }
    virtual std::int64_t UntilRise() const;

    // The whole state, wiring included, as a copy to keep (a snapshot of
    // history), a comparison with such a copy, and a restore from one; a
    // restore from a device of another kind changes nothing and is false.
    virtual std::unique_ptr<Device> Clone() const = 0;
    virtual bool Same(const Device& other) const = 0;
    virtual bool Restore(const Device& saved) = 0;

protected:
    Device() = default;
    Device(const Device&) = default;
};

inline std::int64_t Device::UntilRise() const {
    return std::numeric_limits<std::int64_t>::max();
}

// The whole-state operations for a chip that keeps all of its state, wiring
// included, in one plain value with ==: class Chip : public PlainDevice<Chip,
// ChipState>, with the state in the member State.
template <class Chip, class ChipState> class PlainDevice : public Device {
public:
    std::unique_ptr<Device> Clone() const override {
        return std::make_unique<Chip>(static_cast<const Chip&>(*this));
    }
    bool Same(const Device& other) const override {
        const auto* same = dynamic_cast<const Chip*>(&other);
        return same != nullptr && same->State == State;
    }
    bool Restore(const Device& saved) override {
        const auto* same = dynamic_cast<const Chip*>(&saved);
        if (same == nullptr)
            return false;
        State = same->State;
        return true;
    }

protected:
    PlainDevice() = default;
    explicit PlainDevice(ChipState state) : State(std::move(state)) {}

    ChipState State{};
};

} // namespace pelmora
