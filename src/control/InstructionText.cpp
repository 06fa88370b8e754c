// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/InstructionText.h"

#include "processor/OpcodeDescription.h"

#include <cstdio>

namespace pelmora {

namespace {

// Builds the written form of one instruction from its opcode description and the two bytes that
// follow it. InstructionText decides whether the opcode is named at all, then appends up to two
// operands, and OperandText turns each into text by its kind. Nothing is kept between calls.
std::string OperandText(unsigned op, Operand operand, std::uint8_t low, std::uint8_t high) {
    char text[8];
    switch (KindOf(operand)) {
    case OperandKind::None:
        return {};
    case OperandKind::Byte:
        std::snprintf(text, sizeof text, "%02X", low);
        return text;
    case OperandKind::Word:
        std::snprintf(text, sizeof text, "%04X", high << 8 | low);
        return text;
    case OperandKind::Restart:
        // Bits 3 to 5 of the opcode hold the restart number: CF shifted right by three is 19 hex,
        // and its low three bits give "1".
        return std::string(1, static_cast<char>('0' + (op >> 3 & 7)));
    case OperandKind::Pair:
        if (operand == Operand::SP || operand == Operand::PSW)
            return std::string(OperandName(operand));
        return std::string(
            OperandName(operand).substr(0, 1)); // LXI H, PUSH B: as the source has it
    case OperandKind::Register:
        break;
    }
    return std::string(OperandName(operand));
}

} // namespace

std::string InstructionText(std::uint8_t opcode, std::uint8_t low, std::uint8_t high, bool full,
                            bool chip) {
    const OpcodeDescription& d = Describe(opcode);
    // chip is tested first, so it decides the set even when full is false.
    if (!d.In(chip ? OpcodeSet::Chip : full ? OpcodeSet::WholeDocumented : OpcodeSet::Classic))
        return {};
    std::string text(d.Mnemonic);
    if (d.First != Operand::None) {
        text += ' ';
        text += OperandText(opcode, d.First, low, high);
    }
    if (d.Second != Operand::None) {
        text += ',';
        text += OperandText(opcode, d.Second, low, high);
    }
    return text;
}

} // namespace pelmora
