// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

namespace pelmora {

// Paints a grid cell as a filled rectangle and one line of text, with the
// model's background and font. The general delegate lays every text out as
// rich text, which made a refresh of the visible grid too slow to follow
// each instruction of a slow run.
class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The room left of and right of a cell's text.
    static constexpr int TextLeft = 3;
    static constexpr int TextRight = 1;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace pelmora
