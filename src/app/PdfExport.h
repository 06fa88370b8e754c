// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace pelmora {

// pelmora --export-pdf SOURCE OUT.pdf [--listing] [--black-and-white]: the
// source (or its listing) as File > Export PDF... writes it, without a
// window. Nothing when the command line does not ask for it; else the exit
// status. Call it before QApplication exists: it makes its own, offscreen.
std::optional<int> ExportPdfFromCommandLine(int argc, char* argv[]);

} // namespace pelmora
