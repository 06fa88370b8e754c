// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/ColourScheme.h"

#include <algorithm>
#include <cmath>

namespace pelmora {

namespace {

// Holds the two colour schemes and the arithmetic to judge them. Channels are made linear,
// weighted into a luminance, and two luminances give a contrast ratio; the same luminance decides
// whether a desktop counts as dark. SchemePairs lists which text lies on which background, so that
// each pair can be measured.
double Linear(std::uint8_t channel) {
    const double c = channel / 255.0;
    // The sRGB curve is a straight line near black and a power above it: channel 10 (0.039) takes
    // the line, 11 (0.043) the power.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

// The weights add up to 1, so black gives 0 and white gives 1.
double RelativeLuminance(Rgb colour) {
    return 0.2126 * Linear(colour.R) + 0.7152 * Linear(colour.G) + 0.0722 * Linear(colour.B);
}

double ContrastRatio(Rgb first, Rgb second) {
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    // The lighter colour goes on top, so the order of the arguments does not matter. The 0.05 also
    // keeps the divisor above zero: white and black give 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

bool IsDarkPalette(Rgb window, Rgb windowText) {
    // Equal luminances count as light.
    return RelativeLuminance(window) < RelativeLuminance(windowText);
}

// Dark stays false and both selection colours stay empty, which makes SetSelectionColours use the
// desktop's.
ColourScheme LightScheme() {
    ColourScheme s;
    s.EditorBackground = {255, 255, 255};
    s.EditorText = {0, 0, 0};
    s.Mnemonic = {0, 0, 255};
    s.Comment = {125, 0, 0};
    s.GutterBackground = {236, 236, 236};
    s.LineNumber = {96, 96, 96};
    s.AddressBackground = {228, 255, 204};
    s.DataBackground = {253, 255, 199};
    s.GridText = {0, 0, 0};
    s.BoxBackground = {224, 224, 224};
    s.BoxText = {0, 0, 0};
    s.Changed = {192, 0, 0};
    return s;
}

ColourScheme DarkScheme() {
    ColourScheme s;
    s.Dark = true;
    s.EditorBackground = {30, 30, 30};
    s.EditorText = {220, 220, 220};
    s.Mnemonic = {110, 170, 255};
    s.Comment = {240, 128, 128};
    s.GutterBackground = {45, 45, 45};
    s.LineNumber = {170, 170, 170};
    s.SelectionBackground = Rgb{38, 79, 120};
    s.SelectionText = Rgb{255, 255, 255};
    // Green and yellow still tell addresses from data.
    s.AddressBackground = {30, 60, 30};
    s.DataBackground = {58, 58, 30};
    s.GridText = {230, 230, 230};
    s.BoxBackground = {60, 60, 60};
    s.BoxText = {235, 235, 235};
    s.Changed = {255, 140, 140};
    return s;
}

ColourScheme SchemeFor(bool darkDesktop) {
    return darkDesktop ? DarkScheme() : LightScheme();
}

// A new text colour or background in the scheme needs its pair added here, or it goes unmeasured.
std::vector<ColourPair> SchemePairs(const ColourScheme& s) {
    std::vector<ColourPair> pairs = {
        {"editor text", s.EditorText, s.EditorBackground},
        {"mnemonic", s.Mnemonic, s.EditorBackground},
        {"comment", s.Comment, s.EditorBackground},
        {"line number", s.LineNumber, s.GutterBackground},
        {"address cell", s.GridText, s.AddressBackground},
        {"data cell", s.GridText, s.DataBackground},
        {"register box", s.BoxText, s.BoxBackground},
        {"changed address", s.Changed, s.AddressBackground},
        {"changed data", s.Changed, s.DataBackground},
        {"changed register", s.Changed, s.BoxBackground},
    };
    // Only a selection with both colours fixed can be measured here, so the light scheme gives ten
    // pairs and the dark one eleven.
    if (s.SelectionBackground && s.SelectionText)
        pairs.push_back({"selection", *s.SelectionText, *s.SelectionBackground});
    return pairs;
}

} // namespace pelmora
