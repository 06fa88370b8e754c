// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A timing diagram laid out as lines, shapes and texts in pixels, once for
// every way it is drawn: the SVG writer and the window's painter (and the
// PNG it renders) draw the same picture. Texts are measured in a monospaced
// font of DiagramFontSize pixels, whose characters are 0.6 em wide
// (Liberation Mono, Courier New).

#include "timing/core/Waveform.h"

#include <string>
#include <vector>

namespace pelmora {

inline constexpr double DiagramFontSize = 12;
inline constexpr double DiagramCharWidth = DiagramFontSize * 0.6;

// What a shape is drawn in; DiagramInks gives each its colour.
enum class Ink : std::uint8_t {
    Text,  // names, titles, T-state labels
    Grid,  // the T-state and cycle boundaries
    Wave,  // the signals and the buses' outlines
    Value, // the addresses and data on the buses
    Hatch, // an unspecified bus
};

enum class Anchor : std::uint8_t { Start, Middle, End };

struct DiagramPoint {
    double X = 0;
    double Y = 0;
};

struct DiagramShape {
    enum class Form : std::uint8_t { Line, Polygon, Text };
    Form Kind = Form::Line;
    Ink Colour = Ink::Wave;
    // A line's two ends, a polygon's corners, a text's baseline point.
    std::vector<DiagramPoint> Points;
    std::string Text;
    Anchor Align = Anchor::Start;
    bool Bold = false;
    bool Dashed = false;
};

struct DiagramPicture {
    double Width = 0;
    double Height = 0;
    std::vector<DiagramShape> Shapes;
};

DiagramPicture LayOutDiagram(const Waveform& wave);

} // namespace pelmora
