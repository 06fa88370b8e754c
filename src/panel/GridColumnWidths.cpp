// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/GridColumnWidths.h"

#include "panel/GridCellDelegate.h"
#include "panel/core/GridLayout.h"

#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <string>

namespace pelmora {

namespace {

int HeaderWidth(const QFontMetricsF& metrics, int col, int margin) {
    // Headers are the same for every list of columns: the first start's will do.
    const std::string header = GridHeader(ColumnList(), col);
    // Rounds up, since a fraction of a pixel cut off would clip the last letter; the margin counts
    // once for each side.
    return int(std::ceil(metrics.horizontalAdvance(QString::fromStdString(header)))) + 2 * margin;
}

// Any hexadecimal digit may show in a cell, so the widest one counts.
int CellWidth(const QFontMetricsF& metrics, int digits) {
    // With a widest digit of 7.2 pixels, two digits take 14.4, rounded up to 15; the paddings of 3
    // and 1 and the grid line make it 20.
    qreal widest = 0;
    for (const char digit : QStringLiteral("0123456789ABCDEF").toLatin1())
        widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
    // The grid line takes the section's last pixel.
    return int(std::ceil(widest * digits)) + GridCellDelegate::TextLeft +
           GridCellDelegate::TextRight + 1;
}

} // namespace

GridColumnWidths::GridColumnWidths(const QFont& font, int headerMargin) {
    QFont bold = font;
    bold.setBold(true);
    const QFontMetricsF plain(font);
    const QFontMetricsF strong(bold);
    // Each memory column is an address and data pair, so the port pair starts right after 2 *
    // ColCount columns.
    const int portColumn = 2 * ColumnList().ColCount;
    // Addresses are measured in bold and data in plain type; each column takes the wider of its
    // header and its cell.
    Address = std::max(HeaderWidth(plain, 0, headerMargin), CellWidth(strong, 4));
    PortAddress = std::max(HeaderWidth(plain, portColumn, headerMargin), CellWidth(strong, 2));
    Data = std::max(HeaderWidth(plain, 1, headerMargin), CellWidth(plain, 2));
}

int GridColumnWidths::Width(const ColumnList& columns, int col) const {
    if (!IsAddressColumn(col))
        return Data;
    return IsPortColumn(columns, col) ? PortAddress : Address;
}

// For addresses of 40, data of 24 and port addresses of 30 pixels, three pairs need 3 * 64 + 54 =
// 246.
int GridColumnWidths::Total(int memoryPairs) const {
    return memoryPairs * (Address + Data) + PortAddress + Data;
}

QFont FitGridFont(const QFont& font, int headerMargin, int room, int memoryPairs) {
    const qreal size = font.pointSizeF();
    // A font set in pixels reports -1 as its point size and is returned unchanged.
    if (size <= 0)
        return font;
    QFont fitted = font;
    // A 10 point font is tried at 10, 9.75 and so on down to 7.5, and the first size that fits
    // wins.
    for (qreal smaller = size; smaller >= size * 0.75; smaller -= 0.25) {
        fitted.setPointSizeF(smaller);
        if (GridColumnWidths(fitted, headerMargin).Total(memoryPairs) <= room)
            return fitted;
    }
    // Nothing fitted: the smallest size tried is returned, and the grid may still be wider than
    // room.
    return fitted;
}

} // namespace pelmora
