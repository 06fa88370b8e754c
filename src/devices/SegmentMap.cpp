// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/SegmentMap.h"

#include <bit>
#include <utility>

namespace pelmora {

namespace {

// Translates between an output byte, the segments it lights and the character they show. Lit and
// ByteFor both walk FromBit, whose index 0 stands for bit 7, hence the 7 - bit in each. Text and
// ParseSegmentMap turn a wiring into text and back, trying the names in SegmentMaps before the
// spelled-out letters. SegmentCharacter and DigitText take a pattern of segments, not a raw byte,
// so a byte goes through Lit first.
constexpr std::string_view Letters = "abcdefgp";

constexpr SegmentMap Standard{};
constexpr SegmentMap CommonAnode{.ActiveLow = true};
constexpr SegmentMap Reversed{.FromBit = {SegA, SegB, SegC, SegD, SegE, SegF, SegG, SegP}};

// The patterns leave bit 7 clear: SegmentCharacter drops the point before it compares, so an entry
// with that bit set could not match.
struct Shape {
    std::uint8_t Segments;
    char Character;
};

// clang-format off
constexpr Shape Shapes[] = {
    {0x3F, '0'}, {0x06, '1'}, {0x5B, '2'}, {0x4F, '3'}, {0x66, '4'},
    {0x6D, '5'}, {0x7D, '6'}, {0x07, '7'}, {0x7F, '8'}, {0x6F, '9'},
    {0x77, 'A'}, {0x7C, 'b'}, {0x39, 'C'}, {0x5E, 'd'}, {0x79, 'E'}, {0x71, 'F'},
    {0x76, 'H'}, {0x38, 'L'}, {0x73, 'P'}, {0x3E, 'U'}, {0x54, 'n'}, {0x5C, 'o'},
    {0x50, 'r'}, {0x78, 't'}, {0x6E, 'y'}, {0x1E, 'J'}, {0x40, '-'}, {0x08, '_'},
    {0x00, ' '},
    // Shapes kits draw too: 9 without its tail, 7 with a side bar.
    {0x67, '9'}, {0x27, '7'}, {0x58, 'c'}, {0x1C, 'u'}, {0x74, 'h'},
};
// clang-format on

} // namespace

const std::array<NamedSegmentMap, 3> SegmentMaps = {{
    {"pgfedcba", Standard},
    {"common-anode", CommonAnode},
    {"abcdefgp", Reversed},
}};

// With "abcdefgp" the byte FCh has bits 7 to 2 set, which pick FromBit[0] to FromBit[5], segments
// a to f: 3Fh, the shape of 0.
std::uint8_t SegmentMap::Lit(std::uint8_t byte) const {
    const auto on = static_cast<std::uint8_t>(ActiveLow ? ~byte : byte);
    std::uint8_t segments = 0;
    for (int bit = 0; bit < 8; ++bit)
        if ((on & (1u << bit)) != 0)
            segments |= FromBit[static_cast<std::size_t>(7 - bit)];
    return segments;
}

// A wanted segment that no bit lights is dropped without notice. With "abcdefgp" the pattern 06h
// (b and c) sits on bits 6 and 5 and gives 60h.
std::uint8_t SegmentMap::ByteFor(std::uint8_t segments) const {
    std::uint8_t byte = 0;
    for (int bit = 0; bit < 8; ++bit)
        if ((FromBit[static_cast<std::size_t>(7 - bit)] & segments) != 0)
            byte |= static_cast<std::uint8_t>(1u << bit);
    return static_cast<std::uint8_t>(ActiveLow ? ~byte : byte);
}

std::string SegmentMap::Text() const {
    for (const NamedSegmentMap& named : SegmentMaps)
        if (named.Map == *this)
            return std::string(named.Name);
    std::string text = ActiveLow ? "~" : "";
    for (const std::uint8_t segment : FromBit) {
        // The bit number of a segment is its index in Letters: 40h gives 6, "g". Zero needs its
        // own case, as countr_zero would give 8, one past the last letter.
        const auto at = segment == 0 ? std::string_view::npos
                                     : static_cast<std::size_t>(std::countr_zero(segment));
        text += at == std::string_view::npos ? '-' : Letters[at];
    }
    return text;
}

std::optional<SegmentMap> ParseSegmentMap(std::string_view text) {
    for (const NamedSegmentMap& named : SegmentMaps)
        if (named.Name == text)
            return named.Map;
    SegmentMap map;
    if (!text.empty() && text.front() == '~') {
        map.ActiveLow = true;
        text.remove_prefix(1);
    }
    // Checked once the "~" is off, so "~pgfedcba" passes with eight letters left and a lone "~"
    // fails.
    if (text.size() != 8)
        return std::nullopt;
    std::uint8_t used = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        if (text[i] == '-') {
            map.FromBit[i] = 0;
            continue;
        }
        const auto at = Letters.find(text[i]);
        if (at == std::string_view::npos)
            return std::nullopt;
        const auto segment = static_cast<std::uint8_t>(1u << at);
        if ((used & segment) != 0)
            return std::nullopt; // a segment on two bits
        used |= segment;
        map.FromBit[i] = segment;
    }
    return map;
}

// The first equal shape wins, and the point is masked off: BFh is looked up as 3Fh and gives "0",
// to which DigitText adds ".".
char SegmentCharacter(std::uint8_t segments) {
    const auto shape = static_cast<std::uint8_t>(segments & ~SegP);
    for (const Shape& s : Shapes)
        if (s.Segments == shape)
            return s.Character;
    return '?';
}

std::string DigitText(std::uint8_t segments) {
    std::string text(1, SegmentCharacter(segments));
    if ((segments & SegP) != 0)
        text += '.';
    return text;
}

} // namespace pelmora
