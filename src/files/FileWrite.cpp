#include "files/FileWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelmora {

std::string WriteFileAtomically(const std::string& target, std::string_view bytes) {
    // An existing file is replaced where it really lies, so a link to it stays
    // a link; a device or a FIFO is not replaced at all.
    std::string path = target;
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            return "not a regular file";
        }
        if (char* real = ::realpath(target.c_str(), nullptr)) {
            path = real;
            std::free(real);
        }
    }
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return std::strerror(errno);
    }
    std::string error;
    std::size_t written = 0;
    while (written < bytes.size() && error.empty()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n >= 0) {
            written += static_cast<std::size_t>(n);
        } else if (errno != EINTR) {
            error = std::strerror(errno);
        }
    }
    // mkstemp makes the file private; a written file gets the usual mode.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (error.empty() && ::fchmod(fd, 0666 & ~mask) != 0) {
        error = std::strerror(errno);
    }
    if (error.empty() && ::fsync(fd) != 0) {
        error = std::strerror(errno);
    }
    if (::close(fd) != 0 && error.empty()) {
        error = std::strerror(errno);
    }
    if (error.empty() && std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
    }
    if (!error.empty()) {
        ::unlink(temporary.c_str());
    }
    return error;
}

} // namespace pelmora
