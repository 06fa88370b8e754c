// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/core/KitSettings.h"

#include "base/Hex.h"
#include "devices/SegmentMap.h"

#include <cstdio>
#include <optional>
#include <set>
#include <vector>

namespace pelmora {

namespace {

// Turns kit settings into a line-based text and back. KitFileText writes a keyword line for each
// setting and leaves out chips that are off; ParseKitFile starts from default settings, splits
// each line into words, and overwrites just what the text names. The first bad line ends the
// reading with its line number, so a caller gets a complete kit or an error, never a partly read
// one. Writer and reader share no table of keywords, so a new setting has to be added to both.
std::string HexByte(unsigned value) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

// These spellings are the ones ParseKitFile compares against after out0, so a change here must be
// made there too.
std::string_view OutputName(TimerOutput out) {
    switch (out) {
    case TimerOutput::Rst75:
        return "rst7.5";
    case TimerOutput::Trap:
        return "trap";
    case TimerOutput::None:
        break;
    }
    return "none";
}

// Splits at runs of spaces and tabs, so blanks at either end give no empty words. The words are
// views into the line and hold only as long as the text behind it.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        const std::size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t')
            ++at;
        if (at > start)
            words.push_back(line.substr(start, at - start));
    }
    return words;
}

// Takes one or two hex digits with no prefix or suffix: "4F" gives 4 * 16 + 15 = 79, while "40h"
// is refused for its length. Two digits cannot exceed FF, so no range check is needed.
std::optional<unsigned> Port(std::string_view word) {
    if (word.empty() || word.size() > 2)
        return std::nullopt;
    unsigned value = 0;
    for (const char c : word) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return value;
}

// The limit of five digits keeps the sum at 99999 or less, so it cannot overflow before the range
// is checked. Leading zeros count towards the five, and a sign is refused as a non-digit.
std::optional<unsigned> Decimal(std::string_view word, unsigned low, unsigned high) {
    if (word.empty() || word.size() > 5)
        return std::nullopt;
    unsigned value = 0;
    for (const char c : word) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

std::string KitFileText(const KitSettings& kit) {
    std::string text = "# Pelmora trainer kit\n";
    if (kit.Ppi.On)
        text += "8255 " + HexByte(kit.Ppi.Base) + "\n";
    // Gives a line such as "8253 40 divider 2 out0 trap". With the timer off, its base, divider
    // and output are not written, and a later read takes them from the defaults.
    if (kit.Timer.On)
        text += "8253 " + HexByte(kit.Timer.Base) + " divider " + std::to_string(kit.TimerDivider) +
                " out0 " + std::string(OutputName(kit.Out0)) + "\n";
    if (kit.Keyboard.On)
        text += "8279 " + HexByte(kit.Keyboard.Base) + "\n";
    text += "segments " + kit.Segments + "\n";
    text += "leds " + HexByte(kit.LedPort) + "\n";
    text += "switches " + HexByte(kit.SwitchPort) + "\n";
    text += "traffic " + HexByte(kit.TrafficPort) + "\n";
    text += "stepper " + HexByte(kit.StepperPort) + " " + std::to_string(kit.StepperBit) + "\n";
    text += "dac " + HexByte(kit.DacPort) + "\n";
    text += "digits " + HexByte(kit.DigitPort) + "\n";
    text += "keypad " + HexByte(kit.KeypadPort) + "\n";
    return text;
}

std::variant<KitSettings, KitFileError> ParseKitFile(std::string_view text) {
    if (text.size() > MaxKitFileBytes)
        return KitFileError{"the file is larger than a kit file can be"};
    KitSettings kit;
    std::set<std::string, std::less<>> seen;
    int number = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        // The last line may lack a newline; it then ends at the end of the text, and the step past
        // it ends the loop.
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++number;
        // Drops the CR of a CRLF line ending first, because the character check below would refuse
        // it.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const auto fail = [number](const std::string& why) {
            return KitFileError{"line " + std::to_string(number) + ": " + why};
        };
        // Runs before the comment is cut off, so comments too must be plain ASCII; a tab is the
        // one control character let through.
        for (const char c : line) {
            const auto byte = static_cast<unsigned char>(c);
            if ((byte < 0x20 && c != '\t') || byte >= 0x7F)
                return fail("a character that no kit setting holds");
        }
        if (const auto hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const std::vector<std::string_view> w = Words(line);
        // Blank and comment-only lines set nothing but have already been counted, so the numbers
        // in messages match the file.
        if (w.empty())
            continue;
        const std::string key(w[0]);
        // Keywords are recorded before they are recognised, so a second "leds" line is an error,
        // not an override.
        if (!seen.insert(key).second)
            return fail("'" + key + "' is given twice");
        // Gives no value both for a missing word and for one that is not a port, so one test
        // covers the two.
        const auto port = [&](std::size_t i) { return i < w.size() ? Port(w[i]) : std::nullopt; };
        const auto words = [&](std::size_t n) { return w.size() == n; };

        if (key == "8255" || key == "8279") {
            const auto base = port(1);
            if (!words(2) || !base)
                return fail("expected " + key + " and a base port from 00 to FF");
            (key == "8255" ? kit.Ppi : kit.Keyboard) = {true, *base};
        } else if (key == "8253") {
            const auto base = port(1);
            // The name and base, then up to two name and value pairs: two, four or six words. An
            // odd count would leave a name without its value.
            if (!base || (w.size() != 2 && w.size() != 4 && w.size() != 6))
                return fail("expected 8253 BASE [divider N] [out0 none|rst7.5|trap]");
            kit.Timer = {true, *base};
            // In "8253 40 divider 2 out0 trap" the pairs start at words 2 and 4. They may come in
            // either order, and one left out keeps its default.
            for (std::size_t i = 2; i + 1 < w.size(); i += 2) {
                if (w[i] == "divider") {
                    const auto divider = Decimal(w[i + 1], 1, 65535);
                    if (!divider)
                        return fail("the divider must be 1 to 65535");
                    kit.TimerDivider = *divider;
                } else if (w[i] == "out0") {
                    if (w[i + 1] == "none")
                        kit.Out0 = TimerOutput::None;
                    else if (w[i + 1] == "rst7.5")
                        kit.Out0 = TimerOutput::Rst75;
                    else if (w[i + 1] == "trap")
                        kit.Out0 = TimerOutput::Trap;
                    else
                        return fail("out0 must be none, rst7.5 or trap");
                } else {
                    return fail("expected divider or out0, not '" + std::string(w[i]) + "'");
                }
            }
        } else if (key == "segments") {
            // The map is parsed here just to check it; the settings keep the word as written,
            // which KitFileText and KitWiring pass on.
            if (!words(2) || !ParseSegmentMap(w[1]))
                return fail("expected segments and a segment map: pgfedcba, common-anode, "
                            "abcdefgp, or eight letters of abcdefgp and - for bits 7 to 0 "
                            "(~ in front for active low)");
            kit.Segments = std::string(w[1]);
        } else if (key == "stepper") {
            // The motor uses four neighbouring bits, so the lowest can be at most 4, which takes
            // bits 4 to 7.
            const auto bit = w.size() == 3 ? Decimal(w[2], 0, 4) : std::nullopt;
            if (!port(1) || !bit)
                return fail("expected stepper PORT BIT, the bit 0 to 4 (the lowest of four)");
            kit.StepperPort = *port(1);
            kit.StepperBit = *bit;
        } else {
            // The remaining settings all take one port, so the keyword picks the field and the
            // checks below are shared.
            unsigned* target = key == "leds"       ? &kit.LedPort
                               : key == "switches" ? &kit.SwitchPort
                               : key == "traffic"  ? &kit.TrafficPort
                               : key == "dac"      ? &kit.DacPort
                               : key == "digits"   ? &kit.DigitPort
                               : key == "keypad"   ? &kit.KeypadPort
                                                   : nullptr;
            if (target == nullptr)
                return fail("unknown setting '" + key + "'");
            const auto value = port(1);
            if (!words(2) || !value)
                return fail("expected " + key + " and a port from 00 to FF");
            // Each digit has its own port, counting up from this one. With six digits the highest
            // start is 256 - 6 = 250, FAh, which uses FA to FF.
            if (key == "digits" && *value > 0x100 - KitDigitCount)
                return fail("the six digits from port " + HexByte(*value) + " run past FF");
            *target = *value;
        }
    }
    // An empty text also ends here and gives the default kit.
    return kit;
}

} // namespace pelmora
