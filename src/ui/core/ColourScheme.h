// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pelmora {

struct Rgb {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Relative luminance and contrast ratio as the accessibility guidelines
// define them: 1 (same colour) to 21 (black on white).
double RelativeLuminance(Rgb colour);
double ContrastRatio(Rgb first, Rgb second);
// Text that reads well needs at least this against its background.
inline constexpr double ReadableContrast = 4.5;

// A desktop palette is dark when its window is darker than its window text.
bool IsDarkPalette(Rgb window, Rgb windowText);

// The colours the program fixes itself. A fixed text colour comes with a
// fixed background, so the two always go together whatever the desktop's
// theme. The selection is the desktop's own on a light theme (none here).
struct ColourScheme {
    bool Dark = false;
    // The source editor and its colouring.
    Rgb EditorBackground;
    Rgb EditorText;
    Rgb Mnemonic;
    Rgb Comment;
    // The editor's line-number gutter.
    Rgb GutterBackground;
    Rgb LineNumber;
    std::optional<Rgb> SelectionBackground;
    std::optional<Rgb> SelectionText;
    // The memory grid and its in-place byte editor.
    Rgb AddressBackground;
    Rgb DataBackground;
    Rgb GridText;
    // The register and flag boxes.
    Rgb BoxBackground;
    Rgb BoxText;
    // A value that changed at the last stop, in the grid and the boxes.
    Rgb Changed;
};

// Black, blue and dark red on white, the grid's light green and yellow,
// light grey boxes.
ColourScheme LightScheme();
// The same roles in light text on dark backgrounds.
ColourScheme DarkScheme();
ColourScheme SchemeFor(bool darkDesktop);

// Every text colour of a scheme with the background it is drawn on.
struct ColourPair {
    std::string_view Role;
    Rgb Text;
    Rgb Background;
};
std::vector<ColourPair> SchemePairs(const ColourScheme& scheme);

} // namespace pelmora
