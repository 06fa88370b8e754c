// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the Intel HEX reader: it must neither crash nor
// hang, a refused text must leave memory untouched, and what it accepts must
// write back to a text that loads to the same memory.
#include "datafiles/core/IntelHex.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto machine = std::make_unique<pelmora::MachineState>();
    static const auto again = std::make_unique<pelmora::MachineState>();
    machine->Memory.fill(0);
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    if (!pelmora::LoadIntelHex(content, *machine).empty()) {
        for (const std::uint8_t byte : machine->Memory) {
            if (byte != 0) {
                std::abort();
            }
        }
        return 0;
    }
    constexpr pelmora::DataRange whole[] = {{0x0000, 0xFFFF}};
    again->Memory.fill(1);
    if (!pelmora::LoadIntelHex(pelmora::FormatIntelHex(*machine, whole), *again).empty() ||
        again->Memory != machine->Memory) {
        std::abort();
    }
    return 0;
}
