// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace pelmora {

// The flag byte, the low half of the PSW: S Z 0 AC 0 P 0 CY. The one layout
// of the flags: PUSH and POP PSW, GetFlags and SetPSW, and the ALU, which
// computes the flags as this byte.
inline constexpr std::uint8_t FlagS = 0x80;
inline constexpr std::uint8_t FlagZ = 0x40;
inline constexpr std::uint8_t FlagAC = 0x10;
inline constexpr std::uint8_t FlagP = 0x04;
inline constexpr std::uint8_t FlagCY = 0x01;
// The bits that hold a flag; 1, 3 and 5 are always 0.
inline constexpr std::uint8_t FlagBits = FlagS | FlagZ | FlagAC | FlagP | FlagCY;
// The chip's two undocumented flags, in the bits the classic processor keeps
// 0: K (also called X5) in bit 5, V (signed overflow) in bit 1.
inline constexpr std::uint8_t FlagK = 0x20;
inline constexpr std::uint8_t FlagV = 0x02;
// The bits that hold a flag on the chip; only bit 3 is always 0.
inline constexpr std::uint8_t ChipFlagBits = FlagBits | FlagK | FlagV;

} // namespace pelmora
