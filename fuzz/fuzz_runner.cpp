// SPDX-License-Identifier: GPL-3.0-or-later
// The whole runner as a user runs it, on any source, data file and Intel HEX
// file, with a mix of options that the input's first bytes choose: reading,
// assembling, loading, running, tracing, stepping back, listing, dumping and
// writing must neither crash nor hang, and the exit status must be one the
// runner knows.
#include "cli/Runner.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

using namespace pelmora::cli;

namespace {

// A folder of this process for the files the runner reads and writes,
// removed when the fuzzer ends.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = "/tmp/pelmora-fuzz-runner-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        Path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string Path;
};

const std::string& Folder() {
    static const ScratchFolder folder;
    return folder.Path;
}

std::string Put(const char* name, std::string_view bytes) {
    const std::string path = Folder() + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
}

std::string Hex(unsigned value, int digits) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = Digits[value & 0xF];
    return text;
}

// The input's next byte, 0 past its end.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : Data(data), Size(size) {}
    unsigned Next() { return At < Size ? Data[At++] : 0u; }
    unsigned Word() { return Next() << 8 | Next(); }
    std::string_view Rest() const { return {reinterpret_cast<const char*>(Data) + At, Size - At}; }

private:
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t At = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 40000)
        return 0;
    Bytes in(data, size);
    const unsigned first = in.Next(), second = in.Next(), third = in.Next();
    const unsigned address = in.Word(), other = in.Word();
    const unsigned steps = in.Next();

    // The rest: the source, then after a NUL the data file, then after
    // another the Intel HEX file.
    std::string_view rest = in.Rest();
    std::array<std::string_view, 3> parts{};
    for (std::string_view& part : parts) {
        const auto nul = rest.find('\0');
        part = rest.substr(0, nul);
        rest.remove_prefix(nul == std::string_view::npos ? rest.size() : nul + 1);
    }
    const std::string source = Put("prog.asm", parts[0]);

    // Short runs: a loop of the program must not hold the fuzzer up.
    std::vector<std::string> args{"--max-steps", std::to_string(steps * 8)};
    const auto flag = [&](unsigned bits, unsigned bit, const char* option) {
        if ((bits & bit) != 0)
            args.emplace_back(option);
    };
    flag(first, 0x01, "--listing");
    flag(first, 0x02, "--trace");
    flag(first, 0x04, "--json");
    flag(first, 0x08, "--explain");
    flag(first, 0x10, "--no-run");
    flag(first, 0x20, "--full-8085");
    if ((first & 0x40) != 0)
        args.insert(args.end(), {"--load", Put("mem.dat", parts[1])});
    if ((first & 0x80) != 0)
        args.insert(args.end(), {"--load-hex", Put("mem.hex", parts[2])});
    if ((second & 0x01) != 0)
        args.insert(args.end(), {"--hex-out", Folder() + "/out.hex"});
    if ((second & 0x02) != 0)
        args.insert(args.end(), {"--hex-out",
                                 Folder() + "/range.hex=" + Hex(address, 4) + "-" + Hex(other, 4)});
    if ((second & 0x04) != 0)
        args.insert(args.end(), {"--dump", Hex(address, 4) + "-" + Hex(other, 4)});
    if ((second & 0x08) != 0)
        args.insert(args.end(), {"--back", std::to_string(third)});
    if ((second & 0x10) != 0)
        args.insert(args.end(), {"--break", Hex(address, 4)});
    if ((second & 0x20) != 0)
        args.insert(args.end(), {"--break-line", std::to_string(third % 40)});
    if ((second & 0x40) != 0) {
        static constexpr const char* Inputs[] = {"TRAP",   "RST7.5",    "RST6.5",
                                                 "RST5.5", "INTR=RST3", "INTR=RST7"};
        args.insert(args.end(), {"--interrupt", std::string(Inputs[third % 6]) + "@" +
                                                    std::to_string(1 + other % 64)});
        args.insert(args.end(), {"--sid", (third & 1) != 0 ? "1" : "0"});
    }
    if ((second & 0x80) != 0) {
        args.insert(args.end(), {"--mem", Hex(address, 4) + "=" + Hex(third, 2)});
        args.insert(args.end(), {"--port", Hex(third, 2) + "=" + Hex(other & 0xFF, 2)});
        static constexpr const char* Names[] = {"A", "B", "H", "L", "CY", "Z", "S", "AC"};
        const std::string name = Names[other % 8];
        args.insert(args.end(), {"--set", name + "=" + (other % 8 < 4 ? Hex(third, 2) : "1")});
    }
    args.push_back(source);

    static std::FILE* const Sink = std::fopen("/dev/null", "w");
    if (Sink == nullptr)
        std::abort();
    const int status = RunnerMain(args, Sink, Sink);
    if (status < ExitEnded || status > ExitBreakpoint)
        std::abort();
    return 0;
}
