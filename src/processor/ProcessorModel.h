// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "processor/InterruptState.h"
#include "processor/OpcodeDescription.h"

#include <optional>
#include <string_view>

namespace pelmora {

// The processors the simulator can be, chosen for a whole run:
//   Classic          the classic set of 234 opcodes and its flag rules (the default)
//   WholeDocumented  the classic flag rules with RST, EI, DI, RIM, SIM and interrupts
//   Chip             the 8085 as the chip is: all 256 opcodes and its flags
enum class ProcessorModel : std::uint8_t { Classic, WholeDocumented, Chip };

constexpr ProcessorModel ModelOf(const InterruptState& s) {
    return s.Chip   ? ProcessorModel::Chip
           : s.Full ? ProcessorModel::WholeDocumented
                    : ProcessorModel::Classic;
}

// The instructions the model knows, for the assembler and the editor's aids.
constexpr OpcodeSet OpcodesOf(ProcessorModel model) {
    return model == ProcessorModel::Chip              ? OpcodeSet::Chip
           : model == ProcessorModel::WholeDocumented ? OpcodeSet::WholeDocumented
                                                      : OpcodeSet::Classic;
}

// The names of the runner's --cpu and of the settings: classic, full, intel.
constexpr std::string_view ModelName(ProcessorModel model) {
    switch (model) {
    case ProcessorModel::WholeDocumented:
        return "full";
    case ProcessorModel::Chip:
        return "intel";
    default:
        return "classic";
    }
}

constexpr std::optional<ProcessorModel> ParseModelName(std::string_view name) {
    for (const ProcessorModel model :
         {ProcessorModel::Classic, ProcessorModel::WholeDocumented, ProcessorModel::Chip})
        if (name == ModelName(model))
            return model;
    return std::nullopt;
}

// The model's name as the window's menu and the help write it.
constexpr std::string_view ModelTitle(ProcessorModel model) {
    switch (model) {
    case ProcessorModel::WholeDocumented:
        return "Classic, whole documented set";
    case ProcessorModel::Chip:
        return "Intel 8085 (as the chip)";
    default:
        return "Classic";
    }
}

} // namespace pelmora
