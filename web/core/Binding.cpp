// SPDX-License-Identifier: GPL-3.0-or-later
// The runner for JavaScript: the same arguments and files as pelmora-run,
// its output captured as text. Files live in the module's in-memory file
// system (FS.writeFile before, FS.readFile after, for --hex-out).
#include "cli/Runner.h"

#include <cstdio>
#include <emscripten/bind.h>
#include <string>
#include <vector>

namespace {

struct RunnerOutput {
    int Code = 0;
    std::string Out;
    std::string Err;
};

std::string Drain(std::FILE* file) {
    std::string text;
    std::rewind(file);
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) {
        text.append(buf, n);
    }
    std::fclose(file);
    return text;
}

RunnerOutput RunRunner(const std::vector<std::string>& args) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    RunnerOutput result;
    if (out == nullptr || err == nullptr) {
        result.Code = -1;
        result.Err = "no temporary file for the output\n";
        if (out != nullptr) {
            std::fclose(out);
        }
        if (err != nullptr) {
            std::fclose(err);
        }
        return result;
    }
    result.Code = pelmora::cli::RunnerMain(args, out, err);
    result.Out = Drain(out);
    result.Err = Drain(err);
    return result;
}

} // namespace

EMSCRIPTEN_BINDINGS(pelmora_web) {
    emscripten::register_vector<std::string>("StringList");
    emscripten::value_object<RunnerOutput>("RunnerOutput")
        .field("code", &RunnerOutput::Code)
        .field("out", &RunnerOutput::Out)
        .field("err", &RunnerOutput::Err);
    emscripten::function("runner", &RunRunner);
}
