// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/InterruptInputs.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace pelmora {

// Changes the machine's interrupt state from outside the program: the processor model, the
// interrupt inputs and the serial input. SetProcessorModel sets the Full flag that the input
// functions test, so an input raised before the model is chosen has no effect, and one raised
// earlier under another model is lost. ParseInterruptInput turns a written name into the input to
// raise.
void SetFullInstructionSet(MachineState& m, bool on) {
    SetProcessorModel(m, on ? ProcessorModel::WholeDocumented : ProcessorModel::Classic);
}

void SetProcessorModel(MachineState& m, ProcessorModel model) {
    // The whole state is cleared before the two flags are set; in the other order they would be
    // wiped too. Choosing the same model again therefore also drops pending inputs.
    m.Int = {};
    m.Int.Full = model != ProcessorModel::Classic;
    m.Int.Chip = model == ProcessorModel::Chip;
    if (!m.Int.Chip) {
        m.K = false;
        m.V = false;
    }
}

void RaiseInterrupt(MachineState& m, InterruptInput input, int intrRst) {
    InterruptState& s = m.Int;
    if (!s.Full)
        return;
    switch (input) {
    case InterruptInput::Trap:
        s.Trap = true;
        break;
    case InterruptInput::Rst75:
        s.Latch75 = true; // whatever the mask: it only keeps the latch from being taken
        break;
    case InterruptInput::Rst65:
        s.Level65 = true;
        break;
    case InterruptInput::Rst55:
        s.Level55 = true;
        break;
    case InterruptInput::Intr:
        s.Intr = true;
        // Three bits are kept, so a number outside 0 to 7 wraps: 9 becomes RST 1.
        s.IntrRst = static_cast<std::uint8_t>(intrRst & 7);
        break;
    }
}

void SetInterruptLevel(MachineState& m, InterruptInput input, bool held) {
    if (!m.Int.Full)
        return;
    if (input == InterruptInput::Rst65)
        m.Int.Level65 = held;
    else if (input == InterruptInput::Rst55)
        m.Int.Level55 = held;
}

void SetSerialInput(MachineState& m, bool level) {
    if (m.Int.Full)
        m.Int.SID = level;
}

std::optional<InterruptInput> ParseInterruptInput(std::string_view name) {
    std::string upper(name);
    // The character passes through unsigned char because toupper is undefined for negative values
    // other than EOF.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (upper == "TRAP")
        return InterruptInput::Trap;
    if (upper == "RST7.5")
        return InterruptInput::Rst75;
    if (upper == "RST6.5")
        return InterruptInput::Rst65;
    if (upper == "RST5.5")
        return InterruptInput::Rst55;
    if (upper == "INTR")
        return InterruptInput::Intr;
    return std::nullopt;
}

} // namespace pelmora
