// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "devices/Device.h"

#include <cstdint>
#include <string>

namespace pelmora {

struct CounterState {
    unsigned First = 0x40;
    unsigned Count = 1;
    unsigned Outs = 0;      // OUTs to any of its ports
    std::uint8_t Last = 0;  // the last byte written
    std::int64_t Ticks = 0; // T-states it was ticked
    std::uint8_t Switches = 0;

    bool operator==(const CounterState&) const = default;
};

// A device for tests: OUT counts and keeps the byte, IN reads the count plus
// the switches (set from outside, as a user would), and the ticks add up.
class OutCounter : public PlainDevice<OutCounter, CounterState> {
public:
    explicit OutCounter(unsigned first = 0x40, unsigned count = 1, std::string name = "counter")
        : PlainDevice(CounterState{.First = first, .Count = count}), Called(std::move(name)) {}

    std::string Name() const override { return Called; }
    PortRange Ports() const override { return {State.First, State.Count}; }
    std::uint8_t Read(std::uint8_t) override {
        return static_cast<std::uint8_t>(State.Outs + State.Switches);
    }
    void Write(std::uint8_t, std::uint8_t value) override {
        ++State.Outs;
        State.Last = value;
    }
    void Tick(std::int64_t tStates) override { State.Ticks += tStates; }
    void Reset() override { State.Outs = 0; }

    const CounterState& Now() const { return State; }
    CounterState& Now() { return State; }

private:
    std::string Called;
};

} // namespace pelmora
