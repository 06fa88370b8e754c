// DisplayRegs followed by one repaint of the register frame, as Slow Run does
// after every instruction; with and without assistive technology listening
// (every changed text and flag value then becomes an accessibility event),
// and as the window refreshes it during a run, through the announcement
// throttle with its events held. Runs on the offscreen platform.
#include "panel/AnnouncementThrottle.h"
#include "panel/RegisterPanel.h"
#include "processor/MachineState.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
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

void DisplayRegsHeldAndRepaint(benchmark::State& state) {
    auto machine = std::make_unique<pelmora::MachineState>();
    pelmora::RegisterPanel panel(*machine, nullptr);
    pelmora::AnnouncementThrottle throttle;
    panel.WatchControls(throttle);
    panel.resize(305, 129);
    panel.show();
    QApplication::processEvents();
    throttle.Refresh([&] { panel.DisplayRegs(); }); // announced; the rest is held
    QCoreApplication::sendPostedEvents();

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
    state.SetLabel(throttle.Holding() ? "held" : "not held");
}
BENCHMARK(DisplayRegsHeldAndRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
