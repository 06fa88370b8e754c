// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// --port-log FILE: every IN and OUT of the run as a line of CSV, written as
// the run goes (a kit program often loops until the step limit).

#include "devices/AttachedDevices.h"

#include <cstdio>
#include <string>

namespace pelmora::cli {

class PortLog : public PortWatch {
public:
    PortLog() = default;
    PortLog(const PortLog&) = delete;
    PortLog& operator=(const PortLog&) = delete;
    ~PortLog() override;

    // Opens path and writes the heading; the reason it could not, else empty.
    std::string Open(const std::string& path);
    // Closes the file; the reason a line could not be written, else empty.
    std::string Close();

    void Accessed(bool isOut, std::uint8_t port, std::uint8_t value, std::int64_t now,
                  const Device* device) override;

private:
    std::FILE* File = nullptr;
};

} // namespace pelmora::cli
