// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/DeviceKinds.h"

#include "devices/Kdc8279.h"
#include "devices/Pit8253.h"
#include "devices/Ppi8255.h"
#include "devices/SegmentMap.h"

#include <charconv>
#include <optional>

namespace pelmora {

namespace {

// The whole text must be one number. from_chars stops at the first character that does not fit, so
// "12x" is caught by comparing end; a sign, an empty text and a value too large for unsigned give
// nothing as well.
std::optional<unsigned> Decimal(std::string_view text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// Each value is parsed and checked before its setter is called, so a refused option leaves the
// chip as it was.
std::string Configure8279(Kdc8279& kdc, std::string_view name, std::string_view value) {
    if (name == "segments") {
        const auto map = ParseSegmentMap(value);
        if (!map) {
            return "segments must be pgfedcba, common-anode, abcdefgp or eight of the letters "
                   "abcdefgp and - for bits 7 to 0, ~ in front for active low";
        }
        kdc.SetSegments(*map);
        return {};
    }
    if (name == "digits") {
        const auto n = Decimal(value);
        if (!n || *n < 1 || *n > 16)
            return "digits must be 1 to 16";
        kdc.SetKitDigits(*n);
        return {};
    }
    return "the 8279 has no option " + std::string(name) + " (it has segments and digits)";
}

std::string Configure8253(Pit8253& pit, std::string_view name, std::string_view value) {
    // The words are matched exactly, in lower case, and "rst7.5" and "trap" are the ones WiringOf
    // writes back.
    if (name == "out0") {
        if (value == "rst7.5")
            pit.WireOut0(InterruptLine::Rst75);
        else if (value == "trap")
            pit.WireOut0(InterruptLine::Trap);
        else if (value == "none")
            pit.WireOut0(InterruptLine::None);
        else
            return "out0 must be rst7.5, trap or none";
        return {};
    }
    if (name == "divider") {
        const auto n = Decimal(value);
        if (!n || *n < 1 || *n > 65535)
            return "divider must be 1 to 65535 (T-states per count)";
        pit.SetDivider(*n);
        return {};
    }
    return "the 8253 has no option " + std::string(name) + " (it has out0 and divider)";
}

} // namespace

// The base is not checked here: a range that runs past FFh is refused later, by
// AttachedDevices::Attach. The kind must match exactly, and null tells the caller that it is
// unknown.
std::unique_ptr<Device> MakeDevice(std::string_view kind, unsigned base) {
    if (kind == "8255")
        return std::make_unique<Ppi8255>(base);
    if (kind == "8279")
        return std::make_unique<Kdc8279>(base);
    if (kind == "8253" || kind == "8254")
        return std::make_unique<Pit8253>(base);
    return nullptr;
}

// Splits at the first '=', so "divider=4" gives the name "divider" and the value "4", and a
// further '=' would belong to the value. "digits=" passes on an empty value, which Decimal
// refuses.
std::string Configure(Device& device, std::string_view option) {
    const auto eq = option.find('=');
    if (eq == std::string_view::npos)
        return "expected NAME=VALUE, not " + std::string(option);
    const std::string_view name = option.substr(0, eq);
    const std::string_view value = option.substr(eq + 1);
    // The chip's real type picks the options it can take. A chip of neither type falls through to
    // the last return, which refuses every name.
    if (auto* kdc = dynamic_cast<Kdc8279*>(&device))
        return Configure8279(*kdc, name, value);
    if (auto* pit = dynamic_cast<Pit8253*>(&device))
        return Configure8253(*pit, name, value);
    return "the " + device.Name() + " has no option " + std::string(name);
}

// Each text pushed here must be one that Configure accepts, so a new option needs its place in
// both functions. An 8253 wired to TRAP with its divider unchanged gives just "out0=trap".
std::vector<std::string> WiringOf(const Device& device) {
    std::vector<std::string> options;
    if (const auto* kdc = dynamic_cast<const Kdc8279*>(&device)) {
        // A freshly made chip supplies the defaults, so they are not repeated here and a changed
        // default is followed by itself.
        const Kdc8279 fresh;
        if (!(kdc->Segments() == fresh.Segments()))
            options.push_back("segments=" + kdc->Segments().Text());
        if (kdc->KitDigits() != fresh.KitDigits())
            options.push_back("digits=" + std::to_string(kdc->KitDigits()));
    }
    if (const auto* pit = dynamic_cast<const Pit8253*>(&device)) {
        if (pit->Line() == InterruptLine::Rst75)
            options.emplace_back("out0=rst7.5");
        else if (pit->Line() == InterruptLine::Trap)
            options.emplace_back("out0=trap");
        if (pit->Divider() != Pit8253().Divider())
            options.push_back("divider=" + std::to_string(pit->Divider()));
    }
    return options;
}

} // namespace pelmora
