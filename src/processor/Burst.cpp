// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/Burst.h"

#include "processor/Executor.h"
#include "processor/InstructionSet.h"
#include "processor/Instructions.h"
#include "processor/Interrupts.h"

#include <algorithm>

// One function per kind of burst, with a handler for each of the 256 opcodes:
// the instruction templates inlined on a local copy of the registers. No
// pointer to that copy escapes, so the compiler keeps it in machine
// registers: PC, SP and the T-state count are not written to memory on
// every instruction, and a store into Memory cannot force them to be read
// back (as it must when they live beside Memory in the MachineState).

// GCC's priority register allocator ("ira-algorithm=priority") was tried here:
// it doubles MOV chains but, with the port bus, keeps SP in memory and halves
// PUSH/POP and CALL/RET, so the default allocator stays (bench_processor).
// GCC's global common subexpression elimination is turned off for the burst,
// as GCC's manual advises for code with labels as values: across 256
// handlers it keeps values the handlers share in memory, and with it on
// PUSH/POP and CALL/RET run at a third to a half of the speed. Its labels
// start on 16-byte boundaries: without that, where a change elsewhere in
// the file happened to put a handler decided a quarter of the speed of a
// chain of INR A.
#if defined(__GNUC__) && !defined(__clang__)
#define PELMORA_BURST_OPTIONS [[gnu::optimize("no-gcse", "align-labels=16")]]
#else
#define PELMORA_BURST_OPTIONS
#endif

namespace pelmora {
namespace {

std::uint16_t Pair(std::uint8_t high, std::uint8_t low) {
    return static_cast<std::uint16_t>(high << 8 | low);
}

PlainPorts BusOf(MachineState& m, PlainPorts*) {
    return {m.Ports.data()};
}

DevicePorts BusOf(MachineState& m, DevicePorts*) {
    return {&m.Devices, &m.Ports};
}

// The bus of a burst with a chip wired to an interrupt input: an OUT ends
// the burst, since it may start or change the chip's count and so the time
// of its next rise.
struct LinePorts : DevicePorts {
    static constexpr bool OutEndsBurst = true;
};

template <class PortBus>
concept EndsAtOut = requires {
    requires PortBus::OutEndsBurst;
};

LinePorts BusOf(MachineState& m, LinePorts*) {
    return {{&m.Devices, &m.Ports}};
}

// The T-states of a burst and its count of instructions in one machine
// register, so that one addition per instruction keeps both: bits 0-29 count
// the T-states since the stretch began, the bits above count the
// instructions up from minus the stretch's length. The value turns
// non-negative when the stretch is done; a burst longer than a stretch runs
// several.
struct BurstClock {
    static constexpr int Shift = 30;
    static constexpr std::int64_t Step = std::int64_t{1} << Shift;
    static constexpr std::int64_t TStateBits = Step - 1;
    std::int64_t Value;

    [[gnu::always_inline]] void Spend(int tStates) { Value += Step + tStates; }
    std::int64_t TStates() const { return Value & TStateBits; }
    std::int64_t StepsLeft() const { return -(Value >> Shift); }
    static BurstClock For(std::int64_t steps) { return {-steps * Step}; }
};

// The longest stretch whose T-states cannot reach bit 30.
constexpr std::int64_t StretchSteps = std::int64_t{1} << 24;
static_assert(StretchSteps * 18 < BurstClock::Step, "18 T-states: CALL, the longest instruction");

// The registers of the burst, a value of the burst function that never has
// its address taken. Memory points into the MachineState; the rest of the
// machine (the ports, the interrupt state, the T-states of the stretches
// before) is reached through the machine's address, which the burst keeps
// in memory: it is needed by a few instructions and at the end, and kept in
// a machine register it would push an 8085 register out to memory.
template <class PortBus> struct Locals {
    std::uint8_t A;
    std::uint8_t F; // the flag byte
    std::uint16_t BC, DE, HL;
    std::uint16_t SP, PC;
    BurstClock Clock;
    std::uint8_t* Memory;
    MachineState* const volatile* MachineAt; // the burst's copy of the address
    bool Halted;                             // set by a HLT of this burst

    [[gnu::always_inline]] MachineState& Machine() const { return **MachineAt; }

    [[gnu::always_inline]] std::uint8_t GetFlags() const { return F; }
    [[gnu::always_inline]] void SetFlags(std::uint8_t f) { F = f; }
    [[gnu::always_inline]] std::int64_t Now() const { return Machine().TStates + Clock.TStates(); }
    // The port bus, PlainPorts or DevicePorts, chosen once per burst.
    [[gnu::always_inline]] PortBus Bus() const {
        return BusOf(Machine(), static_cast<PortBus*>(nullptr));
    }
    [[gnu::always_inline]] InterruptState& Int() const { return Machine().Int; }

    static constexpr bool OutEndsBurst = EndsAtOut<PortBus>;
};

template <class PortBus>
[[gnu::always_inline]] inline Locals<PortBus> Load(MachineState* const volatile* machineAt) {
    MachineState& m = **machineAt;
    return {m.A,  m.GetFlags(), Pair(m.B, m.C),  Pair(m.D, m.E), Pair(m.H, m.L), m.SP,
            m.PC, {0},          m.Memory.data(), machineAt,      false};
}

template <class PortBus> [[gnu::always_inline]] inline void Save(const Locals<PortBus>& l) {
    MachineState& m = l.Machine();
    m.A = l.A;
    m.SetFlags(l.F);
    m.B = static_cast<std::uint8_t>(l.BC >> 8);
    m.C = static_cast<std::uint8_t>(l.BC);
    m.D = static_cast<std::uint8_t>(l.DE >> 8);
    m.E = static_cast<std::uint8_t>(l.DE);
    m.H = static_cast<std::uint8_t>(l.HL >> 8);
    m.L = static_cast<std::uint8_t>(l.HL);
    m.SP = l.SP;
    m.PC = l.PC;
    m.TStates += l.Clock.TStates();
    m.Halted = m.Halted || l.Halted;
}

// What a burst watches besides the stop map: nothing, or the returns.
struct NoWatch {
    static constexpr bool Returns = false;
};
struct ReturnWatch {
    static constexpr bool Returns = true;
    std::uint16_t Level;
};

struct NoTrace {
    static constexpr bool Active = false;
    void operator()(std::uint16_t) const {}
};
struct Trace {
    static constexpr bool Active = true;
    TraceFunction Function;
    void* Context;
    void operator()(std::uint16_t pc) const { Function(Context, pc); }
};

// One instruction; false when the burst ends after it, with the reason in end.
template <class Set, unsigned Op, class Watch, class L>
[[gnu::always_inline]] inline bool Execute(L& l, const Watch& watch, BurstEnd& end) {
    if constexpr (Watch::Returns && instructions::IsReturn(Op)) {
        const std::uint16_t before = l.SP;
        instructions::Step<Set, Op>(l);
        // Only a taken return moves SP.
        if (l.SP != before && static_cast<std::int16_t>(l.SP - watch.Level) > 0) {
            end = BurstEnd::Returned;
            return false;
        }
        return true;
    } else {
        instructions::Step<Set, Op>(l);
        if constexpr (Op == 0x76) {
            end = BurstEnd::Halted;
            return false;
        } else if constexpr (Set::EndsBurst(Op) || (Op == 0xD3 && L::OutEndsBurst)) {
            // The loop looks at pending interrupts between two bursts.
            end = BurstEnd::Stop;
            return false;
        } else {
            return true;
        }
    }
}

// The address of the handler table, taken afresh at each jump rather than kept
// in a machine register for the whole burst: a register more for the 8085's.
[[gnu::always_inline]] inline void* const* Table(void* const* table) {
    asm("" : "+r"(table));
    return table;
}

// Each handler ends with its own test and its own jump to the next handler
// (threaded code, with GCC's and Clang's labels as values): the processor
// predicts each of those jumps from the instruction it follows, where one
// shared jump of a switch would have to be predicted from all of them; and
// the registers the test needs are not a hot spot of their own that the
// register allocator serves first.
// clang-format off
#define PELMORA_ROW(X, h) X(h, 0) X(h, 1) X(h, 2) X(h, 3) X(h, 4) X(h, 5) X(h, 6) X(h, 7) \
                          X(h, 8) X(h, 9) X(h, A) X(h, B) X(h, C) X(h, D) X(h, E) X(h, F)
#define PELMORA_ALL(X) PELMORA_ROW(X, 0) PELMORA_ROW(X, 1) PELMORA_ROW(X, 2) PELMORA_ROW(X, 3) \
                       PELMORA_ROW(X, 4) PELMORA_ROW(X, 5) PELMORA_ROW(X, 6) PELMORA_ROW(X, 7) \
                       PELMORA_ROW(X, 8) PELMORA_ROW(X, 9) PELMORA_ROW(X, A) PELMORA_ROW(X, B) \
                       PELMORA_ROW(X, C) PELMORA_ROW(X, D) PELMORA_ROW(X, E) PELMORA_ROW(X, F)
#define PELMORA_LABEL(hi, lo) &&Op##hi##lo,
#define PELMORA_HANDLER(hi, lo)                                                               \
    Op##hi##lo:                                                                               \
        if constexpr (Tracer::Active)                                                         \
            trace(l.PC);                                                                      \
        if (!Execute<Set, 0x##hi##lo>(l, watch, end))                                        \
            goto done;                                                                        \
        if (l.Clock.Value >= 0) [[unlikely]]                                                  \
            goto counted;                                                                     \
        if (stop[l.PC] != 0) [[unlikely]]                                                     \
            goto stopped;                                                                     \
        goto *Table(handlers)[l.Memory[l.PC]];
// clang-format on

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic" // labels as values
template <class Set, class PortBus, class Watch, class Tracer>
PELMORA_BURST_OPTIONS BurstResult Burst(MachineState& m, std::int64_t maxSteps,
                                        const StopMap& stops, Watch watch,
                                        [[maybe_unused]] Tracer trace) {
    static void* const handlers[256] = {PELMORA_ALL(PELMORA_LABEL)};
    if (maxSteps <= 0)
        return {};
    MachineState* volatile machine = &m;
    Locals<PortBus> l = Load<PortBus>(&machine);
    // The stop map's address has the machine register the step count had
    // before it joined the T-states.
    const std::uint8_t* stop = stops.data();
    // The steps of the stretches after this one.
    std::int64_t later = maxSteps - std::min(maxSteps, StretchSteps);
    l.Clock = BurstClock::For(maxSteps - later);
    BurstEnd end = BurstEnd::Count;
    goto* handlers[l.Memory[l.PC]];
    PELMORA_ALL(PELMORA_HANDLER)
counted:
    if (later > 0) {
        l.Machine().TStates += l.Clock.TStates();
        const std::int64_t steps = std::min(later, StretchSteps);
        later -= steps;
        l.Clock = BurstClock::For(steps);
        if (stop[l.PC] != 0)
            goto stopped;
        goto* handlers[l.Memory[l.PC]];
    }
    // A stop met by the last instruction of the count still says Stop.
    if (stop[l.PC] == 0)
        goto done;
stopped:
    end = BurstEnd::Stop;
done:
    Save(l);
    return {maxSteps - later - l.Clock.StepsLeft(), end};
}
#pragma GCC diagnostic pop

#undef PELMORA_HANDLER
#undef PELMORA_LABEL
#undef PELMORA_ALL
#undef PELMORA_ROW
#undef PELMORA_BURST_OPTIONS

// The full set's bursts. What can let an interrupt in or end EI's wait
// happens only between two bursts (the inputs change at the run loop's
// polls; EI and SIM end a burst), so the inputs are looked at once here, at
// the start, and a burst of the full set runs exactly as fast as one of the
// default set. An acknowledge, and the instruction after EI, are a step on
// their own, ending like a burst of one.
template <class PortBus, class Watch, class Tracer>
BurstResult FullBurst(MachineState& m, std::int64_t maxSteps, const StopMap& stops,
                      [[maybe_unused]] Watch watch, [[maybe_unused]] Tracer trace) {
    if (maxSteps <= 0)
        return {};
    if (!m.Int.EnablePending && AcceptableInterrupt(m.Int) == NoInterrupt) {
        if (m.Int.Chip)
            return Burst<ChipSet, PortBus>(m, maxSteps, stops, watch, trace);
        return Burst<FullSet, PortBus>(m, maxSteps, stops, watch, trace);
    }
    const bool interrupt = AcceptableInterrupt(m.Int) != NoInterrupt;
    const unsigned op = m.Memory[m.PC];
    const std::uint16_t sp = m.SP;
    if constexpr (Tracer::Active)
        if (!interrupt)
            trace(m.PC);
    ExecuteFullInstruction(m);
    BurstResult r{1, BurstEnd::Count};
    if constexpr (Watch::Returns) {
        if (!interrupt && instructions::IsReturn(op) && m.SP != sp &&
            static_cast<std::int16_t>(m.SP - watch.Level) > 0) {
            r.End = BurstEnd::Returned;
            return r;
        }
    }
    if (!interrupt && op == 0x76)
        r.End = BurstEnd::Halted;
    else if (stops[m.PC] != 0)
        r.End = BurstEnd::Stop;
    return r;
}

template <class PortBus, class Watch, class Tracer>
BurstResult BurstOfSet(MachineState& m, std::int64_t maxSteps, const StopMap& stops, Watch watch,
                       Tracer trace) {
    if (m.Int.Full) [[unlikely]]
        return FullBurst<PortBus>(m, maxSteps, stops, watch, trace);
    return Burst<DocumentedSet, PortBus>(m, maxSteps, stops, watch, trace);
}

// The longest instruction's T-states: n steps pass at most 18n of them.
constexpr std::int64_t LongestStepTStates = 18;

// With a chip wired to an interrupt input (the full set on): bursts short
// enough to end before its next rise, each rise latched into its input
// after the burst it falls in, so that it is taken at the next instruction
// boundary as the chip would have it.
template <class Watch, class Tracer>
BurstResult LineBurst(MachineState& m, std::int64_t maxSteps, const StopMap& stops, Watch watch,
                      Tracer trace) {
    BurstResult done;
    m.Devices.CatchUp(m.TStates);
    while (done.Steps < maxSteps) {
        const std::int64_t room = m.Devices.UntilRise() / LongestStepTStates;
        const BurstResult r = FullBurst<LinePorts>(
            m, std::min(maxSteps - done.Steps, std::max<std::int64_t>(1, room)), stops, watch,
            trace);
        done.Steps += r.Steps;
        m.Devices.CatchUp(m.TStates);
        TakeDeviceRises(m);
        // An OUT, EI or SIM ends a burst with Stop where no stop is.
        const bool goesOn =
            r.End == BurstEnd::Count || (r.End == BurstEnd::Stop && stops[m.PC] == 0);
        if (!goesOn || r.Steps == 0) {
            done.End = r.End;
            return done;
        }
    }
    return done;
}

// The port bus is chosen here, once, as the instruction set is: with nothing
// attached a burst runs the code it ran before there were devices.
template <class Watch, class Tracer>
BurstResult AnyBurst(MachineState& m, std::int64_t maxSteps, const StopMap& stops, Watch watch,
                     Tracer trace) {
    if (m.Devices.Empty()) [[likely]]
        return BurstOfSet<PlainPorts>(m, maxSteps, stops, watch, trace);
    if (m.Int.Full && m.Devices.DrivesLines())
        return LineBurst(m, maxSteps, stops, watch, trace);
    const BurstResult r = BurstOfSet<DevicePorts>(m, maxSteps, stops, watch, trace);
    m.Devices.CatchUp(m.TStates);
    return r;
}

constinit const StopMap ZeroStops{};

} // namespace

const StopMap& NoStops() {
    return ZeroStops;
}

BurstResult RunBurst(MachineState& m, std::int64_t maxSteps, const StopMap& stops) {
    return AnyBurst(m, maxSteps, stops, NoWatch{}, NoTrace{});
}

BurstResult RunBurstUntilReturn(MachineState& m, std::int64_t maxSteps, const StopMap& stops,
                                std::uint16_t spLevel) {
    return AnyBurst(m, maxSteps, stops, ReturnWatch{spLevel}, NoTrace{});
}

BurstResult RunBurstTraced(MachineState& m, std::int64_t maxSteps, const StopMap& stops,
                           TraceFunction trace, void* context) {
    return AnyBurst(m, maxSteps, stops, NoWatch{}, Trace{trace, context});
}

void ExecuteSteps(MachineState& m, std::int64_t count) {
    while (count > 0)
        count -= RunBurst(m, count, ZeroStops).Steps;
}

} // namespace pelmora
