// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace pelmora {

class Toolkit;

// Puts text into the editor in place of its selection; the window wires it.
using InsertTextFn = std::function<void(const QString&)>;

// The Delay Designer: asks for milliseconds and inserts the delay routine in
// one piece. delayLabelCount is the window's counter of generated labels.
void RunDelayDesigner(Toolkit& toolkit, std::int16_t& delayLabelCount,
                      const InsertTextFn& insertText);

// Starts the first desktop calculator found on the PATH, without waiting.
void StartCalculator(Toolkit& toolkit);

} // namespace pelmora
