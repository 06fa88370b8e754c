// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/MemoryGridView.h"

namespace pelmora {

void MemoryGridView::keyboardSearch(const QString& search) {
    Q_UNUSED(search);
}

} // namespace pelmora
