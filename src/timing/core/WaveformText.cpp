// SPDX-License-Identifier: GPL-3.0-or-later
#include "timing/core/WaveformText.h"

#include <cstdio>

namespace pelmora {

namespace {

// Puts a waveform into words. The description opens with the heading and adds one sentence for
// each machine cycle, giving its T-states and, where the cycle has them, its address or port and
// its byte.
std::string Hex(unsigned value, int digits) {
    char buf[8];
    // The digit count is a minimum, padded with zeros: 5 in two digits becomes 05h.
    std::snprintf(buf, sizeof buf, "%0*Xh", digits, value);
    return buf;
}

// What the cycle's byte is to the instruction.
const char* DataWord(const WaveCycle& c) {
    switch (c.Cycle.Kind) {
    case BusCycleKind::OpcodeFetch:
        return "opcode";
    case BusCycleKind::InterruptAcknowledge:
        return "instruction";
    case BusCycleKind::MemoryRead:
    case BusCycleKind::IoRead:
        return "data read";
    default:
        return "data written";
    }
}

} // namespace

std::string WaveformHeading(const Waveform& wave) {
    std::string text = Hex(wave.Address, 4) + "  " + wave.Text + "  " +
                       std::to_string(wave.TStates()) + " T-states";
    if (wave.Conditional)
        text += wave.Taken ? ", condition met" : ", condition not met";
    return text;
}

std::string DescribeWaveform(const Waveform& wave) {
    std::string text = "Timing diagram of " + WaveformHeading(wave) + ".";
    for (std::size_t i = 0; i < wave.Cycles.size(); ++i) {
        const WaveCycle& c = wave.Cycles[i];
        // FirstT counts from zero but the text counts from one, straight through the instruction.
        // A cycle with FirstT 4 and three T-states runs from T5 to T7.
        const int first = c.FirstT + 1;
        const int last = c.FirstT + c.Cycle.TStates;
        text += " M" + std::to_string(i + 1) + " " + c.Name + ", ";
        text += first == last ? "T" + std::to_string(first)
                              : "T" + std::to_string(first) + " to T" + std::to_string(last);
        const bool io =
            c.Cycle.Kind == BusCycleKind::IoRead || c.Cycle.Kind == BusCycleKind::IoWrite;
        // A port number is one byte, so only the low half of an I/O cycle's address is given.
        if (c.Cycle.HasAddress)
            text += io ? ", port " + Hex(c.Cycle.Address & 0xFF, 2)
                       : ", address " + Hex(c.Cycle.Address, 4);
        if (c.Cycle.HasData)
            text += std::string(", ") + DataWord(c) + " " + Hex(c.Cycle.Data, 2);
        text += ".";
    }
    return text;
}

} // namespace pelmora
