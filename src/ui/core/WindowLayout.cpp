// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/WindowLayout.h"

#include <algorithm>

namespace pelmora {

namespace {

// Places the parts of the client area by adding the growth beyond the base size to these base
// rectangles. Whatever the editor gains in width also shifts the right-hand column, so the 7-pixel
// gap between them stays.
constexpr PixelBox BaseEditor{8, 40, 465, 505};
constexpr PixelBox BaseRegisters{480, 40, 305, 129};
constexpr PixelBox BaseMemory{480, 176, 305, 369};

} // namespace

ClientPlaces LayOutClient(int width, int height, int memoryWantedWidth) {
    const int extraWidth = std::max(0, width - ClientBaseWidth);
    const int extraHeight = std::max(0, height - ClientBaseHeight);
    const int memoryNeeds = std::max(0, memoryWantedWidth - BaseMemory.Width);
    // At width 1000 with 500 wanted, 208 pixels are extra and the memory frame lacks 195; it gets
    // half, 104, and the editor the other 104.
    const int memoryExtra = std::min(memoryNeeds, extraWidth / 2);
    const int editorExtra = extraWidth - memoryExtra;

    ClientPlaces places;
    places.Editor = BaseEditor;
    places.Editor.Width += editorExtra;
    places.Editor.Height += extraHeight;
    places.Registers = BaseRegisters;
    places.Registers.X += editorExtra;
    places.Memory = BaseMemory;
    places.Memory.X += editorExtra;
    places.Memory.Width += memoryExtra;
    places.Memory.Height += extraHeight;
    places.AssistantX = BaseRegisters.X + editorExtra;
    places.AssistantY = BaseRegisters.Y;
    return places;
}

} // namespace pelmora
