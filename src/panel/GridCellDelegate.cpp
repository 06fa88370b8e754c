// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/GridCellDelegate.h"

#include <QPainter>

namespace pelmora {

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    // The view uses one painter for many cells, so the font and pen set here must not leak into
    // the next one.
    painter->save();
    if (selected)
        painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
    else
        painter->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QBrush>());
    // A cell without a font of its own is drawn in the view's font.
    const QVariant font = index.data(Qt::FontRole);
    painter->setFont(font.isValid() ? font.value<QFont>() : option.font);
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                             : index.data(Qt::ForegroundRole).value<QBrush>().color());
    const auto alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    // The text gets 3 pixels less on the left and 1 less at the top and right: a 60 by 20 cell
    // leaves 56 by 19.
    painter->drawText(option.rect.adjusted(TextLeft, 1, -TextRight, 0),
                      int(alignment) | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

} // namespace pelmora
