#pragma once

#include "control/ExecutionControl.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pelmora {

// A host that records what the loops ask of the window.
struct FakeHost {
    explicit FakeHost(Simulator& s) : sim(s) {}

    Simulator& sim;
    std::vector<std::string> log;
    std::vector<TimingReport> reports;
    std::vector<int> lines;
    std::uint16_t pcAtReport = 0;
    std::int64_t budget = 1;
    int polls = 0;
    int processed = 0;
    std::function<void()> onPoll;
    std::function<void()> onProcess;

    std::int64_t PollEvents() {
        ++polls;
        if (onPoll) {
            onPoll();
        }
        return budget;
    }
    void ProcessEvents() {
        ++processed;
        if (onProcess) {
            onProcess();
        }
    }
    void DisplayRegs() { log.push_back("regs"); }
    void RefreshRAMDisplay() { log.push_back("ram"); }
    void ShowTimingReport(const TimingReport& r) {
        pcAtReport = sim.Machine.PC;
        reports.push_back(r);
        log.push_back("report");
    }
    void ClearSelection() { log.push_back("unselect"); }
    void SetButtons(const RunButtons& b) {
        log.push_back(b == ButtonsRunning ? "running" : b == ButtonsReady ? "ready" : "other");
    }
    void GotoLine(int line) { lines.push_back(line); }
};

static_assert(SteppingHost<FakeHost>);

} // namespace pelmora
