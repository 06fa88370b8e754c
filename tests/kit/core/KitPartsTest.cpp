// SPDX-License-Identifier: GPL-3.0-or-later
// The kit's parts without a window: pins and switches at the ports, the
// attaching of its chips, the scope's trace and the stepper motor's dial.
#include "devices/DeviceKinds.h"
#include "devices/Ppi8255.h"
#include "kit/core/KitPorts.h"
#include "kit/core/KitWatch.h"
#include "kit/core/ScopeTrace.h"
#include "kit/core/StepperDial.h"
#include "processor/Executor.h"
#include "processor/MachineState.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace pelmora {
namespace {

TEST(KitPortsTest, PinsAndSwitchesAreThe8255sOrElseThePlainLatch) {
    auto m = std::make_unique<MachineState>();
    m->Ports[0x81] = 0x5A;
    EXPECT_EQ(PortPins(*m, 0x81), 0x5A);
    EXPECT_TRUE(DrivePort(*m, 0x80, 0x3C));
    EXPECT_EQ(m->Ports[0x80], 0x3C);

    KitSettings kit;
    kit.Ppi = {true, 0x80};
    ASSERT_EQ(AttachKit(kit, *m), "");
    ASSERT_EQ(m->Devices.Count(), 1u);
    auto& ppi = dynamic_cast<Ppi8255&>(m->Devices.At(0));
    ppi.Write(0x83, 0x90); // A in, B and C out
    ppi.Write(0x81, 0xA5);
    EXPECT_EQ(PortPins(*m, 0x81), 0xA5);
    EXPECT_TRUE(DrivePort(*m, 0x80, 0x0F));
    EXPECT_EQ(ppi.Read(0x80), 0x0F);
    // The control register is no switch's, and shows no LED.
    EXPECT_FALSE(DrivePort(*m, 0x83, 0x01));
    EXPECT_EQ(PortPins(*m, 0x83), 0);
}

TEST(KitPortsTest, ARefusedKitNamesBothChipsAndChangesNothing) {
    auto m = std::make_unique<MachineState>();
    KitSettings kit;
    kit.Ppi = {true, 0x80};
    ASSERT_EQ(AttachKit(kit, *m), "");
    KitSettings clash;
    clash.Ppi = {true, 0x80};
    clash.Keyboard = {true, 0x83};
    EXPECT_EQ(AttachKit(clash, *m),
              "8279 keyboard/display (83h-84h) and 8255 PPI (80h-83h) both claim port 83h");
    EXPECT_EQ(m->Devices.Count(), 1u);
    KitSettings past;
    past.Ppi = {true, 0xFE};
    EXPECT_NE(AttachKit(past, *m).find("FFh"), std::string::npos);
    EXPECT_EQ(m->Devices.Count(), 1u);
    // No chip at all: the plain ports of every program.
    ASSERT_EQ(AttachKit(KitSettings{}, *m), "");
    EXPECT_EQ(m->Devices.Count(), 0u);
}

// The 8253's clock and OUT0, and the digits' segment map, reach the chips.
TEST(KitPortsTest, TheChipsAreWiredAsTheKitSays) {
    auto m = std::make_unique<MachineState>();
    KitSettings kit;
    kit.Timer = {true, 0x84};
    kit.TimerDivider = 3;
    kit.Out0 = TimerOutput::Rst75;
    kit.Keyboard = {true, 0xC0};
    kit.Segments = "common-anode";
    ASSERT_EQ(AttachKit(kit, *m), "");
    ASSERT_EQ(m->Devices.Count(), 2u);
    const std::vector<std::string> timer = WiringOf(m->Devices.At(0));
    EXPECT_NE(std::find(timer.begin(), timer.end(), "divider=3"), timer.end());
    EXPECT_NE(std::find(timer.begin(), timer.end(), "out0=rst7.5"), timer.end());
    const std::vector<std::string> keyboard = WiringOf(m->Devices.At(1));
    EXPECT_NE(std::find(keyboard.begin(), keyboard.end(), "segments=common-anode"), keyboard.end());
}

TEST(ScopeTraceTest, TheScreenStartsAtTheLatestRisingEdgeThatFillsIt) {
    ScopeTrace trace;
    // A square wave: 0 at 0, 200 at 100, 0 at 200, 200 at 300, 0 at 400.
    for (int i = 0; i < 5; ++i)
        trace.Add(std::int64_t{100} * i, i % 2 == 1 ? 200 : 0);
    EXPECT_EQ(trace.ScreenStart(450, 100, std::nullopt), 350);
    // Rising through 128 at 100 and 300; 300 leaves a full screen of 100.
    EXPECT_EQ(trace.ScreenStart(450, 100, 128), 300);
    EXPECT_EQ(trace.ScreenStart(450, 200, 128), 100);
    // No edge early enough: free running.
    EXPECT_EQ(trace.ScreenStart(450, 400, 128), 50);
    const std::vector<ScopeSample> screen = trace.Screen(150, 200);
    const std::vector<ScopeSample> expected = {{150, 200}, {200, 0}, {300, 200}};
    EXPECT_EQ(screen, expected);
}

TEST(ScopeTraceTest, AResetStartsANewTraceAndTheOldestGoPastCapacity) {
    ScopeTrace trace;
    trace.Add(10, 1);
    trace.Add(20, 2);
    trace.Add(5, 3); // the count went back
    ASSERT_EQ(trace.Size(), 1u);
    EXPECT_EQ(trace.Csv(), "tstates,microseconds,value\n5,1.628,3\n");
    for (std::size_t i = 0; i < ScopeTrace::Capacity + 10; ++i)
        trace.Add(static_cast<std::int64_t>(100 + i), 0);
    EXPECT_EQ(trace.Size(), ScopeTrace::Capacity);
    EXPECT_EQ(trace.All().front().TState, 110);
}

TEST(StepperDialTest, EachDriveMovesByItsStepEitherWay) {
    const struct {
        const char* Name;
        std::vector<std::uint8_t> Coils;
        long HalfSteps;
    } rows[] = {
        {"wave forward", {1, 2, 4, 8, 1}, 8},
        {"wave backward", {1, 8, 4, 2}, -6},
        {"two-phase forward", {3, 6, 0xC, 9, 3}, 8},
        {"half steps", {1, 3, 2, 6, 4, 0xC, 8, 9, 1}, 8},
        {"off and opposite coils hold", {1, 0, 5, 2}, 2},
        {"a jump to the opposite position is no move", {1, 4}, 0},
    };
    for (const auto& row : rows) {
        StepperDial dial;
        for (const std::uint8_t c : row.Coils)
            dial.Seen(c);
        EXPECT_EQ(dial.HalfSteps(), row.HalfSteps) << row.Name;
    }
    StepperDial back;
    back.Seen(1);
    back.Seen(8);
    EXPECT_DOUBLE_EQ(back.Degrees(), 358.2);
}

// The watch sees every OUT of a run, not just the state at a refresh.
TEST(KitWatchTest, EveryWriteOfARunReachesTheScopeAndTheDial) {
    auto m = std::make_unique<MachineState>();
    KitWatch watch;
    watch.Follow(0x81, 0x82, 4);
    m->Devices.SetWatch(&watch);
    // MVI A,10 / OUT 82 / MVI A,20 / OUT 82 / OUT 81 / HLT
    const std::uint8_t code[] = {0x3E, 0x10, 0xD3, 0x82, 0x3E, 0x20, 0xD3, 0x82, 0xD3, 0x81, 0x76};
    std::copy(std::begin(code), std::end(code), m->Memory.begin() + 0x8000);
    m->ResetForRun();
    for (int i = 0; i < 6; ++i)
        ExecuteInstruction(*m);
    m->Devices.SetWatch(nullptr);
    EXPECT_EQ(watch.Stepper.HalfSteps(), 2); // coils 1 then 2: a full step
    ASSERT_EQ(watch.Scope.Size(), 1u);
    EXPECT_EQ(watch.Scope.All().front(), (ScopeSample{34, 0x20}));
}

} // namespace
} // namespace pelmora
