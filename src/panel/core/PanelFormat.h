// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Hex.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

std::string FormatBool(bool flag);

// Key filter of the register boxes: hexadecimal digits and Backspace (8).
bool ValidateInput(int keyCode);

// The value a register box holds when it loses the focus: its first two
// characters read as hexadecimal, an empty box as 0. Text that does not begin
// with a hexadecimal digit (it can only arrive by pasting) gives no value, so
// the register keeps what it had.
std::optional<std::uint8_t> ReadRegisterText(std::string_view text);

} // namespace pelmora
