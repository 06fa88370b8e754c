// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the data file loader: it must neither crash nor
// hang, and it must never write outside the machine's memory.
#include "datafiles/core/DataFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto machine = std::make_unique<pelmora::MachineState>();
    machine->Memory.fill(0);
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    pelmora::LoadDataFile(content, *machine);
    return 0;
}
