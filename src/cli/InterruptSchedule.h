// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/RunnerOptions.h"
#include "control/InterruptInputs.h"
#include "devices/Kdc8279.h"
#include "devices/Ppi8255.h"
#include "processor/MachineState.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace pelmora::cli {

// The first 8279 attached: the one --keys and --display mean; null for none.
inline Kdc8279* FirstKdc(MachineState& m) {
    for (std::size_t i = 0; i < m.Devices.Count(); ++i)
        if (auto* kdc = dynamic_cast<Kdc8279*>(&m.Devices.At(i)))
            return kdc;
    return nullptr;
}

inline const Kdc8279* FirstKdc(const MachineState& m) {
    for (std::size_t i = 0; i < m.Devices.Count(); ++i)
        if (const auto* kdc = dynamic_cast<const Kdc8279*>(&m.Devices.At(i)))
            return kdc;
    return nullptr;
}

// --interrupt, and the --keys given an instruction (KEY@N): each input
// raised, each key pressed on the first 8279, at the poll before its
// instruction. The run loop polls after the first instruction and then
// after as many as the poll asks for, so a poll can be placed exactly where
// an input is due.
class InterruptSchedule {
public:
    explicit InterruptSchedule(std::vector<ScheduledInterrupt> list,
                               const std::vector<KeyPress>& keys = {},
                               std::vector<Handshake> handshakes = {})
        : Due(std::move(list)), Handshakes(std::move(handshakes)) {
        std::stable_sort(Handshakes.begin(), Handshakes.end(),
                         [](const auto& a, const auto& b) { return a.Before < b.Before; });
        std::stable_sort(Due.begin(), Due.end(),
                         [](const auto& a, const auto& b) { return a.Before < b.Before; });
        for (const KeyPress& k : keys)
            if (k.Before > 0)
                Keys.push_back(k);
        std::stable_sort(Keys.begin(), Keys.end(),
                         [](const auto& a, const auto& b) { return a.Before < b.Before; });
    }

    // Raises what is due before instruction done + 1; the instructions
    // until the next one is due (at most limit).
    std::int64_t RaiseDue(MachineState& m, std::int64_t done, std::int64_t limit) {
        while (Next < Due.size() && Due[Next].Before <= done + 1) {
            RaiseInterrupt(m, Due[Next].Input, Due[Next].Rst);
            ++Next;
        }
        while (NextKey < Keys.size() && Keys[NextKey].Before <= done + 1) {
            if (Kdc8279* kdc = FirstKdc(m))
                kdc->PressKey(Keys[NextKey].Code);
            ++NextKey;
        }
        while (NextHandshake < Handshakes.size() && Handshakes[NextHandshake].Before <= done + 1) {
            Shake(m, Handshakes[NextHandshake++]);
        }
        std::int64_t until = limit;
        if (NextHandshake < Handshakes.size())
            until = std::min(until, Handshakes[NextHandshake].Before - 1 - done);
        if (Next < Due.size())
            until = std::min(until, Due[Next].Before - 1 - done);
        if (NextKey < Keys.size())
            until = std::min(until, Keys[NextKey].Before - 1 - done);
        return until;
    }

private:
    // The port was checked to be an 8255's A or B when the run was set up.
    static void Shake(MachineState& m, const Handshake& h) {
        for (std::size_t i = 0; i < m.Devices.Count(); ++i) {
            auto* ppi = dynamic_cast<Ppi8255*>(&m.Devices.At(i));
            if (ppi == nullptr || !ppi->Ports().Contains(h.Port))
                continue;
            const auto port = static_cast<Ppi8255::Port>(h.Port - ppi->Ports().First);
            if (h.IsStrobe)
                ppi->Strobe(port, h.Value);
            else
                ppi->Acknowledge(port);
        }
    }

    std::vector<ScheduledInterrupt> Due;
    std::size_t Next = 0;
    std::vector<Handshake> Handshakes;
    std::size_t NextHandshake = 0;
    std::vector<KeyPress> Keys;
    std::size_t NextKey = 0;
};

} // namespace pelmora::cli
