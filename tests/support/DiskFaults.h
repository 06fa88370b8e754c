// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Two ways to make a write fail at the moment its bytes reach the disk.

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace pelmora::testing {

// While one lives, no write of this process goes past `bytes` in any file:
// the write fails with EFBIG ("File too large"), as a full disk fails with
// ENOSPC. Works without root, and hits a buffered writer on its flush.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &Old);
        rlimit limit = Old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        // Without this the first refused write ends the process.
        OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &Old);
        std::signal(SIGXFSZ, OldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit Old{};
    void (*OldHandler)(int) = nullptr;
};

// A 64 KiB tmpfs mounted on a fresh temporary folder, which Fill() fills to
// the last byte. Mounting needs root; SkipReason() says why it did not.
class FullDisk {
public:
    FullDisk() {
        char pattern[] = "/tmp/pelmora-full-disk-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            Reason = "no temporary folder";
            return;
        }
        Folder = pattern;
        if (geteuid() != 0) {
            Reason = "mounting a small tmpfs needs root";
            return;
        }
        if (mount("tmpfs", Folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0) {
            Reason = std::string("mounting a small tmpfs was refused: ") + std::strerror(errno);
            return;
        }
        IsMounted = true;
    }
    ~FullDisk() {
        if (IsMounted)
            umount2(Folder.c_str(), MNT_DETACH);
        if (!Folder.empty())
            rmdir(Folder.c_str());
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool Mounted() const { return IsMounted; }
    const std::string& SkipReason() const { return Reason; }
    const std::string& Path() const { return Folder; }

    // Writes a filler file until the disk refuses even one byte more.
    // Returns whether the disk ended full.
    bool Fill() const {
        const std::string filler = Folder + "/filler";
        const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        static const char Block[4096] = {};
        for (std::size_t size = sizeof Block; size > 0; size /= 2) {
            while (write(fd, Block, size) == static_cast<ssize_t>(size)) {
            }
        }
        const bool full = errno == ENOSPC;
        close(fd);
        return full;
    }

private:
    std::string Folder;
    std::string Reason;
    bool IsMounted = false;
};

} // namespace pelmora::testing
