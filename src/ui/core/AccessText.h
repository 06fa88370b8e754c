// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// Captions carry their access letter after an "&"; "&&" stands for a plain "&".

// The caption as a screen reader should say it: "S&low Run" -> "Slow Run".
std::string CaptionWithoutMarker(std::string_view caption);

} // namespace pelmora
