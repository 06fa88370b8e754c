// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace pelmora {

// The main window's size, position and maximised state between runs, in the
// settings group "Window/Geometry" of their own.
class WindowGeometry {
public:
    // Before the window is shown: puts it where it was left, when a screen
    // still shows that place; otherwise it keeps the size and place it has.
    static void Restore(QWidget& window);
    static void Save(const QWidget& window);
};

} // namespace pelmora
