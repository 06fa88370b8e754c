// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>

namespace pelmora {

// What the run commands show of the machine, without a screen reader
// flooded: each refresh reaches assistive technology a few times a second
// at most. The main window is the one screen.
class MachineDisplay {
public:
    // The register panel, the memory grid.
    virtual void DisplayRegs() = 0;
    virtual void RefreshRAMDisplay() = 0;

protected:
    ~MachineDisplay() = default;
};

class RunScreen : public MachineDisplay {
public:
    // Selects the source line (from 1); 0 removes the selection.
    virtual void FollowLine(int line) = 0;
    // The run loop's end of a highlight.
    virtual void ClearSelection() = 0;
    // The status bar: the T-state count while a program runs, or a line
    // between runs (empty: none).
    virtual void ShowRunStatus(std::int64_t tstates) = 0;
    virtual void ClearRunStatus() = 0;
    virtual void ShowStatus(const QString& text) = 0;
    // What the refreshes changed reaches a screen reader now, not at the end
    // of the interval: a run has ended.
    virtual void FlushAnnouncements() = 0;

protected:
    ~RunScreen() = default;
};

} // namespace pelmora
