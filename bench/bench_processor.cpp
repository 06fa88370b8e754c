#include "processor/Executor.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <iterator>
#include <memory>

namespace {

using pelmora::MachineState;

// A block copy with a per-byte checksum subroutine that keeps a BCD running
// sum in memory and spins a short delay loop: nested loops, memory moves,
// calls, returns and stack traffic.
// clang-format off
const std::uint8_t kMain[] = {
    0x31, 0xF0, 0xFF,   // 8000 LXI SP,FFF0h
    0x0E, 0x20,         // 8003 MVI C,20h        32 passes
    0x21, 0x00, 0x90,   // 8005 OUTER: LXI H,9000h   source
    0x11, 0x00, 0xA0,   // 8008 LXI D,A000h      destination
    0x06, 0x40,         // 800B MVI B,40h        64 bytes
    0x7E,               // 800D COPY: MOV A,M
    0xEB,               // 800E XCHG
    0x77,               // 800F MOV M,A
    0xEB,               // 8010 XCHG
    0x23,               // 8011 INX H
    0x13,               // 8012 INX D
    0xCD, 0x30, 0x80,   // 8013 CALL SUM
    0x05,               // 8016 DCR B
    0xC2, 0x0D, 0x80,   // 8017 JNZ COPY
    0x0D,               // 801A DCR C
    0xC2, 0x05, 0x80,   // 801B JNZ OUTER
    0x76,               // 801E HLT
};
const std::uint8_t kSum[] = {
    0xF5,               // 8030 SUM: PUSH PSW
    0xC5,               // 8031 PUSH B
    0x47,               // 8032 MOV B,A
    0x3A, 0x00, 0xB0,   // 8033 LDA B000h
    0x80,               // 8036 ADD B
    0x27,               // 8037 DAA
    0x32, 0x00, 0xB0,   // 8038 STA B000h
    0x3E, 0x03,         // 803B MVI A,3
    0x3D,               // 803D DELAY: DCR A
    0xC2, 0x3D, 0x80,   // 803E JNZ DELAY
    0xC1,               // 8041 POP B
    0xF1,               // 8042 POP PSW
    0xC9,               // 8043 RET
};
// clang-format on

std::unique_ptr<MachineState> LoadProgram() {
    auto m = std::make_unique<MachineState>();
    std::copy(std::begin(kMain), std::end(kMain), m->Memory.begin() + 0x8000);
    std::copy(std::begin(kSum), std::end(kSum), m->Memory.begin() + 0x8030);
    for (int i = 0; i < 0x40; ++i)
        m->Memory[0x9000 + i] = static_cast<std::uint8_t>(i * 37 + 11);
    return m;
}

void BM_ExecuteInstruction(benchmark::State& state) {
    auto m = LoadProgram();
    std::int64_t instructions = 0;
    std::int64_t tstates = 0;
    for (auto _ : state) {
        m->ResetForRun();
        std::int64_t n = 0;
        while (!m->Halted) {
            pelmora::ExecuteInstruction(*m);
            ++n;
        }
        instructions += n;
        tstates += m->TStates;
        benchmark::DoNotOptimize(m->A);
    }
    if (m->Memory[0xA03F] != m->Memory[0x903F]) {
        state.SkipWithError("the copy loop did not copy");
        return;
    }
    state.counters["instructions/s"] =
        benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kIsRate);
    state.counters["tstates/s"] =
        benchmark::Counter(static_cast<double>(tstates), benchmark::Counter::kIsRate);
    state.counters["instructions/run"] =
        static_cast<double>(instructions) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ExecuteInstruction)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
