// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace pelmora {

// A rectangle in pixels (x, y, width, height).
struct PixelBox {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// The main window's client area at its smallest, which is also its size at
// first start.
inline constexpr int ClientBaseWidth = 792;
inline constexpr int ClientBaseHeight = 554;

// Where the growing parts of the client area go. The button row and the
// register frame keep their size; the register frame and the Code
// Assistant's frames stay at the top of the right-hand column, which moves
// right as the editor widens.
struct ClientPlaces {
    PixelBox Editor;
    PixelBox Registers;
    PixelBox Memory;
    // The top left corner of the Code Assistant's frames.
    int AssistantX = 0;
    int AssistantY = 0;
};

// The places for a client area of the given size (never smaller than the
// base size). Extra height goes to the editor and the memory frame alike.
// Extra width goes to the memory frame until it shows every column of the
// grid (memoryWantedWidth, 0 for no wish), at most half of it; the editor
// takes the rest.
ClientPlaces LayOutClient(int width, int height, int memoryWantedWidth);

} // namespace pelmora
