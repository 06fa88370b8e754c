// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/History.h"

#include "control/InterruptInputs.h"
#include "datafiles/core/DataFile.h"
#include "devices/Pit8253.h"
#include "devices/Ppi8255.h"
#include "processor/Executor.h"
#include "processor/InstructionSet.h"
#include "processor/OpcodeTable.h"
#include "support/ToyDevices.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace pelmora {
namespace {

// Registers, flags, PC, SP, T-states and Halted as one line; with the full
// set, the interrupt state after them.
std::string Line(const MachineState& m) {
    char text[192];
    const InterruptState& i = m.Int;
    std::snprintf(text, sizeof text,
                  "A=%02X F=%02X BC=%02X%02X DE=%02X%02X HL=%02X%02X SP=%04X PC=%04X T=%lld%s", m.A,
                  m.GetFlags(), m.B, m.C, m.D, m.E, m.H, m.L, m.SP, m.PC,
                  static_cast<long long>(m.TStates), m.Halted ? " halted" : "");
    std::string line = text;
    if (i.Full) {
        std::snprintf(text, sizeof text,
                      " IE=%d%d M=%d%d%d L75=%d L=%d%d T=%d I=%d%d SID=%d SOD=%d", i.IE,
                      i.EnablePending, i.M75, i.M65, i.M55, i.Latch75, i.Level65, i.Level55, i.Trap,
                      i.Intr, i.IntrRst, i.SID, i.SOD);
        line += text;
    }
    return line;
}

std::uint64_t HashBytes(const MachineState& m) {
    std::uint64_t h = 0x9E3779B97F4A7C15u;
    const auto mix = [&h](const std::uint8_t* bytes, std::size_t size) {
        for (std::size_t i = 0; i < size; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            h = (h ^ word) * 0x100000001B3u;
            h ^= h >> 29;
        }
    };
    mix(m.Memory.data(), m.Memory.size());
    mix(m.Ports.data(), m.Ports.size());
    return h;
}

// What the machine looked like at one position: the register line, and
// memory and ports as a hash.
struct View {
    std::string Registers;
    std::uint64_t Bytes = 0;
    std::uint16_t PC = 0;
    friend bool operator==(const View&, const View&) = default;
};

View Look(const MachineState& m) {
    return {Line(m), HashBytes(m), m.PC};
}

// A state as the user sees it: everything but Halted.
View Visible(const MachineState& m) {
    MachineState copy = m;
    copy.Halted = false;
    return Look(copy);
}

// The states the machine went through, one per position, as the test sees
// them from outside: it says when instructions have run (followed here one
// at a time with ExecuteInstruction, up to the machine's T-state count) and
// when the machine was edited. A change of Halted alone stays with the
// position before it.
class Timeline {
public:
    explicit Timeline(const MachineState& start) : Last(std::make_unique<MachineState>(start)) {
        States.push_back(Look(*Last));
    }

    void Ran(const MachineState& m) {
        while (Last->TStates < m.TStates) {
            ExecuteInstruction(*Last);
            States.push_back(Look(*Last));
        }
        ASSERT_EQ(Visible(*Last), Visible(m)) << "at position " << Size() - 1;
        Edited(m);
    }

    void Edited(const MachineState& m) {
        const bool visible = !(Visible(*Last) == Visible(m));
        *Last = m;
        if (visible)
            States.push_back(Look(*Last));
        else
            States.back() = Look(*Last);
    }

    std::int64_t Size() const { return static_cast<std::int64_t>(States.size()); }

    ::testing::AssertionResult At(std::int64_t position, const MachineState& m) const {
        const View& want = States.at(static_cast<std::size_t>(position));
        const View got = Look(m);
        if (got.Registers != want.Registers)
            return ::testing::AssertionFailure() << "position " << position << "\n   got "
                                                 << got.Registers << "\nwanted " << want.Registers;
        if (got.Bytes != want.Bytes)
            return ::testing::AssertionFailure()
                   << "position " << position << ": memory or ports differ";
        return ::testing::AssertionSuccess();
    }

    std::uint16_t PCAt(std::int64_t position) const {
        return States.at(static_cast<std::size_t>(position)).PC;
    }

    // The latest position before `before` with PC at address, or -1.
    std::int64_t LastWithPC(std::int64_t before, std::uint16_t address) const {
        for (std::int64_t p = before - 1; p >= 0; --p)
            if (PCAt(p) == address)
                return p;
        return -1;
    }

    // History went back to position, where the machine is m: the future goes.
    void Rewind(std::int64_t position, const MachineState& m) {
        States.resize(static_cast<std::size_t>(position) + 1);
        *Last = m;
    }

private:
    std::unique_ptr<MachineState> Last;
    std::vector<View> States;
};

// A host as the window is one: so many instructions per poll, and what the
// user does during a poll (and during Slow Run's events) from OnPoll.
struct TestHost {
    std::int64_t Budget = 1;
    int Polls = 0;
    int Reports = 0;
    std::vector<int> Lines; // GotoLine's lines, 0 for a cleared selection
    std::function<void()> OnPoll;
    std::function<void()> OnReport;

    std::int64_t PollEvents() {
        ProcessEvents();
        return Budget;
    }
    void ProcessEvents() {
        ++Polls;
        if (OnPoll)
            OnPoll();
    }
    void DisplayRegs() {}
    void RefreshRAMDisplay() {}
    void ShowTimingReport(const TimingReport&) {
        ++Reports;
        if (OnReport)
            OnReport();
    }
    void ClearSelection() { Lines.push_back(0); }
    void EnterPhase(RunPhase) {}
    void GotoLine(int line) { Lines.push_back(line); }
};

class HistoryTest : public ::testing::Test {
protected:
    // One instruction per source line, from 8000h.
    void Load(const std::vector<std::vector<std::uint8_t>>& program) {
        std::uint16_t address = 0x8000;
        std::int16_t line = 1;
        for (const auto& instruction : program) {
            Sim->Assembler.LineMap[address] = line++;
            for (const std::uint8_t b : instruction)
                M.Memory[address++] = b;
        }
        M.ResetForRun();
        Control.LineMapChanged();
    }

    // A new history, as after an assembly, followed by the timeline.
    void Begin(HistoryLimits limits = {}) {
        Past = std::make_unique<History>(*Sim, Control, limits);
        Past->Start();
        Expected = std::make_unique<Timeline>(M);
        Host.OnReport = [this] { Expected->Ran(M); };
    }

    // The commands, with the timeline told what each did.
    RunResult Run(std::int64_t stepLimit = NoStepLimit) {
        const RunResult r = Past->RunCode(Host, RunRequest{.StepLimit = stepLimit});
        if (r.Reported)
            Expected->Edited(M); // the Reset after the report
        else
            Expected->Ran(M);
        return r;
    }
    void SlowRun() {
        Past->Execute(Host, {RunCommand::SlowRun});
        Expected->Ran(M); // Halted cleared with the last instruction
    }
    void Step() {
        if (Past->Execute(Host, {RunCommand::SingleStep}).Steps == 1)
            Expected->Ran(M);
        else
            Expected->Edited(M);
    }
    void Reset() {
        Past->Execute(Host, {RunCommand::Reset});
        Expected->Edited(M);
    }
    // During a poll: the timeline sees the instructions, then the edit.
    void EditDuringPolls(const std::function<void(int poll)>& edit) {
        Host.OnPoll = [this, edit] {
            Expected->Ran(M);
            edit(Host.Polls);
            Expected->Edited(M);
        };
    }

    // Back to the start one position at a time, every state checked, every
    // Step Back changing something the user sees.
    void StepBackToTheStart() {
        for (std::int64_t p = Past->Log.Position(); p > 0; --p) {
            const View before = Visible(M);
            ASSERT_EQ(Past->StepBackCode(Host), BackResult::SteppedBack) << p;
            ASSERT_EQ(Past->Log.Position(), p - 1);
            ASSERT_TRUE(Expected->At(p - 1, M));
            ASSERT_FALSE(Visible(M) == before) << "Step Back to " << p - 1 << " changed nothing";
        }
        const std::string before = Line(M);
        EXPECT_EQ(Past->StepBackCode(Host), BackResult::AtStart);
        EXPECT_EQ(Line(M), before);
        EXPECT_TRUE(Expected->At(0, M));
    }

    std::unique_ptr<Simulator> Sim = std::make_unique<Simulator>();
    MachineState& M = Sim->Machine;
    ExecutionControl Control{*Sim};
    TestHost Host;
    std::unique_ptr<History> Past;
    std::unique_ptr<Timeline> Expected;
};

// Few snapshots close together, so that every test thins them.
HistoryLimits Tight() {
    return {.SnapshotBytes = 5 * sizeof(MachineState), .SnapshotSpacing = 8};
}

// Random programs and random commands: every byte of memory an implemented
// opcode (HLT now and then), LineMap set nearly everywhere, so that runs
// wander through memory and end at HLT, at a hole in the code, at their step
// limit or at Stop; edits while stopped and during polls, Resets. Then back
// through the whole history: in jumps to the middle, then one step at a time.
class RandomHistoryTest : public HistoryTest, public ::testing::WithParamInterface<unsigned> {
protected:
    // holes: LineMap 0 at an address in 512, where runs end as at the end of the code.
    void Randomize(bool holes) {
        std::vector<std::uint8_t> opcodes;
        for (int op = 0; op < 256; ++op)
            if (InfoFor(Full, Chip, static_cast<unsigned>(op)).Implemented && op != 0x76)
                opcodes.push_back(static_cast<std::uint8_t>(op));
        if (Full) // EI and SIM often, so that interrupts come in
            opcodes.insert(opcodes.end(), {0xFB, 0xFB, 0xFB, 0xFB, 0x30, 0x30});
        for (auto& b : M.Memory)
            b = Byte() < 3 ? std::uint8_t{0x76} : opcodes[Byte() * opcodes.size() / 256];
        for (auto& p : M.Ports)
            p = Byte();
        for (auto& line : Sim->Assembler.LineMap)
            line = holes && Byte() == 0 && Byte() < 128 ? 0 : 1;
        M.A = Byte();
        M.H = Byte();
        M.SetFlags(Byte());
        SetProcessorModel(M, Chip   ? ProcessorModel::Chip
                             : Full ? ProcessorModel::WholeDocumented
                                    : ProcessorModel::Classic);
        M.ResetForRun();
        Control.LineMapChanged();
    }

    std::uint8_t Byte() { return static_cast<std::uint8_t>(Random() & 0xFF); }
    int Pick(int n) { return static_cast<int>(Random() % static_cast<unsigned>(n)); }

    void EditSomething() {
        if (Full && Pick(3) != 0) {                     // an input raised or dropped from outside
            const int input = std::max(0, Pick(7) - 1); // TRAP twice as often: no IE needed
            if (input == 5)
                SetInterruptLevel(M, Pick(2) == 0 ? InterruptInput::Rst65 : InterruptInput::Rst55,
                                  false);
            else
                RaiseInterrupt(M, static_cast<InterruptInput>(input), Pick(8));
            return;
        }
        switch (Pick(4)) {
        case 0:
            (Pick(2) == 0 ? M.B : M.L) = Byte();
            break;
        case 1:
            M.CY = !M.CY;
            break;
        case 2: // near PC, so that the code itself changes now and then
            M.Memory[static_cast<std::uint16_t>(M.PC + Pick(8))] = Byte();
            break;
        default:
            M.Ports[Byte()] = Byte();
        }
    }

    void RunCommands(std::int64_t positions) {
        EditDuringPolls([this](int) {
            if (Pick(6) == 0)
                EditSomething();
            if (Pick(40) == 0)
                Control.Stop();
        });
        int command = 0;
        while (Past->Log.Position() < positions) {
            Host.Budget = 1 + Pick(40);
            // Edits while stopped up to the next command are one position.
            command = command == 3 ? 4 : Pick(8);
            switch (command) {
            case 0:
                Step();
                break;
            case 1:
                SlowRun();
                break;
            case 2:
                Reset();
                break;
            case 3:
                EditSomething();
                EditSomething();
                Expected->Edited(M); // taken in at the next command's start
                break;
            default:
                Run(50 + Pick(400));
            }
            if (command != 3) { // the next command takes those edits in
                ASSERT_EQ(Past->Log.Position(), Expected->Size() - 1) << "command " << command;
            }
        }
    }

    std::mt19937 Random{GetParam()};
    bool Full = false;
    bool Chip = false; // Full too: the chip has the whole documented set
};

TEST_P(RandomHistoryTest, EveryEarlierStateComesBack) {
    Randomize(true);
    Begin(Tight());
    RunCommands(3000);
    const std::int64_t total = Past->Log.Position();
    EXPECT_LE(Past->Log.SnapshotCount(), 5u);

    while (Past->Log.Position() > total / 2) {
        const std::int64_t from = Past->Log.Position();
        const std::int64_t back = Past->Log.StepBack(M, 1 + Pick(200));
        ASSERT_TRUE(Expected->At(from - back, M));
    }
    StepBackToTheStart();
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomHistoryTest, ::testing::Range(1u, 13u));

// The same with the whole documented 8085: interrupts raised during polls
// and while stopped are edits, and every replay takes them where the run did.
TEST_P(RandomHistoryTest, FullSetWithInterruptsComesBackToo) {
    Full = true;
    Randomize(true);
    Begin(Tight());
    RunCommands(3000);
    EXPECT_GT(M.Int.TakenCount, 0u) << "no interrupt was taken";
    StepBackToTheStart();
}

// The chip model: its own flags (K and V among them) and its ten more
// opcodes come back as they went, interrupts and all.
TEST_P(RandomHistoryTest, ChipModelComesBackToo) {
    Full = true;
    Chip = true;
    Randomize(true);
    Begin(Tight());
    RunCommands(3000);
    StepBackToTheStart();
}

// After stepping back, going forward cuts the future off, and with nothing
// edited the new future is the old one.
TEST_P(RandomHistoryTest, ForwardAgainAfterStepBackRepeatsTheFuture) {
    Randomize(false); // only HLT ends a run
    Begin(Tight());
    Host.Budget = 1 + Pick(100);
    const RunResult first = Past->RunCode(Host, RunRequest{.StepLimit = 2000});
    const View end = Look(M);
    const std::int64_t k = 1 + Pick(static_cast<int>(first.Steps));
    ASSERT_EQ(Past->Log.StepBack(M, k), k);
    const RunResult again = Past->RunCode(Host, RunRequest{.StepLimit = k});
    EXPECT_EQ(again.Reported, first.Reported);
    EXPECT_EQ(Look(M), end);
    EXPECT_EQ(Past->Log.Position(), first.Steps + (first.Reported ? 1 : 0));
}

// The state ahead of the last instruction, for the explanation of its
// flags, found without changing the history; none when an edit came last.
TEST_P(RandomHistoryTest, BeforeLastStepIsTheStateAheadOfTheLastInstruction) {
    Randomize(true);
    Begin(Tight());
    RunCommands(600);
    auto before = std::make_unique<MachineState>();
    int instructions = 0, edits = 0;
    for (std::int64_t p = Past->Log.Position(); p > 0; --p) {
        const std::size_t snapshots = Past->Log.SnapshotCount();
        if (Past->Log.BeforeLastStep(*before)) {
            ++instructions;
            ASSERT_TRUE(Expected->At(p - 1, *before));
        } else {
            ++edits;
        }
        ASSERT_EQ(Past->Log.Position(), p);
        ASSERT_EQ(Past->Log.SnapshotCount(), snapshots);
        ASSERT_TRUE(Expected->At(p, M));
        ASSERT_EQ(Past->StepBackCode(Host), BackResult::SteppedBack);
    }
    EXPECT_FALSE(Past->Log.BeforeLastStep(*before));
    EXPECT_GT(instructions, 0);
    EXPECT_GT(edits, 0);
}

TEST_F(HistoryTest, TheFirstStepBackAfterAFinishedRunUndoesItsReset) {
    Load({{0x3E, 0x05}, {0x3C}, {0x76}}); // MVI A,05 / INR A / HLT
    Begin();
    const RunResult r = Past->RunCode(Host);
    ASSERT_TRUE(r.Reported);
    ASSERT_EQ(M.PC, 0x8000);

    EXPECT_EQ(Past->StepBackCode(Host), BackResult::SteppedBack);
    EXPECT_EQ(Line(M), "A=06 F=04 BC=0000 DE=0000 HL=0000 SP=FFF0 PC=8003 T=16 halted");
    EXPECT_EQ(Host.Lines.back(), 3); // the HLT's line, as Single Step shows it
    EXPECT_EQ(Past->StepBackCode(Host), BackResult::SteppedBack);
    EXPECT_EQ(Line(M), "A=06 F=04 BC=0000 DE=0000 HL=0000 SP=FFF0 PC=8003 T=11");
    EXPECT_EQ(Past->StepBackCode(Host), BackResult::SteppedBack);
    EXPECT_EQ(Line(M), "A=05 F=00 BC=0000 DE=0000 HL=0000 SP=FFF0 PC=8002 T=7");

    // The Reset button is a position too.
    M.PC = 0x8002;
    Past->Execute(Host, {RunCommand::Reset});
    EXPECT_EQ(Past->StepBackCode(Host), BackResult::SteppedBack);
    EXPECT_EQ(M.PC, 0x8002);
    EXPECT_EQ(M.TStates, 7);
}

// Halted set when Single Step or Slow Run leave the code, and cleared at the
// end of a Slow Run, go with the instruction: no Step Back undoes them alone.
TEST_F(HistoryTest, HaltedChangedByTheLoopsGoesWithTheInstruction) {
    Load({{0x00}, {0x76}});  // NOP / HLT
    M.Memory[0x8002] = 0x34; // INR M, outside the code
    Begin();
    Step();
    Step(); // the HLT
    ASSERT_TRUE(M.Halted);
    Step(); // Halted: the report, then Reset
    ASSERT_EQ(Host.Reports, 1);
    SlowRun(); // NOP, HLT; Halted cleared at the end
    ASSERT_FALSE(M.Halted);
    Step(); // the HLT again
    Step(); // the report, Reset
    M.PC = 0x8002;
    Expected->Edited(M);
    Step(); // INR M outside the code: Single Step sets Halted
    ASSERT_TRUE(M.Halted);
    Step(); // the report, Reset
    Step(); // NOP
    EXPECT_EQ(Past->Log.Position(), 11);
    StepBackToTheStart();
}

// Step Over, Step Out and Run to Cursor go through Record with the run
// loop's observer, like Run.
TEST_F(HistoryTest, TheDebuggersCommandsAreKeptLikeRun) {
    // 8000 CALL 8006 / HLT / NOP / NOP / 8006 INR A / INR A / RET
    Load({{0xCD, 0x06, 0x80}, {0x76}, {0x00}, {0x00}, {0x3C}, {0x3C}, {0xC9}});
    Begin();
    Host.Budget = 2;
    const DebugResult over =
        Past->Record([&](History::Recorder& r) { return Control.StepOverCode(Host, r); });
    ASSERT_EQ(over.Steps, 4);
    ASSERT_EQ(M.PC, 0x8003);
    Expected->Ran(M);
    M.PC = 0x8000; // back to the CALL, by hand
    Expected->Edited(M);
    const std::uint16_t cursor = 0x8007;
    Past->Record([&](History::Recorder& r) { return Control.RunToCursorCode(Host, cursor, r); });
    ASSERT_EQ(M.PC, 0x8007);
    Expected->Ran(M);
    const DebugResult out =
        Past->Record([&](History::Recorder& r) { return Control.StepOutCode(Host, r); });
    ASSERT_EQ(out.End, DebugEnd::Reached);
    Expected->Ran(M);
    EXPECT_EQ(Past->Log.Position(), Expected->Size() - 1);
    StepBackToTheStart();
}

TEST_F(HistoryTest, HaltedIsBackAfterStepBackToTheReportsReset) {
    Load({{0x76}});
    Begin();
    Step(); // HLT
    Step(); // report, Reset
    ASSERT_EQ(Past->StepBackCode(Host), BackResult::SteppedBack);
    EXPECT_TRUE(M.Halted);
    EXPECT_TRUE(Past->Execute(Host, {RunCommand::SingleStep}).Reported);
    EXPECT_EQ(Host.Reports, 2);
}

// Edits while stopped (all since the last command are one position) and
// during a run (all of one poll are one position), loads and Clear included.
TEST_F(HistoryTest, EditsComeBackOffInTheirOrder) {
    // 8000 MVI B,04 / LOOP: LDA 9000 / INR A / STA 9000 / OUT 10 / DCR B /
    // JNZ LOOP / HLT
    Load({{0x06, 0x04},
          {0x3A, 0x00, 0x90},
          {0x3C},
          {0x32, 0x00, 0x90},
          {0xD3, 0x10},
          {0x05},
          {0xC2, 0x02, 0x80},
          {0x76}});
    Begin(Tight());
    Step();
    Step();
    M.C = 0x0C; // the panel
    M.S = true;
    M.Memory[0x9000] = 0x40; // the grid
    M.Ports[0x10] = 0x99;
    Expected->Edited(M);
    Step();
    ASSERT_TRUE(LoadDataFile("9001: 11 22\r\n", M)); // Load Data File
    Expected->Edited(M);
    Host.Budget = 3;
    EditDuringPolls([this](int poll) {
        if (poll == 4) {
            M.D = 0xDD;
            M.Memory[0x9100] = 0xAB;
        }
    });
    Run();
    ASSERT_EQ(Host.Reports, 1);
    ASSERT_EQ(M.D, 0xDD);
    M.Memory.fill(0); // Clear
    Expected->Edited(M);

    // Step Back first takes in the Clear, then undoes it.
    ASSERT_EQ(Past->StepBackCode(Host), BackResult::SteppedBack);
    EXPECT_EQ(M.Memory[0x8000], 0x06);
    EXPECT_EQ(M.Memory[0x9000], 0x04);
    StepBackToTheStart();
    EXPECT_EQ(M.C, 0);
    EXPECT_EQ(M.Memory[0x9000], 0);
    EXPECT_EQ(M.Ports[0x10], 0);
}

// A device's state is the machine's too: Step Back puts back what the OUTs
// did to it, the time it was ticked to, and what was set on it from outside,
// whether it gets there by undoing an edit or by running from a snapshot.
TEST_F(HistoryTest, StepBackRestoresTheDevicesOnThePorts) {
    // 8000 MVI B,06 / LOOP: OUT 40 / IN 40 / OUT 41 / DCR B / JNZ LOOP / HLT
    Load({{0x06, 0x06},
          {0xD3, 0x40},
          {0xDB, 0x40},
          {0xD3, 0x41},
          {0x05},
          {0xC2, 0x02, 0x80},
          {0x76}});
    ASSERT_EQ(M.Devices.Attach(std::make_unique<OutCounter>(0x40), M.TStates), "");
    const auto counter = [this] { return dynamic_cast<OutCounter&>(M.Devices.At(0)).Now(); };
    Begin(Tight());
    // What the device is after each position, from single steps on a copy.
    std::vector<CounterState> want{counter()};
    const auto stepCopy = [&](int steps) {
        auto copy = std::make_unique<MachineState>(M);
        for (int i = 0; i < steps && !copy->Halted; ++i) {
            ExecuteInstruction(*copy);
            want.push_back(dynamic_cast<const OutCounter&>(copy->Devices.At(0)).Now());
        }
    };
    stepCopy(5);
    for (int i = 0; i < 5; ++i)
        Step();
    dynamic_cast<OutCounter&>(M.Devices.At(0)).Now().Switches = 0x10; // set by the user
    Expected->Edited(M);
    want.push_back(counter());
    stepCopy(1000); // to the HLT
    Host.Budget = 3;
    Run(); // to the HLT, the report and its Reset
    ASSERT_EQ(counter().Outs, 6u);
    ASSERT_GT(Past->Log.SnapshotCount(), 1u);

    ASSERT_EQ(Past->StepBackCode(Host), BackResult::SteppedBack); // the Reset
    while (Past->Log.Position() > 0) {
        ASSERT_EQ(Past->StepBackCode(Host), BackResult::SteppedBack);
        ASSERT_EQ(counter(), want.at(static_cast<std::size_t>(Past->Log.Position())))
            << "at position " << Past->Log.Position();
    }
    EXPECT_EQ(counter().Outs, 0u);
    EXPECT_EQ(counter().Ticks, 0);
}

// The kit's LEDs on an 8255 port go back with each Step Back of an OUT, and
// so does the mode word that cleared them.
TEST_F(HistoryTest, StepBackUndoesEachWriteToAn8255) {
    // MVI A,80 / OUT 83 / MVI A,01 / OUT 80 / MVI A,02 / OUT 80 / MVI A,90 / OUT 83 / HLT
    Load({{0x3E, 0x80},
          {0xD3, 0x83},
          {0x3E, 0x01},
          {0xD3, 0x80},
          {0x3E, 0x02},
          {0xD3, 0x80},
          {0x3E, 0x90},
          {0xD3, 0x83},
          {0x76}});
    ASSERT_EQ(M.Devices.Attach(std::make_unique<Ppi8255>(0x80), M.TStates), "");
    const auto ppi = [this]() -> const Ppi8255& {
        return dynamic_cast<const Ppi8255&>(M.Devices.At(0));
    };
    Begin();
    for (int i = 0; i < 8; ++i)
        Step();
    ASSERT_EQ(ppi().Now().Control, 0x90);
    ASSERT_EQ(ppi().Now().LatchA, 0x00);
    // Position after each step back: the port A latch and the mode word.
    const std::vector<std::pair<std::uint8_t, std::uint8_t>> want = {
        {0x02, 0x80}, {0x02, 0x80}, {0x01, 0x80}, {0x01, 0x80},
        {0x00, 0x80}, {0x00, 0x80}, {0x00, 0x9B}};
    for (const auto& [latchA, control] : want) {
        ASSERT_EQ(Past->StepBackCode(Host), BackResult::SteppedBack);
        EXPECT_EQ(ppi().Now().LatchA, latchA) << "at position " << Past->Log.Position();
        EXPECT_EQ(ppi().Now().Control, control) << "at position " << Past->Log.Position();
    }
}

// The program's end leaves the LEDs lit (its Reset is the processor's); the
// Reset command resets the chip as its RESET input does, and Step Back
// undoes that too.
TEST_F(HistoryTest, TheResetCommandResetsTheDevicesAndStepBackUndoesIt) {
    // MVI A,80 / OUT 83 / MVI A,55 / OUT 80 / HLT
    Load({{0x3E, 0x80}, {0xD3, 0x83}, {0x3E, 0x55}, {0xD3, 0x80}, {0x76}});
    ASSERT_EQ(M.Devices.Attach(std::make_unique<Ppi8255>(0x80), M.TStates), "");
    auto& ppi = dynamic_cast<Ppi8255&>(M.Devices.At(0));
    ppi.SetInputs(Ppi8255::Port::B, 0x0F); // the switches
    Begin();
    ASSERT_TRUE(Run().Reported);
    EXPECT_EQ(ppi.Pins(Ppi8255::Port::A), 0x55);
    Reset();
    EXPECT_EQ(ppi.Now().Control, 0x9B);
    EXPECT_EQ(ppi.Now().LatchA, 0x00);
    EXPECT_EQ(ppi.Pins(Ppi8255::Port::B), 0x0F);
    ASSERT_EQ(Past->StepBackCode(Host), BackResult::SteppedBack);
    EXPECT_EQ(ppi.Now().Control, 0x80);
    EXPECT_EQ(ppi.Pins(Ppi8255::Port::A), 0x55);
}

// A timer counting and interrupting: every position Step Back comes to is
// the machine single steps had there, the timer's count and phase included.
TEST_F(HistoryTest, StepBackAcrossATimersCountingAndItsInterrupts) {
    // MVI A,0B / SIM / EI / MVI A,36 / OUT 87 / MVI A,0A / OUT 84 / MVI A,00 /
    // OUT 84 / LOOP: INR B / JMP LOOP; the RST 7.5 handler at 003Ch: INX D /
    // EI / RET.
    Load({{0x3E, 0x0B},
          {0x30},
          {0xFB},
          {0x3E, 0x36},
          {0xD3, 0x87},
          {0x3E, 0x0A},
          {0xD3, 0x84},
          {0x3E, 0x00},
          {0xD3, 0x84},
          {0x04},
          {0xC3, 0x10, 0x80}});
    M.Memory[0x3C] = 0x13;
    M.Memory[0x3D] = 0xFB;
    M.Memory[0x3E] = 0xC9;
    SetFullInstructionSet(M, true);
    auto pit = std::make_unique<Pit8253>(0x84);
    pit->WireOut0(InterruptLine::Rst75);
    ASSERT_EQ(M.Devices.Attach(std::move(pit), M.TStates), "");
    Begin(Tight());
    std::vector<std::unique_ptr<MachineState>> want;
    auto copy = std::make_unique<MachineState>(M);
    for (int i = 0; i <= 400; ++i) {
        want.push_back(std::make_unique<MachineState>(*copy));
        ExecuteInstruction(*copy);
    }
    Run(400);
    ASSERT_EQ(Line(M), Line(*want[400]));
    ASSERT_TRUE(M == *want[400]);
    ASSERT_GT(M.D << 8 | M.E, 20);
    while (Past->Log.Position() > 0) {
        ASSERT_EQ(Past->StepBackCode(Host), BackResult::SteppedBack);
        ASSERT_TRUE(M == *want.at(static_cast<std::size_t>(Past->Log.Position())))
            << "at position " << Past->Log.Position();
    }
}

TEST_F(HistoryTest, RunBackStopsAtEachEarlierBreakpointHitThenAtTheStart) {
    // MVI B,03 / LOOP: INR A / DCR B / JNZ LOOP / HLT; breakpoint on INR A
    Load({{0x06, 0x03}, {0x3C}, {0x05}, {0xC2, 0x02, 0x80}, {0x76}});
    const std::uint16_t breakpoint[] = {0x8002};
    Control.SetBreakpoints(breakpoint);
    Begin();
    while (Run().End == RunEnd::Breakpoint) {
    }
    ASSERT_EQ(Past->Log.Position(), 12); // 11 instructions, the Reset

    for (const std::int64_t hit : {7, 4, 1}) {
        EXPECT_EQ(Past->RunBackCode(Host), BackResult::AtBreakpoint);
        EXPECT_EQ(Past->Log.Position(), hit);
        EXPECT_TRUE(Expected->At(hit, M));
        EXPECT_EQ(Host.Lines.back(), 2);
    }
    EXPECT_EQ(Past->RunBackCode(Host), BackResult::ToStart);
    EXPECT_TRUE(Expected->At(0, M));
    EXPECT_EQ(Past->RunBackCode(Host), BackResult::AtStart);

    // Without breakpoints straight to the start.
    Expected->Rewind(0, M);
    Run();
    Control.SetBreakpoints({});
    EXPECT_EQ(Past->RunBackCode(Host), BackResult::ToStart);
    EXPECT_EQ(Past->Log.Position(), 0);
}

// A breakpoint set after a long run: its hits lie inside the stretches
// between snapshots. Run Back lands on the last of them, executing each
// stretch once; and with no hit at all, it executes the history once.
TEST_P(RandomHistoryTest, RunBackFindsHitsInsideStretches) {
    Randomize(false);
    Begin(Tight());
    Host.Budget = 1 + Pick(300);
    Run(5000 + Pick(5000));
    const std::int64_t end = Past->Log.Position();

    // An address never reached: Run Back goes to the start.
    std::vector<bool> reached(65536);
    for (std::int64_t p = 0; p <= end; ++p)
        reached[Expected->PCAt(p)] = true;
    const auto never = static_cast<std::uint16_t>(std::find(reached.begin(), reached.end(), false) -
                                                  reached.begin());
    Control.SetBreakpoints(std::span(&never, 1));
    const std::int64_t replayed = Past->Log.ReplayedSteps();
    EXPECT_EQ(Past->RunBackCode(Host), BackResult::ToStart);
    EXPECT_LE(Past->Log.ReplayedSteps() - replayed, end);
    EXPECT_TRUE(Expected->At(0, M));

    // Forward again, then back to an address first reached early on.
    Expected->Rewind(0, M);
    Run(5000);
    const std::uint16_t early = Expected->PCAt(Expected->Size() / 10);
    Control.SetBreakpoints(std::span(&early, 1));
    const std::int64_t want = Expected->LastWithPC(Past->Log.Position(), early);
    ASSERT_GE(want, 0);
    EXPECT_EQ(Past->RunBackCode(Host), BackResult::AtBreakpoint);
    EXPECT_EQ(Past->Log.Position(), want);
    EXPECT_TRUE(Expected->At(want, M));
}

TEST_F(HistoryTest, StepBackAtTheStartOfHistoryDoesNothingAndSaysSo) {
    Load({{0x00}, {0x76}});
    auto none = std::make_unique<History>(*Sim, Control);
    EXPECT_EQ(none->StepBackCode(Host), BackResult::AtStart); // no assembly yet
    EXPECT_EQ(none->RunBackCode(Host), BackResult::AtStart);

    Begin();
    Step();
    Begin(); // assembled again: a new history
    const std::size_t shown = Host.Lines.size();
    EXPECT_EQ(Past->StepBackCode(Host), BackResult::AtStart);
    EXPECT_EQ(M.PC, 0x8001);
    EXPECT_EQ(Host.Lines.size(), shown);

    // An edit right after the start is one position.
    M.A = 0x42;
    EXPECT_EQ(Past->StepBackCode(Host), BackResult::SteppedBack);
    EXPECT_EQ(M.A, 0);
}

// A long run with polls every 100 instructions: the snapshots are thinned to
// their budget, the newest stay close together, and the oldest part is kept.
TEST_F(HistoryTest, SnapshotsStayWithinTheirBudgetHoweverLongTheRun) {
    Load({{0x3C}, {0x77}, {0x23}, {0xC3, 0x00, 0x80}}); // INR A / MOV M,A / INX H / JMP 8000h
    const MachineState start = M;
    const auto forward = [this, &start](std::int64_t steps) {
        auto m = std::make_unique<MachineState>(start);
        for (std::int64_t i = 0; i < steps; ++i)
            ExecuteInstruction(*m);
        return Line(*m) + (SameMachine(*m, M) ? "" : " (memory or ports differ)");
    };
    History history(*Sim, Control,
                    {.SnapshotBytes = 20 * sizeof(MachineState), .SnapshotSpacing = 50});
    history.Start();
    Host.Budget = 100;
    history.RunCode(Host, RunRequest{.StepLimit = 400'000});
    const HistoryLog& log = history.Log;
    EXPECT_EQ(log.SnapshotCount(), 20u);
    EXPECT_LE(log.PeakMemoryBytes(), 24 * sizeof(MachineState));

    // The last instruction is undone from the last poll's snapshot, and
    // a thousand back from a snapshot not much further.
    std::int64_t replayed = log.ReplayedSteps();
    ASSERT_EQ(history.Log.StepBack(M, 1), 1);
    EXPECT_LT(log.ReplayedSteps() - replayed, 100);
    EXPECT_EQ(Line(M), forward(399'999));
    replayed = log.ReplayedSteps();
    ASSERT_EQ(history.Log.StepBack(M, 1000), 1000);
    EXPECT_LT(log.ReplayedSteps() - replayed, 1000);
    EXPECT_EQ(Line(M), forward(398'999));

    // Far back, from a thinned stretch; then close by again, from the
    // snapshots that the long replay left on its way.
    ASSERT_EQ(history.Log.StepBack(M, 300'000), 300'000);
    EXPECT_EQ(Line(M), forward(98'999));
    replayed = log.ReplayedSteps();
    ASSERT_EQ(history.Log.StepBack(M, 1), 1);
    EXPECT_LT(log.ReplayedSteps() - replayed, 50);
    EXPECT_EQ(Line(M), forward(98'998));
}

// Edits past their budget: the oldest part of history goes, and what is left
// still comes back exactly.
TEST_F(HistoryTest, EditsPastTheirBudgetForgetTheOldestPart) {
    Load({{0x3C}, {0xC3, 0x00, 0x80}}); // INR A / JMP 8000h
    Begin({.SnapshotBytes = 8 * sizeof(MachineState), .EditBytes = 4096, .SnapshotSpacing = 4});
    for (int i = 0; i < 200; ++i) {
        Step();
        M.Memory[static_cast<std::uint16_t>(0x9000 + i)] = 0xEE; // each edit one position
        Expected->Edited(M);
    }
    Step();
    // The snapshots, the known state, a spare and a working one, and the edits.
    EXPECT_LE(Past->Log.MemoryBytes(), 11 * sizeof(MachineState) + std::size_t{2} * 4096);
    const std::int64_t start = Past->Log.StartPosition();
    EXPECT_GT(start, 0);
    while (Past->Log.Position() > start) {
        ASSERT_EQ(Past->StepBackCode(Host), BackResult::SteppedBack);
        ASSERT_TRUE(Expected->At(Past->Log.Position(), M));
    }
    EXPECT_EQ(Past->StepBackCode(Host), BackResult::AtStart);
}

} // namespace
} // namespace pelmora
