// SPDX-License-Identifier: GPL-3.0-or-later
// Any command line (the input split into arguments at NUL bytes) to the
// runner's argument parser: it must neither crash nor hang, and what it
// accepts must hold together.
#include "cli/RunnerOptions.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using namespace pelmora::cli;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    while (!input.empty() && args.size() < 64) {
        const auto nul = input.find('\0');
        args.emplace_back(input.substr(0, nul));
        input.remove_prefix(nul == std::string_view::npos ? input.size() : nul + 1);
    }
    const auto parsed = ParseArguments(args);
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        if (usage->Message.empty())
            std::abort();
        return 0;
    }
    const RunnerOptions& o = std::get<RunnerOptions>(parsed);
    if (o.Help || o.Version)
        return 0;
    if (o.Source.empty() && std::find(args.begin(), args.end(), "") == args.end())
        std::abort();
    if (o.Json && (o.Listing || o.NoRun))
        std::abort();
    if (!o.Full8085 && (!o.Interrupts.empty() || o.Sid))
        std::abort();
    if (o.MaxSteps < 0 || o.Back < 0)
        std::abort();
    for (const HexOutput& output : o.HexOutputs) {
        if (output.Path.empty())
            std::abort();
        for (const auto& range : output.Ranges) {
            if (range.End < range.Start)
                std::abort(); // refused: it would write only the end record
        }
    }
    for (const MemoryPatch& patch : o.Memory) {
        if (patch.Bytes.empty() || patch.Address + patch.Bytes.size() > 0x10000)
            std::abort();
    }
    for (const MemoryLoad& load : o.Loads) {
        if (load.Path.empty())
            std::abort();
    }
    return 0;
}
