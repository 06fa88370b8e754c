// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "control/ExecutionControl.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pelmora {

// A host that records what the loops ask of the window.
struct FakeHost {
    // Keeps a reference to the caller's Simulator, so that object must outlive the host.
    explicit FakeHost(Simulator& s) : Sim(s) {}

    Simulator& Sim;
    std::vector<std::string> Log;
    std::vector<TimingReport> Reports;
    std::vector<int> Lines;
    // PC when the latest report arrived, which lets a test see that the report comes before the
    // Reset.
    std::uint16_t PcAtReport = 0;
    // Returned by PollEvents as the instructions to run before the next poll; 1000 gives 10 polls
    // in 10000 steps.
    std::int64_t Budget = 1;
    int Polls = 0;
    int Processed = 0;
    std::function<void()> OnPoll;
    std::function<void()> OnProcess;

    std::int64_t PollEvents() {
        ++Polls;
        // Counted before the callback, so a test for Polls == 5 acts during the fifth poll.
        if (OnPoll) {
            OnPoll();
        }
        return Budget;
    }
    void ProcessEvents() {
        ++Processed;
        if (OnProcess) {
            OnProcess();
        }
    }
    void DisplayRegs() { Log.push_back("regs"); }
    void RefreshRAMDisplay() { Log.push_back("ram"); }
    void ShowTimingReport(const TimingReport& r) {
        PcAtReport = Sim.Machine.PC;
        Reports.push_back(r);
        Log.push_back("report");
    }
    void ClearSelection() { Log.push_back("unselect"); }
    void EnterPhase(RunPhase phase) {
        Log.push_back(phase == RunPhase::Idle ? "ready" : "running");
    }
    // Kept out of Log, so Log comparisons say nothing about highlights.
    void GotoLine(int line) { Lines.push_back(line); }
};

static_assert(SteppingHost<FakeHost>);

} // namespace pelmora
