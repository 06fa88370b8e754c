// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "timing/core/DiagramInks.h"
#include "timing/core/DiagramPicture.h"

#include <string>
#include <string_view>

namespace pelmora {

// The picture as a self-contained SVG document (no scripts, no links, no
// outside fonts), with title and description for a screen reader.
std::string DiagramSvg(const DiagramPicture& picture, const DiagramInks& inks,
                       std::string_view title, std::string_view description);

} // namespace pelmora
