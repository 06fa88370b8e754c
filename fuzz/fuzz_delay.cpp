// SPDX-License-Identifier: GPL-3.0-or-later
#include "aids/core/DelayDesigner.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

// Any answer typed into the Delay input box: either nothing happens, the
// refusal, or a routine that starts and ends with a line break.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view answer(reinterpret_cast<const char*>(data), size);
    std::int16_t labels = 0;
    const pelmora::DelayDecision d = pelmora::DesignDelay(answer, labels);
    if (d.What == pelmora::DelayDecision::Action::Insert) {
        if (d.Text.size() < 4 || d.Text.compare(0, 2, "\r\n") != 0 ||
            d.Text.compare(d.Text.size() - 2, 2, "\r\n") != 0 || (labels != 1 && labels != 2))
            std::abort();
    } else if (!d.Text.empty() || labels != 0) {
        std::abort();
    }
    return 0;
}
