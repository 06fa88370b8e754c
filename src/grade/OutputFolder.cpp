// SPDX-License-Identifier: GPL-3.0-or-later
#include "grade/OutputFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace pelmora::grade {

// Writes files into one folder through an open descriptor. Open accepts a folder that already
// exists and must succeed before Write, which names its files relative to Fd, so the path is not
// looked up again. Write fills and syncs a temporary file, then renames it over the final name,
// and removes it when a step fails.
std::string OutputFolder::Open(const std::string& path) {
    Where = path;
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
        return std::strerror(errno);
    }
    Fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (Fd < 0) {
        return errno == ELOOP || errno == ENOTDIR ? "it is a symbolic link or not a folder"
                                                  : std::strerror(errno);
    }
    return {};
}

OutputFolder::~OutputFolder() {
    if (Fd >= 0) {
        ::close(Fd);
    }
}

std::string OutputFolder::Write(const std::string& name, std::string_view bytes) const {
    std::random_device random;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temporary = "." + name + "." + std::to_string(random() % 1000000000u) + ".tmp";
        fd = ::openat(Fd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0666);
        // Only a name already taken is worth another try; other errors would repeat.
        if (fd < 0 && errno != EEXIST) {
            return std::strerror(errno);
        }
    }
    if (fd < 0) {
        return "no temporary name is free";
    }
    std::string error;
    for (std::size_t done = 0; done < bytes.size() && error.empty();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = std::strerror(errno);
        } else {
            // write may take fewer bytes than asked, so the next round goes on from done.
            done += static_cast<std::size_t>(n);
        }
    }
    if (error.empty() && ::fsync(fd) != 0) {
        error = std::strerror(errno);
    }
    // Closes after a failure too, but keeps the first error as the reason.
    if (::close(fd) != 0 && error.empty()) {
        error = std::strerror(errno);
    }
    if (error.empty() && ::renameat(Fd, temporary.c_str(), Fd, name.c_str()) != 0) {
        error = std::strerror(errno);
    }
    if (!error.empty()) {
        ::unlinkat(Fd, temporary.c_str(), 0);
    }
    return error;
}

} // namespace pelmora::grade
