// SPDX-License-Identifier: GPL-3.0-or-later
// DisplayRegs followed by one repaint of the register frame, as Slow Run does
// after every instruction: as it is, with accessibility switched on, and as
// the window refreshes it, through the announcement throttle. The offscreen
// platform, on which it runs, has no bridge to assistive technology, so Qt
// makes no accessibility events even when switched on: the last two measure
// what they cost when nobody listens. What a listening screen reader gets is
// measured by scripts/a11y-latency.
#include "control/StopChanges.h"
#include "panel/RegisterPanel.h"
#include "processor/MachineState.h"
#include "ui/AnnouncementThrottle.h"

#include <QAccessible>
#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void DisplayRegsAndRepaint(benchmark::State& state) {
    QAccessible::setActive(state.range(0) != 0);
    auto machine = std::make_unique<pelmora::MachineState>();
    pelmora::RegisterPanel panel(*machine, nullptr);
    panel.resize(305, 129);
    panel.show();
    QApplication::processEvents();

    std::uint8_t value = 0;
    for (auto _ : state) {
        // Every box and every flag changes.
        ++value;
        machine->A = machine->B = machine->C = machine->D = value;
        machine->E = machine->H = machine->L = value;
        machine->PC = static_cast<std::uint16_t>(0x8000 + value);
        machine->TStates += 7;
        machine->S = machine->Z = machine->AC = machine->P = machine->CY = (value & 1) != 0;
        panel.DisplayRegs();
        panel.repaint();
    }
    state.SetLabel(state.range(0) ? "accessibility active" : "no assistive technology");
    QAccessible::setActive(false);
}
BENCHMARK(DisplayRegsAndRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void DisplayRegsThrottledAndRepaint(benchmark::State& state) {
    auto machine = std::make_unique<pelmora::MachineState>();
    pelmora::RegisterPanel panel(*machine, nullptr);
    pelmora::AnnouncementThrottle throttle;
    panel.WatchControls(throttle);
    panel.resize(305, 129);
    panel.show();
    QApplication::processEvents();

    std::uint8_t value = 0;
    for (auto _ : state) {
        ++value;
        machine->A = machine->B = machine->C = machine->D = value;
        machine->E = machine->H = machine->L = value;
        machine->PC = static_cast<std::uint16_t>(0x8000 + value);
        machine->TStates += 7;
        machine->S = machine->Z = machine->AC = machine->P = machine->CY = (value & 1) != 0;
        throttle.Refresh([&] { panel.DisplayRegs(); });
        panel.repaint();
    }
    state.SetLabel("through the announcement throttle, nobody listening");
}
BENCHMARK(DisplayRegsThrottledAndRepaint)->Unit(benchmark::kMicrosecond);

// As the window refreshes after a stop that shows what it changed: the stop
// is taken, then the panel shows it. range(0) != 0: only every other stop
// changes the values, so every box's mark goes on and off in turn.
void DisplayRegsShowingChangesAndRepaint(benchmark::State& state) {
    const bool flipping = state.range(0) != 0;
    auto machine = std::make_unique<pelmora::MachineState>();
    pelmora::StopChanges changes;
    pelmora::RegisterPanel panel(*machine, nullptr);
    panel.SetChanges(&changes);
    panel.resize(305, 129);
    panel.show();
    QApplication::processEvents();

    std::uint8_t value = 0;
    bool change = true;
    for (auto _ : state) {
        if (change) {
            ++value;
            machine->A = machine->B = machine->C = machine->D = value;
            machine->E = machine->H = machine->L = value;
            machine->PC = static_cast<std::uint16_t>(0x8000 + value);
            machine->S = machine->Z = machine->AC = machine->P = machine->CY = (value & 1) != 0;
        }
        machine->TStates += 7;
        change = !flipping || !change;
        changes.Stop(*machine);
        panel.DisplayRegs();
        panel.repaint();
    }
    state.SetLabel(flipping ? "changes shown, marks on and off in turn" : "changes shown");
}
BENCHMARK(DisplayRegsShowingChangesAndRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
