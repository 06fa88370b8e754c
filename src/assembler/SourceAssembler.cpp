// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/SourceAssembler.h"

#include "assembler/InstructionTable.h"
#include "base/Hex.h"
#include "processor/OpcodeDescription.h"

#include <cstdint>

namespace pelmora {

namespace {

// Assembles source text straight into machine memory in two steps. The scan cuts each line into a
// mnemonic and up to two operands, and at the line's end writes the bytes found through the
// instruction table. Jump and call targets are only noted in the label table, and a second step
// fills them in once all definitions are known. A failure at any depth stores its message and line
// in the shared state and unwinds by exception to the entry function. Bytes and line map entries
// written before a failure stay.
constexpr int MaxLabels = 100;
constexpr std::int32_t StartAddress = 0x8000;
// Positions are 16-bit counters: the scan may not move beyond this one.
constexpr int LastPosition = 32767;

// Ends the assembly at once; the message and line are already stored.
struct Failed {};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// A hexadecimal operand with an optional trailing H, at most max.
bool ParseNumber(std::string_view s, std::uint32_t max, std::uint32_t& value) {
    // H is no hexadecimal digit, so a trailing one can only be the suffix. A lone "H" leaves
    // nothing and is refused.
    if (!s.empty() && s.back() == 'H') {
        s.remove_suffix(1);
    }
    if (s.empty()) {
        return false;
    }
    std::uint32_t v = 0;
    for (char c : s) {
        // The text is upper case by now.
        const int d = HexDigitValue(c);
        if (d < 0) {
            return false;
        }
        v = v * 16 + static_cast<std::uint32_t>(d);
        // Checking after each digit also keeps v from overflowing: it is at most FFFFh before the
        // next step. "1FFH" with max FFh goes 1, 1Fh, 1FFh and fails there. Leading zeros do no
        // harm.
        if (v > max) { // digits only ever make it larger
            return false;
        }
    }
    value = v;
    return true;
}

class Assembler {
public:
    Assembler(std::string_view text, MachineState& machine, AssemblerState& state, bool fullSet)
        : Text(text), Machine(machine), State(state), Set(machine.Int.Chip ? OpcodeSet::Chip
                                                          : fullSet ? OpcodeSet::WholeDocumented
                                                                    : OpcodeSet::Classic) {}

    // The address after the last byte written.
    std::int32_t Run() {
        Scan();
        FixUp();
        return Address;
    }

private:
    void Scan() {
        const int length = static_cast<int>(Text.size());
        int pos = 1;
        int scanState = 0;
        int tokenStart = 0;
        for (;;) {
            if (pos > length) {
                return;
            }
            char c = Text[static_cast<std::size_t>(pos - 1)];
            if (c == ';') {
                // A token in progress runs on to the line's end, comment and all.
                const std::size_t lf = Text.find('\n', static_cast<std::size_t>(pos - 1));
                const int next =
                    lf == std::string_view::npos ? length + 1 : static_cast<int>(lf) + 1;
                if (next > LastPosition) {
                    Fail("Bad operand", static_cast<std::int16_t>(Line + 1));
                }
                pos = next;
                if (lf == std::string_view::npos) {
                    return;
                }
                c = '\n';
            }
            if (c == '\n') {
                if (scanState == 1 || scanState == 3 || scanState == 5) {
                    EndToken(scanState, tokenStart, pos);
                }
                scanState = 0;
                ++Line;
                if (!Mnemonic.empty()) {
                    ProcessLine();
                }
                Mnemonic = Operand1 = Operand2 = {};
            } else {
                Step(c, scanState, tokenStart, pos);
            }
            if (pos >= LastPosition) {
                // At an LF its line has just been read; else the line goes on.
                Fail("Bad operand", static_cast<std::int16_t>(c == '\n' ? Line : Line + 1));
            }
            ++pos;
        }
    }

    //  state  meaning           blank          comma           other
    //  0      before mnemonic   stay           start -> 1      start -> 1
    //  1      in mnemonic       end -> 2       stay            stay
    //  2      before operand 1  stay           start -> 3      start -> 3
    //  3      in operand 1      end -> 4       end -> 4        stay
    //  4      before operand 2  stay           stay            start -> 5
    //  5      in operand 2      end -> 0       stay            stay
    void Step(char c, int& scanState, int& tokenStart, int pos) {
        const bool blank = IsBlank(c);
        switch (scanState) {
        case 0:
        case 2:
            if (!blank) {
                tokenStart = pos;
                ++scanState;
            }
            break;
        case 1:
        case 5:
            if (blank) {
                EndToken(scanState, tokenStart, pos);
                scanState = scanState == 1 ? 2 : 0;
            }
            break;
        case 3:
            if (blank || c == ',') {
                EndToken(scanState, tokenStart, pos);
                scanState = 4;
            }
            break;
        case 4:
            if (!blank && c != ',') {
                tokenStart = pos;
                scanState = 5;
            }
            break;
        default:
            break;
        }
    }

    void EndToken(int scanState, int tokenStart, int pos) {
        // pos is the character after the token: a mnemonic at positions 2 to 4 ends with pos 5 and
        // gives substr(1, 3). The token is a view into Text, which must not change during the run.
        const std::string_view token = Text.substr(static_cast<std::size_t>(tokenStart - 1),
                                                   static_cast<std::size_t>(pos - tokenStart));
        (scanState == 1 ? Mnemonic : scanState == 3 ? Operand1 : Operand2) = token;
    }

    void ProcessLine() {
        Blamed = Line;
        if (Mnemonic.back() == ':') {
            AddLabel(Mnemonic.substr(0, Mnemonic.size() - 1), Address, LabelKind::Definition, 0);
            return;
        }
        if (Address > 0xFFFF) {
            FailGeneral();
        }
        State.LineMap[static_cast<std::size_t>(Address)] = Line;
        LastLine = Line;

        const std::string mnemonicKey = MnemonicKey(Mnemonic);
        int p = FindTableRow(mnemonicKey, 1, Set);
        if (p == 0) {
            Fail("Bad opcode - " + std::string(Mnemonic), Line);
        }
        Store(Address, static_cast<std::uint32_t>(TableRowOpcode(p)));
        ++Address;

        // The first row of the mnemonic says what its operands are; a
        // register or pair is then looked up by its own key.
        const Operand first = Describe(static_cast<unsigned>(TableRowOpcode(p))).First;
        switch (KindOf(first)) {
        case OperandKind::None:
            return; // operands written in the source are ignored
        case OperandKind::Byte:
            StoreNumber(Operand1, 0xFF);
            break;
        case OperandKind::Word:
            if (first == Operand::Target16) {
                AddLabel(Operand1, Address, LabelKind::Reference, LineBefore(Address));
                Address += 2; // filled in by the fix-up
                return;
            }
            StoreNumber(Operand1, 0xFFFF);
            break;
        default:
            p = Operand1.empty() ? 0 : FindTableRow(mnemonicKey + std::string(Operand1), 1, Set);
            if (p == 0) {
                Fail("Bad operand - " + std::string(Operand1), LineBefore(Address));
            }
            Store(Address - 1, static_cast<std::uint32_t>(TableRowOpcode(p)));
            break;
        }

        const Operand second = Describe(static_cast<unsigned>(TableRowOpcode(p))).Second;
        switch (KindOf(second)) {
        case OperandKind::None:
            return;
        case OperandKind::Byte:
            StoreNumber(Operand2, 0xFF);
            break;
        case OperandKind::Word:
            StoreNumber(Operand2, 0xFFFF);
            break;
        default:
            // Only MOV has a second register: match both register fields.
            p = Operand2.empty()
                    ? 0
                    : FindTableRow(mnemonicKey + Operand1.front() + "   " + std::string(Operand2),
                                   1, Set);
            if (p == 0) {
                Fail("Bad operand - " + std::string(Operand2), LineBefore(Address));
            }
            Store(Address - 1, static_cast<std::uint32_t>(TableRowOpcode(p)));
            break;
        }
    }

    void AddLabel(std::string_view name, std::int32_t address, LabelKind kind, std::int16_t line) {
        if (State.LabelCount >= MaxLabels) {
            FailGeneral();
        }
        LabelEntry& e = State.LabelTable[static_cast<std::size_t>(State.LabelCount)];
        e.Name.assign(name);
        e.Address = address;
        e.Kind = kind;
        e.Line = line;
        ++State.LabelCount;
    }

    // One byte (max 00-FFh) or a low-byte-first word (max 0000-FFFFh).
    void StoreNumber(std::string_view operand, std::uint32_t max) {
        std::uint32_t v = 0;
        if (!ParseNumber(operand, max, v)) {
            FailGeneral();
        }
        // 1234H is stored as 34h, then 12h. Address moves only after the bytes are in, so a
        // failing Store still finds the instruction's line at Address - 1.
        Store(Address, v & 0xFF);
        if (max > 0xFF) {
            Store(Address + 1, v >> 8);
            Address += 2;
        } else {
            ++Address;
        }
    }

    void Store(std::int32_t address, std::uint32_t value) {
        if (address > 0xFFFF || value > 0xFF) {
            FailGeneral();
        }
        Machine.Memory[static_cast<std::size_t>(address)] = static_cast<std::uint8_t>(value);
    }

    void FixUp() {
        for (int k = 0; k < State.LabelCount; ++k) {
            const LabelEntry& ref = State.LabelTable[static_cast<std::size_t>(k)];
            if (ref.Kind != LabelKind::Reference) {
                continue;
            }
            Blamed = ref.Line;
            const int d = FindLabel(State, ref.Name, LabelKind::Definition);
            if (d == MaxLabels) {
                Fail("Bad label - " + ref.Name, ref.Line);
            }
            const std::int32_t target = State.LabelTable[static_cast<std::size_t>(d)].Address;
            Store(ref.Address, static_cast<std::uint32_t>(target % 256));
            Store(ref.Address + 1, static_cast<std::uint32_t>(target / 256));
        }
    }

    // The line of the instruction before address: LineMap[address - 1]. Only
    // a jump or call at FFFEh can leave the address so far out that this
    // index does not exist; its own line is the one to blame then.
    std::int16_t LineBefore(std::int32_t address) const {
        if (address - 1 > 0xFFFF) {
            return LastLine;
        }
        return State.LineMap[static_cast<std::size_t>(address - 1)];
    }

    // The line being processed: the line map at the address before may hold
    // an operand byte's entry, 0 or a line of an earlier, longer program.
    [[noreturn]] void FailGeneral() { Fail("Bad operand", Blamed); }

    [[noreturn]] void Fail(std::string message, std::int16_t line) {
        State.AsmErrorMessage = std::move(message);
        State.AsmErrorLine = line;
        throw Failed{};
    }

    std::string_view Text;
    MachineState& Machine;
    AssemblerState& State;
    OpcodeSet Set; // the rows searched: the chip's with its model on
    std::int32_t Address = StartAddress;
    std::int16_t Line = 0;
    std::int16_t LastLine = 0;
    std::int16_t Blamed = 0;
    std::string_view Mnemonic, Operand1, Operand2;
};

} // namespace

bool AssembleSource(std::string& text, MachineState& machine, AssemblerState& state, bool fullSet) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    state.LabelCount = 0;
    try {
        state.ProgramEnd = Assembler(text, machine, state, fullSet).Run();
    } catch (const Failed&) {
        return false;
    }
    machine.Halted = false;
    state.Syntax = AssemblySyntax::Classic;
    state.StartAddress = 0x8000;
    return true;
}

int FindLabel(const AssemblerState& state, std::string_view name, LabelKind kind) {
    for (int i = 0; i < state.LabelCount; ++i) {
        const LabelEntry& e = state.LabelTable[static_cast<std::size_t>(i)];
        if (e.Kind == kind && e.Name == name) {
            return i;
        }
    }
    return MaxLabels;
}

} // namespace pelmora
