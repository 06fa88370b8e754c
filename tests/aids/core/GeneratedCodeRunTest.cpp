// SPDX-License-Identifier: GPL-3.0-or-later
#include "aids/core/CodeAssistant.h"
#include "aids/core/DelayDesigner.h"
#include "assembler/AssemblyText.h"
#include "control/InterruptInputs.h"
#include "control/Simulator.h"
#include "processor/Executor.h"

#include <cstdint>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace pelmora {
namespace {

// Assembles an editor text with the real assembler for a processor model;
// the machine is ready to run.
std::unique_ptr<Simulator> Assembled(const std::string& crlfText,
                                     ProcessorModel model = ProcessorModel::Classic) {
    auto sim = std::make_unique<Simulator>();
    SetProcessorModel(sim->Machine, model);
    LabelSplit split;
    const bool ok = AssembleEditorText(crlfText, sim->Machine, sim->Assembler, split);
    EXPECT_TRUE(ok) << sim->Assembler.AsmErrorMessage << " at line " << sim->Assembler.AsmErrorLine
                    << " of\n"
                    << crlfText;
    return ok ? std::move(sim) : nullptr;
}

// Runs up to the HLT; the T-states spent before it.
std::int64_t TStatesBeforeHalt(MachineState& m) {
    constexpr std::uint8_t hlt = 0x76;
    // Stops with PC on the HLT, so its own T-states are not counted. The guard ends a loop that
    // never exits; the longest delay here, 5000 ms, takes about 2.6 million instructions.
    for (std::int64_t guard = 0; guard < 200'000'000 && m.Memory[m.PC] != hlt; ++guard)
        ExecuteInstruction(m);
    EXPECT_EQ(m.Memory[m.PC], hlt);
    return m.TStates;
}

class DelayRun : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(DelayRun, TakesTheWantedTimeWithinOnePercent) {
    const std::int32_t ms = GetParam();
    std::int16_t labels = 0;
    // Code before and after, as the routine lands in the middle of a program.
    const std::string text = "mvi a,11" + DelayRoutineText(ms, labels) + "hlt\r\n";
    auto sim = Assembled(text);
    ASSERT_NE(sim, nullptr);
    const std::int64_t mvi = 7;
    // Takes off the 7 T-states of mvi and converts at 0.325 microseconds each. For 1 ms: lxi 10,
    // 128 passes of 24, less 3 for the last jnz, is 3079 T-states or 1.0007 ms.
    const double took = static_cast<double>(TStatesBeforeHalt(sim->Machine) - mvi) * 0.325e-3;
    EXPECT_NEAR(took, ms, ms * 0.01) << took << " ms";
}

INSTANTIATE_TEST_SUITE_P(BothLoops, DelayRun, ::testing::Values(1, 10, 100, 511, 512, 1000, 5000),
                         [](const auto& info) { return std::to_string(info.param) + "ms"; });

// The routine's T-states are the same in every model: the chip's flags
// (K after DCX among them) change no branch it takes.
TEST(DelayRun, EveryModelTakesTheSameTStates) {
    for (const std::int32_t ms : {1, 511, 512}) {
        std::int16_t labels = 0;
        const std::string text = DelayRoutineText(ms, labels) + "hlt\r\n";
        std::vector<std::int64_t> taken;
        for (const ProcessorModel model :
             {ProcessorModel::Classic, ProcessorModel::WholeDocumented, ProcessorModel::Chip}) {
            auto sim = Assembled(text, model);
            ASSERT_NE(sim, nullptr);
            taken.push_back(TStatesBeforeHalt(sim->Machine));
        }
        EXPECT_EQ(taken[1], taken[0]) << ms << " ms";
        EXPECT_EQ(taken[2], taken[0]) << ms << " ms";
    }
}

TEST(DelayRun, TwoRoutinesInOneProgramKeepTheirOwnLabels) {
    std::int16_t labels = 0;
    const std::string text =
        DelayRoutineText(20, labels) + DelayRoutineText(600, labels) + "hlt\r\n";
    auto sim = Assembled(text);
    ASSERT_NE(sim, nullptr);
    const double took = static_cast<double>(TStatesBeforeHalt(sim->Machine)) * 0.325e-3;
    EXPECT_NEAR(took, 620, 6.2);
}

// A program keyed in with the assistant's buttons alone: counts B down from
// 5 while adding 3 to A each pass, then stores A at 9000h.
TEST(CodeAssistantProgram, AssemblesAndRuns) {
    std::string text;
    // One name for the Label button and the same for JNZ. The callback takes from the front
    // unchecked, so there must be one for each prompt.
    std::deque<std::string> labels = {"loop", "loop"};
    CodeAssistant ca({[&](std::string_view piece) { text += piece; },
                      [&](const std::string&) {
                          std::string answer = labels.front();
                          labels.pop_front();
                          return answer;
                      }});
    auto reg = [&](std::string_view caption) {
        for (int i = 0; i < CARegisterCount; ++i)
            if (CARegisterCaptions[static_cast<size_t>(i)] == caption)
                ca.RegisterClicked(i);
    };
    auto digits = [&](std::string_view hex) {
        for (const char c : hex)
            ca.DigitClicked(c <= '9' ? c - '0' : c - 'a' + 10);
    };
    ca.Toggle();
    ca.MnemonicClicked("MVI");
    reg("B");
    digits("05");
    // XRA A clears A, so the sum starts at 0 whatever was in it.
    ca.MnemonicClicked("XRA");
    reg("A");
    ca.LabelClicked();
    ca.MnemonicClicked("ADI");
    digits("03");
    // DCR must come straight before JNZ, since ADI sets the zero flag as well and the loop has to
    // end on B.
    ca.MnemonicClicked("DCR");
    reg("B");
    ca.MnemonicClicked("JNZ");
    ca.MnemonicClicked("STA");
    digits("9000");
    ca.MnemonicClicked("HLT");
    ASSERT_EQ(text, "mvi b,05\r\nxra a\r\nloop:\r\nadi 03\r\ndcr b\r\njnz loop\r\nsta 9000\r\n"
                    "hlt \r\n");

    auto sim = Assembled(text);
    ASSERT_NE(sim, nullptr);
    MachineState& m = sim->Machine;
    // The program runs 19 instructions: two before the loop, five passes of three, then sta and
    // hlt. The guard stops a loop that fails to end.
    for (int guard = 0; guard < 1000 && !m.Halted; ++guard)
        ExecuteInstruction(m);
    EXPECT_TRUE(m.Halted);
    // Five passes of 3 make 15.
    EXPECT_EQ(m.A, 15);
    EXPECT_EQ(m.Memory[0x9000], 15);
}

} // namespace
} // namespace pelmora
