// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/RunnerOptions.h"
#include "control/InterruptInputs.h"
#include "processor/MachineState.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace pelmora::cli {

// --interrupt: each input raised at the poll before its instruction. The
// run loop polls after the first instruction and then after as many as the
// poll asks for, so a poll can be placed exactly where an input is due.
class InterruptSchedule {
public:
    explicit InterruptSchedule(std::vector<ScheduledInterrupt> list) : Due(std::move(list)) {
        std::stable_sort(Due.begin(), Due.end(),
                         [](const auto& a, const auto& b) { return a.Before < b.Before; });
    }

    // Raises what is due before instruction done + 1; the instructions
    // until the next one is due (at most limit).
    std::int64_t RaiseDue(MachineState& m, std::int64_t done, std::int64_t limit) {
        while (Next < Due.size() && Due[Next].Before <= done + 1) {
            RaiseInterrupt(m, Due[Next].Input, Due[Next].Rst);
            ++Next;
        }
        if (Next == Due.size()) {
            return limit;
        }
        return std::min(limit, Due[Next].Before - 1 - done);
    }

private:
    std::vector<ScheduledInterrupt> Due;
    std::size_t Next = 0;
};

} // namespace pelmora::cli
