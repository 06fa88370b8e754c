// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PortLog.h"

#include <cerrno>
#include <cstring>

namespace pelmora::cli {

// Each port access becomes one CSV row in a stdio stream. Accessed uses File as it is, so calls to
// it belong between a successful Open and Close; the destructor closes a stream still open.
PortLog::~PortLog() {
    if (File != nullptr)
        std::fclose(File);
}

std::string PortLog::Open(const std::string& path) {
    File = std::fopen(path.c_str(), "w");
    if (File == nullptr)
        return std::strerror(errno);
    std::fputs("tstates,port,value,device,access\n", File);
    return {};
}

std::string PortLog::Close() {
    if (File == nullptr)
        return {};
    // Asked before fclose, after which the stream may not be touched. It brings out rows whose
    // fprintf failed unnoticed.
    const bool failed = std::ferror(File) != 0;
    const int closed = std::fclose(File);
    const int reason = errno;
    // fclose gives up the stream even when it fails, so File is cleared either way and the
    // destructor cannot close it twice.
    File = nullptr;
    if (closed != 0)
        return std::strerror(reason);
    return failed ? "write error" : "";
}

void PortLog::Accessed(bool isOut, std::uint8_t port, std::uint8_t value, std::int64_t now,
                       const Device* device) {
    // Device names are the chips' own ("8255 PPI"): no comma, no quote.
    std::fprintf(File, "%lld,%02X,%02X,%s,%s\n", static_cast<long long>(now), port, value,
                 device != nullptr ? device->Name().c_str() : "", isOut ? "OUT" : "IN");
}

} // namespace pelmora::cli
