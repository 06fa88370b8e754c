// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace pelmora::testing {

// A named pipe that cannot hang the test reading it. The test holds its
// writing end, so an open for reading returns at once; a watchdog closes that
// end after a while, so a read waiting for data ends too and the test fails
// on what it expects instead of hanging.
class GuardedFifo {
public:
    explicit GuardedFifo(std::string path, std::chrono::seconds patience = std::chrono::seconds(10))
        : Path(std::move(path)) {
        if (mkfifo(Path.c_str(), 0600) != 0)
            return;
        Writer = open(Path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        Ready = Writer >= 0;
        Watchdog = std::thread([this, patience]() {
            std::unique_lock lock(Mutex);
            Wake.wait_for(lock, patience, [this]() { return Done; });
            CloseWriter();
        });
    }
    ~GuardedFifo() {
        {
            std::lock_guard lock(Mutex);
            Done = true;
        }
        Wake.notify_all();
        if (Watchdog.joinable())
            Watchdog.join();
        unlink(Path.c_str());
    }
    GuardedFifo(const GuardedFifo&) = delete;
    GuardedFifo& operator=(const GuardedFifo&) = delete;

    bool Made() const { return Ready; }
    const std::string& Name() const { return Path; }

private:
    void CloseWriter() {
        if (Writer >= 0)
            close(Writer);
        Writer = -1;
    }

    std::string Path;
    int Writer = -1;
    bool Ready = false;
    std::mutex Mutex;
    std::condition_variable Wake;
    bool Done = false;
    std::thread Watchdog;
};

} // namespace pelmora::testing
