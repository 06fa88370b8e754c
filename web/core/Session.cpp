// SPDX-License-Identifier: GPL-3.0-or-later
#include "Session.h"

#include "assembler/AssemblyText.h"
#include "assembler/ExtendedSyntaxHint.h"
#include "assembler/Listing.h"
#include "base/Hex.h"
#include "control/Breakpoints.h"
#include "control/BusCycles.h"
#include "control/CallReturn.h"
#include "control/InterruptInputs.h"
#include "datafiles/core/DataFile.h"
#include "datafiles/core/IntelHex.h"
#include "devices/DeviceKinds.h"
#include "devices/Kdc8279.h"
#include "devices/KitKeypad.h"
#include "devices/Ppi8255.h"
#include "editor/core/SourceText.h"
#include "processor/ProcessorModel.h"

#include <array>
#include <utility>

namespace pelmora::web {

// The session as the run loops' host. Nothing is drawn: the page asks for
// the state after each slice. What the loops say is kept for it: the line
// to highlight, the timing report, the stops that mark changed values.
class Session::Host {
public:
    // The session builds its Host in its own initialiser list, so this constructor only stores the
    // reference and reads nothing through it. The buffer for a deferred stop is allocated once and
    // reused.
    explicit Host(Session& session) : S(session), Pending(std::make_unique<MachineState>()) {}

    // Polls in a slice keep history's snapshots close, as the window's
    // millisecond polls do.
    std::int64_t PollEvents() const { return PollSteps; }
    void DisplayRegs() {}
    void RefreshRAMDisplay() {}
    // The report arrives while a command runs and stays in ReportText until the next command or
    // assembly clears it.
    void ShowTimingReport(const TimingReport& report) { S.ReportText = report.Text("."); }
    void ClearSelection() { S.ShownLine = 0; }
    void EnterPhase(RunPhase) {}
    void GotoLine(int line) { S.ShownLine = line; }
    // Slow Run's one instruction a slice ends here.
    void ProcessEvents() { S.Control.Stop(); }
    // A fast run's slices each end with a stop of the loop; only the last
    // is the command's, so the state is kept until the session knows.
    void MarkStop() {
        // Deferred, each new stop overwrites the one before: a run of three slices hands only the
        // third state to the change marks. Otherwise the stop counts at once, as for Single Step
        // and Slow Run.
        if (DeferStops) {
            *Pending = S.Sim->Machine;
            HasPending = true;
        } else {
            S.Changed->Stop(S.Sim->Machine);
        }
    }
    // EndRun calls this when a fast run is over. The mark is cleared so that the same state cannot
    // be handed over again by a later run that made no stop.
    void TakePendingStop() {
        if (HasPending)
            S.Changed->Stop(*Pending);
        HasPending = false;
    }

    // Continue sets this anew before each slice of a fast run.
    std::int64_t PollSteps = std::int64_t{1} << 16;
    // Begin switches this on for fast runs, and EndRun switches it off again.
    bool DeferStops = false;

private:
    Session& S;
    std::unique_ptr<MachineState> Pending;
    bool HasPending = false;
};

namespace {

// A name that is neither of the two keeps the syntax passed in as current.
AssemblySyntax SyntaxNamed(const std::string& name, AssemblySyntax current) {
    if (name == "classic")
        return AssemblySyntax::Classic;
    if (name == "extended")
        return AssemblySyntax::Extended;
    return current;
}

// Page values are plain ints, so they wrap to the low eight bits: 256 becomes 0 and -1 becomes
// FFh.
std::uint8_t Byte(int value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

// The same for 16 bits: 65536 becomes 0 and -1 becomes FFFFh.
std::uint16_t Word(int value) {
    return static_cast<std::uint16_t>(value & 0xFFFF);
}

} // namespace

// Members are built in the order of their declaration. Sim has to come first, because Control and
// Past are built from the simulator it points to.
Session::Session()
    : Sim(std::make_unique<Simulator>()), Control(*Sim), Past(*Sim, Control),
      Changed(std::make_unique<StopChanges>()), RunHost(std::make_unique<Host>(*this)) {
    Changed->Start(Sim->Machine);
}

// Defined here and not in the header because the unique_ptr to Host needs the complete class to
// delete it, and Host is complete only in this file.
Session::~Session() = default;

// The settings are taken over first, then the text is assembled into the machine. A failure
// returns early with the errors; a success goes on to start the history, the change marks and the
// breakpoints afresh. Syntax and radix stay in Options even when the assembly fails.
AssembleOutcome Session::Assemble(const std::string& source, const std::string& syntax,
                                  const std::string& cpu, int radix) {
    AssembleOutcome out;
    // While a command is in progress nothing is touched: the answer has Ok false and no errors.
    if (Busy())
        return out;
    MachineState& m = Sim->Machine;
    Options.Syntax = SyntaxNamed(syntax, Options.Syntax);
    // Any other radix keeps the present one.
    if (radix == 10 || radix == 16)
        Options.Radix = radix;
    // The model is settled before the assembly, which is given the machine. An unknown name, or
    // the model already set, leaves the processor as it is.
    if (const auto model = ParseModelName(cpu); model && *model != ModelOf(m.Int))
        SetProcessorModel(m, *model);

    LabelSplit split;
    const bool ok = AssembleEditorText(ToCrLfText(source), m, Sim->Assembler, split, Options);
    // The assembly has changed the line map whether it succeeded or not, so Control is told before
    // the two ways part.
    Control.LineMapChanged();
    out.Ok = ok;
    // This copy has to be made before CaptureProgram below, which takes split.Text over.
    out.Text = ToLfText(split.Text);
    ReportText.clear();
    MessageText.clear();
    Explained.reset();
    ShownLine = 0;
    MidProgram = false;
    LastSteps = 0;
    if (!ok) {
        // Memory and the line map hold what the failed assembly got to:
        // nothing may run from there.
        Program.reset();
        // The extended syntax gathers a list of errors, the classic one has a single line and
        // message. After a classic failure the hint is added only when the failing line reads as
        // extended syntax.
        if (Options.Syntax == AssemblySyntax::Extended) {
            for (const AssemblyError& e : Sim->Assembler.Extended.Errors)
                out.Errors.push_back({e.Line, e.Message});
        } else {
            out.Errors.push_back({Sim->Assembler.AsmErrorLine, Sim->Assembler.AsmErrorMessage});
            if (IsExtendedSyntaxLine(split.Text, Sim->Assembler.AsmErrorLine))
                out.Hint = ExtendedSyntaxHintText;
        }
        // The first error's line becomes the highlighted one.
        ShownLine = out.Errors.empty() ? 0 : out.Errors.front().Line;
        return out;
    }
    Program = CaptureProgram(std::move(split.Text), m, Sim->Assembler);
    // A successful assembly also lifts the block that ClearMemory put on the run commands.
    ProgramReady = true;
    for (const AssemblyNote& n : Program->Notes)
        out.Notes.push_back({n.Line, n.Text});
    out.Listing = FormatListing(*Program);
    // Both start from the machine as just assembled, which makes this state the earliest one that
    // going back can reach.
    Past.Start();
    Changed->Start(m);
    Notes = StackNotes{};
    // The lines are the same but their addresses may have moved, so they are worked out again from
    // the new instructions.
    SetBreakpoints(BreakpointLines);
    return out;
}

// The lines are remembered even without a program, and Assemble applies them after its next
// success. Until then Control gets an empty set, so that no address of an earlier program stops a
// run.
void Session::SetBreakpoints(const std::vector<int>& lines) {
    BreakpointLines = lines;
    if (!Program) {
        Control.SetBreakpoints({});
        return;
    }
    Breakpoints marks;
    marks.Assign(lines);
    Control.SetBreakpoints(marks.Addresses(Program->Instructions));
}

// Clears what the last command had to tell. The highlighted line stays until the command itself
// moves or clears it.
void Session::BeginCommand() {
    ReportText.clear();
    MessageText.clear();
    Explained.reset();
    CommandSteps = 0;
}

// False means that there is nothing to continue: the command was refused, or it was done within
// this call. Only the run-type commands reach the end, where Active makes the session busy.
bool Session::Begin(const std::string& command, int line) {
    if (Busy())
        return false;
    MachineState& m = Sim->Machine;
    BeginCommand();
    // Going back works on the history of the last assembly, which a failed
    // one ended.
    if (command == "stepBack" || command == "runBack") {
        if (Program)
            GoBack(command == "stepBack" ? RunCommand::StepBack : RunCommand::RunBack);
        return false;
    }
    // Going back was handled above because it is allowed after a memory Clear; everything below
    // needs the program still in place.
    if (!Ready())
        return false;
    if (command == "reset") {
        Past.Execute(*RunHost, RunOrder{RunCommand::Reset});
        MidProgram = false;
        LastSteps = 0;
        return false;
    }
    if (command == "step") {
        SingleStep();
        return false;
    }
    // A fresh request, so that no temporary stop or stack level of an earlier command stays in
    // force.
    Request = RunRequest{};
    if (command == "run") {
        Command = RunCommand::Run;
    } else if (command == "slowRun") {
        Command = RunCommand::SlowRun;
    } else if (command == "stepOver") {
        // Anything but a call taken is one Single Step, and explained as one.
        const std::optional<std::uint16_t> back = m.Halted ? std::nullopt : TakenCallReturn(m);
        if (!back) {
            SingleStep();
            return false;
        }
        Command = RunCommand::StepOver;
        // The request only points at the address, so it is kept in a member: a local would be gone
        // by the first Continue.
        StopAddress = *back;
        Request.TemporaryStops = {&StopAddress, 1};
        // SP is read here, before the call pushes its return address, and holds for all slices of
        // the command.
        Request.TemporaryStopLevel = m.SP;
    } else if (command == "stepOut") {
        Command = RunCommand::StepOut;
        Request.ReturnAbove = m.SP;
    } else if (command == "runToCursor") {
        // A line without an instruction resolves to the next one that has one. Past the last
        // instruction there is no address, and the command ends with a message.
        const auto address = AddressOfLine(Program->Instructions, line);
        if (!address) {
            MessageText = "No instruction on line " + std::to_string(line) + " or after it";
            return false;
        }
        Command = RunCommand::RunToCursor;
        StopAddress = *address;
        Request.TemporaryStops = {&StopAddress, 1};
    } else {
        return false;
    }
    // Set last, so that each refusal above leaves the session free for the next command.
    Active = Command == RunCommand::SlowRun ? Activity::Slow : Activity::Run;
    RunHost->DeferStops = Active == Activity::Run;
    return true;
}

// Carries on the command that Begin started and adds this slice's instructions to CommandSteps.
// True asks for another call; on false the command has been closed through EndRun, or none was in
// progress.
bool Session::Continue(double steps) {
    MachineState& m = Sim->Machine;
    if (Active == Activity::Slow) {
        // The loop never stops on the instruction it starts on; a slice is a
        // new start, so the breakpoint ahead is looked at here.
        if (CommandSteps > 0 && !m.Halted && (Control.Stops()[m.PC] & StopBreakpoint) != 0) {
            // On the first slice CommandSteps is still 0, so a Slow Run begun on a breakpoint gets
            // past it.
            EndRun({.Steps = CommandSteps, .AtBreakpoint = true});
            return false;
        }
        // NoteStep compares the machine before and after the instruction. The copy includes the
        // whole memory and is therefore kept on the heap.
        const auto before = std::make_unique<MachineState>(m);
        const SlowRunResult r =
            Past.Record([&](History::Recorder& rec) { return Control.SlowRunCode(*RunHost, rec); });
        CommandSteps += r.Steps;
        if (r.Steps > 0)
            NoteStep(*before);
        // The slice's own stop (ProcessEvents) cannot hide the end: the loop
        // looks at Halted first.
        if (!r.Stopped) {
            // Stopped is the normal end of a slice, made by ProcessEvents. Without it the loop
            // ended for a reason of its own, and the command ends too.
            EndRun({.Steps = CommandSteps, .AtBreakpoint = r.AtBreakpoint});
            return false;
        }
        return true;
    }
    if (Active != Activity::Run)
        return false;
    // The count comes as a JavaScript number: fractions are cut off, and anything below 1 becomes
    // 1, so each slice may make progress.
    const auto limit = static_cast<std::int64_t>(steps < 1 ? 1 : steps);
    // The limit goes into a copy; Request stays as Begin made it.
    RunRequest slice = Request;
    slice.StepLimit = limit;
    // About eight polls a slice: a limit of 1000 gives 126. The added 1 keeps the interval above
    // zero for limits under 8.
    RunHost->PollSteps = limit / 8 + 1;
    const RunResult r =
        Past.Record([&](History::Recorder& rec) { return Control.RunCode(*RunHost, slice, rec); });
    CommandSteps += r.Steps;
    if (r.End == RunEnd::StepLimit)
        return true;
    // The loop counted only the last slice, while the outcome has to show the steps of the whole
    // command.
    RunResult whole = r;
    whole.Steps = CommandSteps;
    if (Command == RunCommand::Run) {
        EndRun({.Steps = CommandSteps,
                .AtBreakpoint = r.End == RunEnd::Breakpoint,
                .Reported = r.Reported});
    } else {
        EndRun(OutcomeOf(DebugResultOf(whole, m)));
    }
    return false;
}

// Does nothing when no command is in progress, so a Stop that comes too late changes nothing.
void Session::Stop() {
    if (!Busy())
        return;
    // Between slices: the run ends as a run that Stop ended, where it stands.
    EndRun({.Steps = CommandSteps});
}

// The one way out of a command that ran in slices. The kept stop is handed over while Active still
// tells a fast run from a Slow Run, whose steps were each marked and noted as they happened.
void Session::EndRun(const RunOutcome& outcome) {
    if (Active == Activity::Run) {
        RunHost->TakePendingStop();
        // The notes of words a run wrote without being watched would be wrong.
        Notes = StackNotes{};
    }
    RunHost->DeferStops = false;
    Active = Activity::None;
    LastSteps = outcome.Steps;
    // A run that ended with its report is over; any other end leaves the program in the middle,
    // which Phase shows as stopped.
    MidProgram = !outcome.Reported;
    if (outcome.AtBreakpoint)
        MessageText = BreakpointMessage(Sim->Assembler.LineMap[Sim->Machine.PC], Sim->Machine.PC);
}

// The explanation is made before the step, because it needs the flags and operands that the
// instruction is about to change.
void Session::SingleStep() {
    MachineState& m = Sim->Machine;
    // Halted: the step is the report and Reset, which explain nothing.
    if (!m.Halted)
        Explained = ExplainInstruction(m);
    const auto before = std::make_unique<MachineState>(m);
    const RunOutcome outcome = Past.Execute(*RunHost, RunOrder{RunCommand::SingleStep});
    LastSteps = outcome.Steps;
    MidProgram = !outcome.Reported;
    // A step that executed nothing has no stack change to note.
    if (outcome.Steps > 0)
        NoteStep(*before);
}

// The cycles worked out from the two states give the address of the instruction, and the line map
// turns that into the source line for the note.
void Session::NoteStep(const MachineState& before) {
    const MachineState& m = Sim->Machine;
    const ExecutedCycles cycles = CyclesOfStep(before, m);
    Notes.Record(before, m, cycles, Sim->Assembler.LineMap[cycles.Address]);
}

// Runs within one call, without slices. At the start of the history only a message is set, and
// MidProgram keeps its value.
void Session::GoBack(RunCommand command) {
    const BackResult result = Past.Execute(*RunHost, RunOrder{command}).Back;
    LastSteps = 0;
    // Every position going back reaches lies before any Clear still in
    // force, and there the program ran as assembled.
    ProgramReady = true;
    if (result == BackResult::AtStart) {
        MessageText =
            command == RunCommand::StepBack ? "Nothing to step back to" : "Nothing to run back to";
        return;
    }
    MidProgram = Past.Log.Position() > Past.Log.StartPosition();
    Explained = ExplainLast();
}

// The order of the tests matters: a command in progress comes before a halted processor, and
// Halted before Stopped.
SessionPhase Session::Phase() const {
    if (Active == Activity::Run)
        return SessionPhase::Running;
    if (Active == Activity::Slow)
        return SessionPhase::Slow;
    if (Sim->Machine.Halted)
        return SessionPhase::Halted;
    return MidProgram ? SessionPhase::Stopped : SessionPhase::Idle;
}

bool Session::CanStepBack() const {
    return Past.Log.Started() && Past.Log.Position() > Past.Log.StartPosition();
}

// Works from the state the history held before the last step, so it also serves after going back.
// Empty when the history has not started or has no such step.
std::optional<FlagExplanation> Session::ExplainLast() {
    if (!Past.Log.Started())
        return std::nullopt;
    const auto before = std::make_unique<MachineState>();
    if (!Past.Log.BeforeLastStep(*before))
        return std::nullopt;
    return ExplainInstruction(*before);
}

// Compares the state before the last step with the present one. Between slices it gives nothing.
std::optional<ExecutedCycles> Session::LastCycles() {
    if (!Past.Log.Started() || Busy())
        return std::nullopt;
    const auto before = std::make_unique<MachineState>();
    if (!Past.Log.BeforeLastStep(*before))
        return std::nullopt;
    return CyclesOfStep(*before, Sim->Machine);
}

std::vector<StackWord> Session::Stack(int count) const {
    return Notes.Read(Sim->Machine, count);
}

bool Session::SetRegister(const std::string& name, int value) {
    MachineState& m = Sim->Machine;
    static constexpr std::array<std::pair<const char*, std::uint8_t Registers::*>, 7> Bytes = {{
        {"A", &Registers::A},
        {"B", &Registers::B},
        {"C", &Registers::C},
        {"D", &Registers::D},
        {"E", &Registers::E},
        {"H", &Registers::H},
        {"L", &Registers::L},
    }};
    // Names match exactly, capitals included, and the value wraps to a byte.
    for (const auto& [reg, field] : Bytes) {
        if (name == reg) {
            m.*field = Byte(value);
            return true;
        }
    }
    if (name == "SP") {
        m.SP = Word(value);
    } else if (name == "PC") {
        m.PC = Word(value);
    } else if (name == "F") {
        // The flags are separate fields, so a byte for F is spread over them by SetFlags.
        m.SetFlags(Byte(value));
    } else {
        return false;
    }
    return true;
}

bool Session::SetFlag(const std::string& name, bool on) {
    MachineState& m = Sim->Machine;
    static constexpr std::array<std::pair<const char*, bool Flags::*>, 7> Named = {{
        {"S", &Flags::S},
        {"Z", &Flags::Z},
        {"AC", &Flags::AC},
        {"P", &Flags::P},
        {"CY", &Flags::CY},
        {"K", &Flags::K},
        {"V", &Flags::V},
    }};
    for (const auto& [flag, field] : Named) {
        if (name == flag) {
            // K and V are the chip's own: the other models keep them clear.
            if (field == &Flags::K || field == &Flags::V) {
                if (!m.Int.Chip)
                    return false;
            }
            m.*field = on;
            return true;
        }
    }
    return false;
}

void Session::SetMemory(int address, int value) {
    Sim->Machine.Memory[Word(address)] = Byte(value);
}

// Program is kept, only marked as not ready: going back still works and makes it ready again.
void Session::ClearMemory() {
    Sim->Machine.Memory.fill(0);
    ProgramReady = false;
}

void Session::SetPort(int port, int value) {
    Sim->Machine.Ports[Byte(port)] = Byte(value);
}

// True means that the name is known. Switching off an input that works by edges changes nothing,
// yet still returns true.
bool Session::SetInterrupt(const std::string& name, bool on, int intrRst) {
    MachineState& m = Sim->Machine;
    if (name == "SID") {
        SetSerialInput(m, on);
        return true;
    }
    const std::optional<InterruptInput> input = ParseInterruptInput(name);
    if (!input)
        return false;
    if (*input == InterruptInput::Rst65 || *input == InterruptInput::Rst55) {
        SetInterruptLevel(m, *input, on);
    } else if (on) {
        // A restart number outside 0 to 7 is replaced by 7.
        RaiseInterrupt(m, *input, intrRst >= 0 && intrRst <= 7 ? intrRst : 7);
    }
    return true;
}

// The chips are gathered in chosen and replace the present ones only after the last entry is
// accepted, so any refusal leaves the machine as it was. An empty list removes them all.
std::string Session::SetDevices(const std::vector<std::string>& wanted) {
    MachineState& m = Sim->Machine;
    AttachedDevices chosen;
    for (const std::string& entry : wanted) {
        const std::size_t at = entry.find('@');
        const std::string kind = entry.substr(0, at);
        std::string_view rest =
            at == std::string::npos ? std::string_view{} : std::string_view(entry).substr(at + 1);
        // For "8279@C0,digits=8" the kind is "8279", the base text "C0", and ",digits=8" is left
        // for the options.
        const std::string_view baseText = rest.substr(0, rest.find(','));
        const std::optional<std::uint16_t> base = ParseHexAddress(baseText);
        // The parser accepts 16-bit addresses, but a port has eight bits: 100 is refused here.
        if (!base || *base > 0xFF)
            return entry + ": the base is a port, 00 to FF";
        std::unique_ptr<Device> device = MakeDevice(kind, *base);
        if (!device)
            return entry + ": no chip " + kind + " (there are " + std::string(DeviceKindList) + ")";
        rest.remove_prefix(std::min(rest.size(), baseText.size()));
        // The base and each option end at a comma or at the end of the text, so whatever is left
        // begins with a comma.
        while (!rest.empty()) {
            rest.remove_prefix(1); // the comma
            const std::string_view option = rest.substr(0, rest.find(','));
            if (const std::string why = Configure(*device, option); !why.empty())
                return entry + ": " + why;
            rest.remove_prefix(option.size());
        }
        if (const std::string why = chosen.Attach(std::move(device), m.TStates); !why.empty())
            return entry + ": " + why;
    }
    // Each counts its ticks from the present T-state on.
    m.Devices = std::move(chosen);
    return {};
}

// Only the first 8279 gets the key. False means an unknown key or no such chip.
bool Session::KitKey(const std::string& key, KeyAction action) {
    MachineState& m = Sim->Machine;
    const std::optional<std::uint8_t> code = KeyCode(key);
    if (!code)
        return false;
    for (std::size_t i = 0; i < m.Devices.Count(); ++i) {
        if (auto* kdc = dynamic_cast<Kdc8279*>(&m.Devices.At(i))) {
            if (action == KeyAction::Down)
                kdc->KeyDown(*code);
            else if (action == KeyAction::Up)
                kdc->KeyUp(*code);
            else
                kdc->PressKey(*code);
            return true;
        }
    }
    return false;
}

// The first chip whose ports include this one takes the value, and the plain latch is then left
// alone. With an 8255 at C0h, port C1h is offset 1, its port B; offset 3 is the control register
// and has no pins to set.
void Session::SetSwitches(int port, int value) {
    MachineState& m = Sim->Machine;
    const std::uint8_t p = Byte(port);
    for (std::size_t i = 0; i < m.Devices.Count(); ++i) {
        Device& d = m.Devices.At(i);
        if (!d.Ports().Contains(p))
            continue;
        const unsigned offset = p - d.Ports().First;
        if (auto* ppi = dynamic_cast<Ppi8255*>(&d); ppi != nullptr && offset <= 2)
            ppi->SetInputs(static_cast<Ppi8255::Port>(offset), Byte(value));
        return;
    }
    m.Ports[p] = Byte(value);
}

// With from above to the ranges come from the program, and without a program there are none.
std::string Session::ExportHex(int from, int to) const {
    if (from > to) {
        const std::vector<DataRange> ranges =
            Program ? ProgramRanges(*Program) : std::vector<DataRange>{};
        return FormatIntelHex(Sim->Machine, ranges);
    }
    const DataRange range{Word(from), Word(to)};
    return FormatIntelHex(Sim->Machine, {&range, 1});
}

// A refusal is the returned text; a success returns an empty one and leaves its account in
// MessageText.
std::string Session::ImportHex(const std::string& text, const std::string& name) {
    MessageText.clear();
    HexLoadSummary stored;
    if (const std::string fault = LoadIntelHex(text, Sim->Machine, stored); !fault.empty())
        return "Nothing was loaded from " + name + ".\n" + fault + ".";
    MessageText = stored.Bytes == 0
                      ? "Loaded no bytes from " + name
                      : "Loaded " + std::to_string(stored.Bytes) + " bytes at " +
                            FormatHexLong(stored.Low) + "h-" + FormatHexLong(stored.High) + "h";
    return {};
}

bool Session::LoadData(const std::string& text) {
    return LoadDataFile(text, Sim->Machine);
}

// Unlike in ExportHex, from above to does not select the program here. The text in now is handed
// to the formatter by the caller.
std::string Session::SaveData(int from, int to, const std::string& now) const {
    const DataRange range{Word(from), Word(to)};
    return FormatDataFile(Sim->Machine, {&range, 1}, now);
}

} // namespace pelmora::web
