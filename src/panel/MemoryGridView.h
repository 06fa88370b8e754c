// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTableView>

namespace pelmora {

// The memory grid's view. Characters typed on an address cell do nothing:
// Qt's own keyboard search would jump to the next address that starts with
// the digit typed, which a user takes for an entry gone wrong. Data cells
// take their typing in the byte editor over them.
class MemoryGridView final : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

    void keyboardSearch(const QString& search) override;
};

} // namespace pelmora
