// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles/ListingWindow.h"

#include "ui/ToolWindow.h"

#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace pelmora {

ListingWindow::ListingWindow(const QFont& font, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinMaxButtonsHint) {
    setObjectName(QStringLiteral("frmListing"));
    setWindowTitle(QStringLiteral("Listing"));
    setAccessibleName(QStringLiteral("Listing"));
    setModal(false);

    txtListing = new QPlainTextEdit(this);
    txtListing->setObjectName(QStringLiteral("txtListing"));
    txtListing->setAccessibleName(QStringLiteral("Listing text"));
    txtListing->setFont(font);
    txtListing->setReadOnly(true);
    // A caret that the keys move, so a screen reader can walk the rows.
    txtListing->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The columns only line up on unbroken rows.
    txtListing->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtListing->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(txtListing);

    const int columnWidth = QFontMetrics(font).horizontalAdvance(QLatin1Char('0'));
    resize(columnWidth * 72, QFontMetrics(font).lineSpacing() * 24);
    OpenBesideOwner(*this);
}

void ListingWindow::SetListing(const QString& text) {
    txtListing->setPlainText(text);
    txtListing->moveCursor(QTextCursor::Start);
    txtListing->setFocus();
}

bool ListingWindow::eventFilter(QObject* watched, QEvent* event) {
    // The main window's Edit commands own these keys and work on the source;
    // here they select and copy the listing.
    if (watched == txtListing && event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
            event->accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace pelmora
