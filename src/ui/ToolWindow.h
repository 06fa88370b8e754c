// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace pelmora {

// The first time tool shows, it moves beside the window of its parent, on
// that window's screen (see PlaceBeside). Later shows keep the place the
// user gave it.
void OpenBesideOwner(QWidget& tool);

} // namespace pelmora
