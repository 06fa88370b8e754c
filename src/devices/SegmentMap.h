// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a kit wires a seven-segment digit to the eight bits of a byte (the
// 8279's display RAM, or a plain output port): which segment each bit
// lights, and whether a set or a clear bit lights it.
//
//        a
//      f   b
//        g
//      e   c
//        d   p (the decimal point)

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

// Segments as the bits of a pattern: a is bit 0 ... g bit 6, p bit 7.
enum Segment : std::uint8_t {
    SegA = 0x01,
    SegB = 0x02,
    SegC = 0x04,
    SegD = 0x08,
    SegE = 0x10,
    SegF = 0x20,
    SegG = 0x40,
    SegP = 0x80,
};

struct SegmentMap {
    // The segment bit 7, 6, ..., 0 of the byte lights (0 for a bit wired
    // to nothing), written as letters: "pgfedcba".
    std::array<std::uint8_t, 8> FromBit{SegP, SegG, SegF, SegE, SegD, SegC, SegB, SegA};
    bool ActiveLow = false;

    // The segments the byte lights.
    std::uint8_t Lit(std::uint8_t byte) const;
    // The byte that lights exactly those segments (unwired bits clear, or
    // set where active low).
    std::uint8_t ByteFor(std::uint8_t segments) const;
    // The map as the settings and the runner write it (a name, or the
    // letters for bits 7 to 0 with a "~" in front for active low).
    std::string Text() const;

    bool operator==(const SegmentMap&) const = default;
};

// The wirings with names: "pgfedcba" (bit 0 segment a, a set bit lights:
// 3Fh shows 0), "common-anode" (the same bits, a clear bit lights: C0h
// shows 0), "abcdefgp" (bit 7 segment a: FCh shows 0).
struct NamedSegmentMap {
    std::string_view Name;
    SegmentMap Map;
};
extern const std::array<NamedSegmentMap, 3> SegmentMaps;

// A name from SegmentMaps, or eight letters from "abcdefgp" and "-" (a bit
// wired to nothing) naming what bits 7 to 0 light, with "~" in front for
// active low: "~pgfedcba" is "common-anode". Empty for any other text.
std::optional<SegmentMap> ParseSegmentMap(std::string_view text);

// The character a digit's segments show: 0-9, A b C d E F, H L P U n o r
// t y J -, "_" and " " (none lit); "?" for a pattern that is no character.
// The decimal point is not part of it (DigitText adds it).
char SegmentCharacter(std::uint8_t segments);
// The character, then "." when the point is lit.
std::string DigitText(std::uint8_t segments);

} // namespace pelmora
