// SPDX-License-Identifier: GPL-3.0-or-later
// The session for JavaScript: commands in, plain objects out, in the shapes
// that web/src/engine/client.js documents. The memory and ports come apart,
// as views into the module's memory that the worker copies at once.
#include "Session.h"
#include "assembler/Directives.h"
#include "assembler/InstructionTable.h"
#include "control/BusCycles.h"
#include "control/FlagExplanation.h"
#include "devices/Kdc8279.h"
#include "devices/Ppi8255.h"
#include "processor/FlagByte.h"
#include "processor/ProcessorModel.h"
#include "timing/core/DiagramInks.h"
#include "timing/core/DiagramPicture.h"
#include "timing/core/DiagramSvg.h"
#include "timing/core/Waveform.h"
#include "timing/core/WaveformText.h"

#include <array>
#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <string>
#include <utility>
#include <vector>

namespace pelmora::web {

namespace {

using emscripten::val;

// These words are the page's contract: a new phase needs its own case, or it is shown as idle.
const char* PhaseName(SessionPhase phase) {
    switch (phase) {
    case SessionPhase::Running:
        return "running";
    case SessionPhase::Slow:
        return "slow";
    case SessionPhase::Stopped:
        return "stopped";
    case SessionPhase::Halted:
        return "halted";
    default:
        return "idle";
    }
}

// Errors and notes share one shape except for the key of their text, which the caller names. The
// order of the vector is kept.
val Messages(const std::vector<AssemblyMessage>& messages, const char* textKey) {
    val list = val::array();
    for (const AssemblyMessage& e : messages) {
        val item = val::object();
        item.set("line", e.Line);
        item.set(textKey, e.Message);
        list.call<void>("push", item);
    }
    return list;
}

val Strings(const std::vector<std::string>& texts) {
    val list = val::array();
    for (const std::string& t : texts)
        list.call<void>("push", t);
    return list;
}

// Snapshot uses this table both for the values and for the list of changed names, so each name is
// the key in one and the entry in the other.
constexpr std::array<std::pair<const char*, std::uint8_t Registers::*>, 7> ByteRegisters = {{
    {"A", &Registers::A},
    {"B", &Registers::B},
    {"C", &Registers::C},
    {"D", &Registers::D},
    {"E", &Registers::E},
    {"H", &Registers::H},
    {"L", &Registers::L},
}};

// K and V are listed for all models; Snapshot leaves them out unless the chip's own model is set.
constexpr std::array<std::pair<const char*, bool Flags::*>, 7> FlagFields = {{
    {"S", &Flags::S},
    {"Z", &Flags::Z},
    {"AC", &Flags::AC},
    {"P", &Flags::P},
    {"CY", &Flags::CY},
    {"K", &Flags::K},
    {"V", &Flags::V},
}};

// The explanation has a part for these five flags only, looked up by the flag's bit in the flag
// byte.
constexpr std::array<std::pair<const char*, std::uint8_t>, 5> FlagBits = {{
    {"S", FlagS},
    {"Z", FlagZ},
    {"AC", FlagAC},
    {"P", FlagP},
    {"CY", FlagCY},
}};

// Null tells the page that there is nothing to explain, for instance after a fast run.
val ExplanationObject(const std::optional<FlagExplanation>& e) {
    if (!e)
        return val::null();
    val out = val::object();
    out.set("line", e->Line());
    out.set("summary", e->Summary);
    out.set("instruction", e->Instruction);
    out.set("changesFlags", e->ChangesFlags);
    val parts = val::object();
    for (const auto& [name, bit] : FlagBits)
        parts.set(name, e->Part(bit));
    out.set("parts", parts);
    return out;
}

// One object for the instruction with a list of its machine cycles, in the order they took place.
// Null when no single instruction led to the present state.
val CyclesObject(const std::optional<ExecutedCycles>& c) {
    if (!c)
        return val::null();
    val out = val::object();
    out.set("address", c->Address);
    out.set("text", c->Text);
    out.set("interrupt", c->Interrupt);
    out.set("conditional", c->Conditional);
    out.set("taken", c->Taken);
    out.set("tStates", c->TStates());
    out.set("line", FormatCycles(*c));
    val list = val::array();
    for (const BusCycle& b : c->Cycles) {
        val cycle = val::object();
        cycle.set("label", std::string(CycleLabel(b.Kind)));
        cycle.set("name", std::string(CycleName(b.Kind)));
        cycle.set("tStates", b.TStates);
        // Null marks a cycle without an address, which a 0 could not do because 0 is a valid
        // address. The data below follow the same rule.
        cycle.set("address", b.HasAddress ? val(b.Address) : val::null());
        cycle.set("data", b.HasData ? val(b.Data) : val::null());
        list.call<void>("push", cycle);
    }
    out.set("cycles", list);
    return out;
}

// Null unless the model has the full interrupt state, so that the page can tell missing inputs
// from inputs that are off.
val InterruptsObject(const InterruptState& i) {
    if (!i.Full)
        return val::null();
    val out = val::object();
    const std::pair<const char*, bool> bits[] = {
        {"IE", i.IE || i.EnablePending},
        {"M75", i.M75},
        {"M65", i.M65},
        {"M55", i.M55},
        {"I75", i.Latch75},
        {"I65", i.Level65},
        {"I55", i.Level55},
        {"TRAP", i.Trap},
        {"INTR", i.Intr},
        {"SID", i.SID},
        {"SOD", i.SOD},
    };
    for (const auto& [name, on] : bits)
        out.set(name, on);
    return out;
}

// The chips on the ports as the kit shows them: an 8255's pins (LEDs on
// its outputs, switches on its inputs), an 8279's digits.
val KitObject(const MachineState& m, const StopChanges& changes) {
    // Null rather than an empty list when no chip is attached.
    if (m.Devices.Count() == 0)
        return val::null();
    val devices = val::array();
    for (std::size_t i = 0; i < m.Devices.Count(); ++i) {
        const Device& d = m.Devices.At(i);
        val device = val::object();
        device.set("name", d.Name());
        device.set("base", d.Ports().First);
        // The change marks know a chip by its position, so this index has to be the one used for
        // the device itself.
        device.set("changed", changes.DeviceChanged(i));
        // The cast to the concrete chip decides which fields the object gets. A chip of another
        // type keeps name, base and changed, with an empty kind.
        if (const auto* ppi = dynamic_cast<const Ppi8255*>(&d)) {
            device.set("kind", std::string("8255"));
            val pins = val::object();
            val outputs = val::object();
            const std::pair<const char*, Ppi8255::Port> ports[] = {
                {"A", Ppi8255::Port::A}, {"B", Ppi8255::Port::B}, {"C", Ppi8255::Port::C}};
            for (const auto& [name, port] : ports) {
                pins.set(name, ppi->Pins(port));
                // The mask goes out beside the pin values so that the page can tell driven pins
                // from inputs.
                outputs.set(name, ppi->OutputMask(port));
            }
            device.set("pins", pins);
            device.set("outputs", outputs);
            device.set("control", ppi->Now().Control);
        } else if (const auto* kdc = dynamic_cast<const Kdc8279*>(&d)) {
            device.set("kind", std::string("8279"));
            val digits = val::array();
            // Only as many digits as the kit is wired for, in the order of their numbers; the text
            // below covers the same ones.
            for (unsigned k = 0; k < kdc->KitDigits(); ++k)
                digits.call<void>("push", kdc->DigitSegments(k));
            device.set("digits", digits);
            device.set("text", kdc->DisplayText(kdc->KitDigits()));
            device.set("status", kdc->Status());
            device.set("keysWaiting", static_cast<double>(kdc->Now().FifoCount));
        } else {
            device.set("kind", std::string());
        }
        devices.call<void>("push", device);
    }
    val kit = val::object();
    kit.set("devices", devices);
    return kit;
}

// Gathers the whole state after a command or slice into one object. The session is not const here
// because LastCycles goes through the history. Of memory and ports only the changed places are
// listed; their contents come through the two views.
val Snapshot(Session& s) {
    const MachineState& m = s.Machine();
    const StopChanges& changes = s.Changes();
    val out = val::object();

    val regs = val::object();
    val changedRegs = val::array();
    for (const auto& [name, field] : ByteRegisters) {
        regs.set(name, m.*field);
        // The table points into Registers, but Changed is asked about fields of MachineState,
        // hence the cast. The same holds for the 16-bit registers and the flags below.
        if (changes.Changed(static_cast<std::uint8_t MachineState::*>(field)))
            changedRegs.call<void>("push", std::string(name));
    }
    regs.set("SP", m.SP);
    regs.set("PC", m.PC);
    for (const auto& [name, field] :
         {std::pair{"SP", &Registers::SP}, std::pair{"PC", &Registers::PC}}) {
        if (changes.Changed(static_cast<std::uint16_t MachineState::*>(field)))
            changedRegs.call<void>("push", std::string(name));
    }
    out.set("registers", regs);

    val flags = val::object();
    val changedFlags = val::array();
    for (const auto& [name, field] : FlagFields) {
        // For the other models the two keys are missing altogether, not false.
        const bool chipOnly = field == &Flags::K || field == &Flags::V;
        if (chipOnly && !m.Int.Chip)
            continue;
        flags.set(name, m.*field);
        if (changes.Changed(static_cast<bool MachineState::*>(field)))
            changedFlags.call<void>("push", std::string(name));
    }
    out.set("flags", flags);
    out.set("flagByte", m.GetFlags());
    // Past 2^53 T-states a double loses units; no run gets there.
    out.set("tStates", static_cast<double>(m.TStates));
    out.set("instructions", static_cast<double>(s.Steps()));

    val changed = val::object();
    changed.set("registers", changedRegs);
    changed.set("flags", changedFlags);
    val memory = val::array();
    // The counter is wider than an address on purpose: a 16-bit one would wrap from FFFFh to 0 and
    // never get past the end of a 64K memory. The port loop below does the same for eight bits.
    for (unsigned a = 0; a < m.Memory.size(); ++a)
        if (changes.MemoryChanged(static_cast<std::uint16_t>(a)))
            memory.call<void>("push", a);
    changed.set("memory", memory);
    val ports = val::array();
    for (unsigned p = 0; p < m.Ports.size(); ++p)
        if (changes.PortChanged(static_cast<std::uint8_t>(p)))
            ports.call<void>("push", p);
    changed.set("ports", ports);
    out.set("changed", changed);

    out.set("phase", std::string(PhaseName(s.Phase())));
    out.set("line", s.Line());
    // This turns false after a memory Clear as well, not only after a failed assembly.
    out.set("assembled", s.Ready());
    out.set("syntax", std::string(s.Syntax() == AssemblySyntax::Extended ? "extended" : "classic"));
    out.set("cpu", std::string(ModelName(ModelOf(m.Int))));
    // No report is null, while a missing message is sent as an empty text.
    out.set("report", s.Report().empty() ? val::null() : val(s.Report()));
    out.set("message", s.Message());
    out.set("explanation", ExplanationObject(s.Explanation()));
    out.set("interrupts", InterruptsObject(m.Int));
    val stack = val::array();
    // At most the 16 words asked for here are sent, each with the note that the session's stack
    // notes hold for it.
    for (const StackWord& w : s.Stack(16)) {
        val word = val::object();
        word.set("address", w.Address);
        word.set("value", w.Value);
        word.set("note", w.Note);
        stack.call<void>("push", word);
    }
    out.set("stack", stack);
    // Between the slices of a run there are no cycles, so the diagram below, the costly part of a
    // snapshot, is not drawn then.
    const std::optional<ExecutedCycles> cycles = s.LastCycles();
    out.set("cycles", CyclesObject(cycles));
    val timing = val::null();
    if (cycles) {
        // The window's Timing Diagram: its picture in the light and the dark inks.
        const Waveform wave = WaveformOf(*cycles);
        // The layout does not depend on the colours: it is made once and drawn twice.
        const DiagramPicture picture = LayOutDiagram(wave);
        const std::string title = "Timing diagram of " + wave.Text;
        const std::string description = DescribeWaveform(wave);
        timing = val::object();
        timing.set("heading", WaveformHeading(wave));
        timing.set("description", description);
        timing.set("light", DiagramSvg(picture, LightInks(), title, description));
        timing.set("dark", DiagramSvg(picture, DarkInks(), title, description));
    }
    out.set("timing", timing);
    // The light drawing again under a key of its own, null together with timing.
    out.set("timingSvg", timing.isNull() ? val::null() : timing["light"]);
    out.set("kit", KitObject(m, changes));
    out.set("canStepBack", s.CanStepBack());
    return out;
}

// Views into the module's memory, valid until the next call that may grow
// it: taken apart from the snapshot, which allocates.
val MemoryView(Session& s) {
    // The view copies nothing. It shows the machine's own bytes, so a later command changes what
    // it reads.
    const MachineState& m = s.Machine();
    return val(emscripten::typed_memory_view(m.Memory.size(), m.Memory.data()));
}

val PortsView(Session& s) {
    const MachineState& m = s.Machine();
    return val(emscripten::typed_memory_view(m.Ports.size(), m.Ports.data()));
}

// Turns the outcome into a plain object. The listing is cut into rows here, so that the page gets
// an array and not one long text.
val Assemble(Session& s, const std::string& source, const std::string& syntax,
             const std::string& cpu, int radix) {
    const AssembleOutcome a = s.Assemble(source, syntax, cpu, radix);
    val out = val::object();
    out.set("ok", a.Ok);
    out.set("errors", Messages(a.Errors, "message"));
    // The first entry of the errors list itself, for a caller that shows just one.
    out.set("error", a.Errors.empty() ? val::null() : out["errors"][0]);
    out.set("notes", Messages(a.Notes, "text"));
    out.set("text", a.Text);
    // Rows without their CR LF.
    std::vector<std::string> rows;
    // A view into the listing inside a, which lives until the function returns; each row is copied
    // out of it.
    std::string_view rest = a.Listing;
    while (!rest.empty()) {
        const std::size_t end = rest.find("\r\n");
        rows.emplace_back(rest.substr(0, end));
        // With "ab", CR LF, "cd", CR LF the rows are "ab" and "cd", with no empty row after the
        // last break. A last row without a break is taken whole, and the test for npos keeps the 2
        // from being added to it.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
    }
    out.set("listing", Strings(rows));
    out.set("hint", a.Hint);
    return out;
}

// Bound in place of the member so that JavaScript can pass an ordinary array, which is converted
// to a vector here.
void SetBreakpoints(Session& s, const val& lines) {
    s.SetBreakpoints(emscripten::vecFromJSArray<int>(lines));
}

// The words the editor colours for a syntax and processor model: the
// mnemonics of the model's opcode set, and the extended syntax's directives.
val Vocabulary(Session&, const std::string& syntax, const std::string& cpu) {
    // An unknown model name means Classic here, whereas Assemble would keep the present model.
    const ProcessorModel model = ParseModelName(cpu).value_or(ProcessorModel::Classic);
    const OpcodeSet set = model == ProcessorModel::Chip              ? OpcodeSet::Chip
                          : model == ProcessorModel::WholeDocumented ? OpcodeSet::WholeDocumented
                                                                     : OpcodeSet::Classic;
    const detail::MnemonicList list = detail::ListMnemonics(set);
    val mnemonics = val::array();
    for (std::size_t i = 0; i < list.Count; ++i)
        mnemonics.call<void>("push", std::string(list.Entries[i].Name));
    val directives = val::array();
    // For any syntax but the extended one the list of directives stays empty.
    if (syntax == "extended") {
        for (const Directive& d : DirectiveTable())
            directives.call<void>("push", std::string(d.Name));
    }
    val out = val::object();
    out.set("mnemonics", mnemonics);
    out.set("directives", directives);
    return out;
}

// Converts the array as SetBreakpoints does and passes on the refusal, or the empty text of a
// success.
std::string SetDevices(Session& s, const val& wanted) {
    return s.SetDevices(emscripten::vecFromJSArray<std::string>(wanted));
}

// Any word other than "down" and "up" counts as a click, so a misspelt action presses and releases
// the key.
bool KitKey(Session& s, const std::string& key, const std::string& action) {
    const Session::KeyAction a = action == "down" ? Session::KeyAction::Down
                                 : action == "up" ? Session::KeyAction::Up
                                                  : Session::KeyAction::Click;
    return s.KitKey(key, a);
}

// Works the explanation out from the history at the time of the call. The one in the snapshot is
// what the last command left, and a fast run leaves none.
val ExplainLast(Session& s) {
    return ExplanationObject(s.ExplainLast());
}

} // namespace

// The free functions above take the session as their first parameter, which lets them be bound as
// methods beside the real members. An object made by this constructor lives in the module's
// memory, so JavaScript has to call delete() on it when done.
EMSCRIPTEN_BINDINGS(pelmora_session) {
    emscripten::class_<Session>("Session")
        .constructor<>()
        .function("assemble", &Assemble)
        .function("begin", &Session::Begin)
        .function("continue", &Session::Continue)
        .function("stop", &Session::Stop)
        .function("busy", &Session::Busy)
        .function("setBreakpoints", &SetBreakpoints)
        .function("setRegister", &Session::SetRegister)
        .function("setFlag", &Session::SetFlag)
        .function("setMemory", &Session::SetMemory)
        .function("setPort", &Session::SetPort)
        .function("clearMemory", &Session::ClearMemory)
        .function("setDevices", &SetDevices)
        .function("kitKey", &KitKey)
        .function("setSwitches", &Session::SetSwitches)
        .function("vocabulary", &Vocabulary)
        .function("setInterrupt", &Session::SetInterrupt)
        .function("exportHex", &Session::ExportHex)
        .function("importHex", &Session::ImportHex)
        .function("loadData", &Session::LoadData)
        .function("saveData", &Session::SaveData)
        .function("explain", &ExplainLast)
        .function("snapshot", &Snapshot)
        .function("memoryView", &MemoryView)
        .function("portsView", &PortsView);
}

} // namespace pelmora::web
