// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RunSetup.h"

#include "assembler/AssemblyText.h"
#include "cli/ShownText.h"
#include "control/InterruptInputs.h"
#include "datafiles/core/DataFile.h"
#include "datafiles/core/IntelHex.h"
#include "devices/DeviceKinds.h"
#include "devices/Kdc8279.h"
#include "devices/Ppi8255.h"
#include "editor/core/SourceText.h"
#include "files/FileRead.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

namespace pelmora::cli {

namespace {

// Turns the runner's options and the texts of its files into a machine ready for its first
// instruction. PrepareRun leads: it assembles into the simulator, captures the program, then lets
// ApplyInputs and AttachDevices change that same MachineState before the reset and the first
// interrupts. Reading stays apart, as ReadInputFile and ReadLoadFiles are given no machine. A
// failure comes back at once as a fault value, and what was already changed in the machine stays
// changed.
void ApplySetting(MachineState& m, const StateSetting& s) {
    const bool bit = s.Value != 0;
    if (s.IsFlag) {
        (s.Name == "S"    ? m.S
         : s.Name == "Z"  ? m.Z
         : s.Name == "AC" ? m.AC
         : s.Name == "P"  ? m.P
                          : m.CY) = bit;
        // Without this return the flags AC and CY would go on to the table below, match A and C by
        // their first letter and overwrite those registers.
        return;
    }
    static constexpr std::pair<char, std::uint8_t Registers::*> Named[] = {
        {'A', &Registers::A}, {'B', &Registers::B}, {'C', &Registers::C}, {'D', &Registers::D},
        {'E', &Registers::E}, {'H', &Registers::H}, {'L', &Registers::L}};
    for (const auto& [name, reg] : Named)
        if (s.Name[0] == name)
            m.*reg = s.Value;
}

// --device, --switches and the --keys that wait for the program: a
// refusal is the message to show.
std::optional<InputFault> AttachDevices(const RunnerOptions& o, MachineState& m) {
    // Devices left from an earlier setup of the same machine go first, so the machine ends with
    // just those of these options.
    m.Devices.DetachAll();
    for (const DeviceChoice& choice : o.Devices) {
        auto device = MakeDevice(choice.Kind, choice.Base);
        for (const std::string& option : choice.Wiring) {
            // Checked when the options were read.
            (void)Configure(*device, option);
        }
        // Asked after the wiring options are applied and before Attach, since the move there
        // leaves device null.
        if (device->Line() != InterruptLine::None && o.Model == ProcessorModel::Classic) {
            return InputFault{"--device " + TerminalText(choice.Given) +
                              ": an interrupt input needs the whole 8085: --full-8085 or --cpu "
                              "intel"};
        }
        const std::string refusal = m.Devices.Attach(std::move(device), m.TStates);
        if (!refusal.empty()) {
            return InputFault{"--device " + TerminalText(choice.Given) + ": " + refusal};
        }
    }
    // Runs once all devices are attached, so the order of the options on the command line does not
    // matter.
    for (const Handshake& h : o.Handshakes) {
        const Device* claimed = m.Devices.Claiming(h.Port);
        const auto* ppi = dynamic_cast<const Ppi8255*>(claimed);
        // The cast of a null pointer is null, so an unclaimed port and a port of another device
        // fail the same test, and claimed is not null when First is read. With an 8255 at 40h,
        // ports 40h and 41h pass; 42h gives 2 and is refused.
        if (ppi == nullptr || h.Port - claimed->Ports().First > 1) {
            char port[8];
            std::snprintf(port, sizeof port, "%02X", h.Port);
            return InputFault{std::string(h.IsStrobe ? "--strobe " : "--ack ") + port + ": port " +
                              port + "h is no port A or B of an 8255"};
        }
    }
    // --display alone also comes here: it needs the 8279 too, and then queues an empty list.
    if (!o.Keys.empty() || o.Display) {
        Kdc8279* kdc = FirstKdc(m);
        if (kdc == nullptr) {
            return InputFault{std::string(o.Keys.empty() ? "--display" : "--keys") +
                              " needs an 8279: --device 8279@C0"};
        }
        std::vector<std::uint8_t> waiting;
        // Only presses due before the first instruction are queued here; PrepareRun hands the
        // whole key list to the InterruptSchedule.
        for (const KeyPress& k : o.Keys)
            if (k.Before == 0)
                waiting.push_back(k.Code);
        kdc->Queue(std::move(waiting));
    }
    for (const PortPatch& s : o.Switches) {
        const Device* claimed = m.Devices.Claiming(s.Port);
        if (claimed == nullptr) {
            // A port no device claims takes its switches as a plain port value. This runs after
            // ApplyInputs, so --switches replaces a --port value for the same port.
            m.Ports[s.Port] = s.Value;
            continue;
        }
        const unsigned offset = s.Port - claimed->Ports().First;
        // Claiming gives the device read-only; the machine's own list holds it.
        Ppi8255* ppi = nullptr;
        for (std::size_t i = 0; i < m.Devices.Count(); ++i) {
            if (&m.Devices.At(i) == claimed) {
                ppi = dynamic_cast<Ppi8255*>(&m.Devices.At(i));
            }
        }
        // Offsets 0 to 2 can have switches. With an 8255 at 40h, 42h gives 2 and is accepted,
        // while 43h gives 3 and is refused, as is any port of another kind of device.
        if (ppi == nullptr || offset > 2) {
            char port[8];
            std::snprintf(port, sizeof port, "%02X", s.Port);
            return InputFault{"--switches " + std::string(port) + "=...: port " + port +
                              "h belongs to the " + claimed->Name() + " and has no switches"};
        }
        ppi->SetInputs(static_cast<Ppi8255::Port>(offset), s.Value);
    }
    return std::nullopt;
}

} // namespace

// The what text appears only in the general message at the end; a wording from ReadErrorMessage is
// used as it stands.
std::variant<std::string, InputFault> ReadInputFile(const std::string& path, const char* what) {
    FileContents file = ReadWholeFile(path);
    if (file.Error == ReadError::None) {
        return std::move(file.Bytes);
    }
    const std::string name = TerminalText(path);
    const std::string refusal = ReadErrorMessage(name, file);
    if (!refusal.empty()) {
        return InputFault{refusal};
    }
    return InputFault{"cannot read " + std::string(what) + name + ": " + file.Reason};
}

std::variant<std::vector<std::string>, InputFault> ReadLoadFiles(const RunnerOptions& o) {
    std::vector<std::string> loads;
    for (const MemoryLoad& load : o.Loads) {
        const bool hex = load.Kind == MemoryLoad::Format::IntelHex;
        auto data = ReadInputFile(load.Path, hex ? "Intel HEX file " : "data file ");
        if (auto* fault = std::get_if<InputFault>(&data)) {
            // The first file that cannot be read ends the reading, and the texts gathered so far
            // are dropped.
            return *fault;
        }
        // One text for each load, in the same order: ApplyInputs pairs loads[i] with o.Loads[i] by
        // index alone.
        loads.push_back(std::move(std::get<std::string>(data)));
    }
    return loads;
}

// The order decides who wins: --mem bytes go over those of loaded files, and within one kind a
// later entry replaces an earlier one at the same place.
std::optional<InputFault> ApplyInputs(const RunnerOptions& o, const std::vector<std::string>& loads,
                                      MachineState& m) {
    for (std::size_t i = 0; i < loads.size() && i < o.Loads.size(); ++i) {
        const std::string& path = o.Loads[i].Path;
        if (o.Loads[i].Kind == MemoryLoad::Format::IntelHex) {
            if (const std::string fault = LoadIntelHex(loads[i], m); !fault.empty()) {
                return InputFault{"cannot load Intel HEX file " + TerminalText(path) + ": " +
                                  fault};
            }
        } else if (!LoadDataFile(loads[i], m)) {
            return InputFault{"cannot load data file " + TerminalText(path) +
                              ": it is not in the right format (a byte beyond FFFF or a number "
                              "too large)"};
        }
    }
    for (const MemoryPatch& p : o.Memory) {
        std::copy(p.Bytes.begin(), p.Bytes.end(), m.Memory.begin() + p.Address);
    }
    for (const PortPatch& p : o.Ports) {
        m.Ports[p.Port] = p.Value;
    }
    for (const StateSetting& s : o.Settings) {
        ApplySetting(m, s);
    }
    return std::nullopt;
}

std::variant<PreparedRun, AssemblyFault, InputFault>
PrepareRun(const RunnerOptions& o, const RunFiles& files, Simulator& sim) {
    MachineState& m = sim.Machine;
    SetProcessorModel(m, o.Model);

    // Line breaks as File Open reads them, so lines match the window's.
    std::string crlf = ToCrLfText(files.Source);
    LabelSplit split;
    const bool assembled = AssembleEditorText(crlf, m, sim.Assembler, split, o.Assembly);
    // Built before the result is looked at, because the classic syntax's error line counts
    // assembler lines and needs this mapping back to a line of the file.
    SourceLines lines(crlf, split.InsertPositions);
    if (!assembled && o.Assembly.Syntax == AssemblySyntax::Extended) {
        // Every error; nothing is split, so the lines are the file's.
        return AssemblyFault{sim.Assembler.Extended.Errors};
    }
    if (!assembled) {
        return AssemblyFault{
            {{lines.FileLine(sim.Assembler.AsmErrorLine), sim.Assembler.AsmErrorMessage}}};
    }
    AssembledProgram program = CaptureProgram(split.Text, m, sim.Assembler);

    if (auto fault = ApplyInputs(o, files.Loads, m)) {
        return *fault;
    }
    if (auto fault = AttachDevices(o, m)) {
        return *fault;
    }
    // The serial input and the first interrupts are set after this reset, so that it cannot undo
    // them.
    m.ResetForRun(sim.Assembler.StartAddress);
    if (o.Sid) {
        SetSerialInput(m, *o.Sid);
    }
    InterruptSchedule interrupts(o.Interrupts, o.Keys, o.Handshakes);
    interrupts.RaiseDue(m, 0, 0); // those before the first instruction
    return PreparedRun{std::move(crlf), std::move(lines), std::move(program),
                       std::move(interrupts)};
}

} // namespace pelmora::cli
