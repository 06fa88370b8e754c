// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

namespace pelmora {

// The announcement throttle's sense of time: the time now, and one call when
// an interval is over. The window's reads a steady clock and arms a timer on
// Qt's event loop; a test steps one of its own, so that what a screen reader
// is told does not hang on how busy the machine is.
class AnnouncementClock {
public:
    virtual ~AnnouncementClock() = default;
    virtual std::int64_t NowMs() const = 0;
    // Calls due once, ms from now; a second Start replaces the first.
    virtual void Start(int ms, std::function<void()> due) = 0;
    virtual void Stop() = 0;
    virtual bool Active() const = 0;
};

} // namespace pelmora
