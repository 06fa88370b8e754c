// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/RunTimeNote.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

TEST(RunTimeNote, ARunOverASecondIsToldInSeconds) {
    struct Case {
        std::int64_t TStates;
        std::int64_t ElapsedNs;
        const char* Separator;
        const char* Note;
    };
    const Case cases[] = {
        // Two seconds of pressing interrupt buttons.
        {34'046'519'179, 2'100'000'000, ".", "11065.1 s of 8085 time in 2.1 s"},
        {3'076'923, 1'040'000'000, ",", "1,0 s of 8085 time in 1,0 s"},
        {10'000'000'000, 1'000'000'000, ".", ""}, // a second exactly: nothing to add
        {12, 5'000, ".", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunTimeNote({c.TStates, RunMicrosecondsPerTState}, c.ElapsedNs, c.Separator),
                  c.Note)
            << c.TStates;
}

} // namespace
} // namespace pelmora
