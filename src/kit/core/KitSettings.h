// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the trainer kit has on its ports: which chips at which base ports,
// how the 8253 is clocked and wired, and where the Kit window's LEDs,
// switches, traffic light, digits, keypad, stepper motor and DAC are
// connected. Kept in the settings and in a .kit file beside the program, in
// this text form (one setting a line, "#" starts a comment, ports in hex):
//
//   8255 80                 an 8255 with its first port at 80h
//   8253 84 divider 2 out0 rst7.5
//                           an 8253 at 84h, counting the 8085 clock / 2,
//                           OUT0 wired to RST 7.5 (or trap, or none)
//   8279 C0                 an 8279, data at C0h, command at C1h
//   segments pgfedcba       how a digit's bits light its segments
//   leds 81                 the LEDs show the pins of port 81h
//   switches 80             the DIP switches drive input port 80h
//   traffic 82              the traffic light junction on port 82h
//   stepper 82 0            the stepper motor on bits 0-3 of port 82h
//   dac 81                  the scope plots what is written to port 81h
//   digits 90               without an 8279: six digits on ports 90h-95h
//   keypad 98               without an 8279: the keys on input port 98h
//
// A chip that has no line is not attached; every other setting has its
// default when it has no line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace pelmora {

struct KitChip {
    bool On = false;
    unsigned Base = 0;

    bool operator==(const KitChip&) const = default;
};

// Where the 8253's OUT0 goes.
enum class TimerOutput : std::uint8_t { None, Rst75, Trap };

struct KitSettings {
    KitChip Ppi{false, 0x80};
    KitChip Timer{false, 0x84};
    KitChip Keyboard{false, 0xC0};
    // The 8253's clock: a count every this many T-states (1 to 65535).
    unsigned TimerDivider = 2;
    TimerOutput Out0 = TimerOutput::None;
    // A segment map name or its letters (the 8279's and the plain digits').
    std::string Segments = "pgfedcba";
    unsigned LedPort = 0x81;
    unsigned SwitchPort = 0x80;
    unsigned TrafficPort = 0x82;
    unsigned StepperPort = 0x82;
    unsigned StepperBit = 0; // the lowest of its four bits: 0 to 4
    unsigned DacPort = 0x81;
    unsigned DigitPort = 0x90; // six ports from here, without an 8279
    unsigned KeypadPort = 0x98;

    bool operator==(const KitSettings&) const = default;
};

// Six digits on plain ports: the last is DigitPort + 5, so DigitPort is at
// most FAh.
inline constexpr unsigned KitDigitCount = 6;

// The settings as the file holds them, every line written.
std::string KitFileText(const KitSettings& kit);

struct KitFileError {
    std::string Message; // "line 3: ..."
};

// Reads the text of a .kit file; a line it cannot take refuses the whole
// file, with its number and why.
std::variant<KitSettings, KitFileError> ParseKitFile(std::string_view text);

// The largest .kit file read: a few hundred bytes is all one needs.
inline constexpr std::size_t MaxKitFileBytes = std::size_t{64} * 1024;

} // namespace pelmora
