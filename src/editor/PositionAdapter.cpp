// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/PositionAdapter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

namespace pelmora {

namespace {

// Block n starts at its document position plus one extra character for each
// of the n line breaks before it.
int CrLfStart(const QTextBlock& block) {
    return block.position() + block.blockNumber();
}

} // namespace

int CrLfLength(const QTextDocument& document) {
    // characterCount() includes the separator after the last block.
    return document.characterCount() - 1 + document.blockCount() - 1;
}

int ToDocPosition(const QTextDocument& document, int crlfPosition) {
    const int position = std::clamp(crlfPosition, 0, CrLfLength(document));
    // The last block whose CR LF start is at or before the position.
    int low = 0;
    int high = document.blockCount() - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (CrLfStart(document.findBlockByNumber(middle)) <= position)
            low = middle;
        else
            high = middle - 1;
    }
    const QTextBlock block = document.findBlockByNumber(low);
    const int offset = std::min(position - CrLfStart(block), block.length() - 1);
    return block.position() + offset;
}

int ToCrLfPosition(const QTextDocument& document, int docPosition) {
    const int position = std::clamp(docPosition, 0, document.characterCount() - 1);
    return position + document.findBlock(position).blockNumber();
}

} // namespace pelmora
