// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles/ListingWindow.h"

#include "ui/ToolWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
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

    // The headings name the listing's columns; a header of their own, so
    // they are read and seen but never selected or copied with the rows.
    auto* headings = new QStandardItemModel(0, static_cast<int>(Headings.size()), this);
    headings->setHorizontalHeaderLabels(Headings);
    Header = new QHeaderView(Qt::Horizontal, this);
    Header->setObjectName(QStringLiteral("hdrListing"));
    Header->setAccessibleName(QStringLiteral("Listing columns"));
    Header->setModel(headings);
    Header->setSectionsClickable(false);
    Header->setSectionResizeMode(QHeaderView::Fixed);
    Header->setStretchLastSection(true);
    Header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Header->setFocusPolicy(Qt::NoFocus);
    // One row of headings: the text below takes the height.
    Header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Header->setFixedHeight(Header->fontMetrics().height() + 8);
    connect(txtListing->horizontalScrollBar(), &QScrollBar::valueChanged, Header,
            &QHeaderView::setOffset);

    auto* buttons = new QDialogButtonBox(this);
    cmdCopy = buttons->addButton(QStringLiteral("&Copy"), QDialogButtonBox::ActionRole);
    cmdExport = buttons->addButton(QStringLiteral("&Export..."), QDialogButtonBox::ActionRole);
    cmdPrint = buttons->addButton(QStringLiteral("&Print..."), QDialogButtonBox::ActionRole);
    cmdExportPdf =
        buttons->addButton(QStringLiteral("Export P&DF..."), QDialogButtonBox::ActionRole);
    cmdClose = buttons->addButton(QDialogButtonBox::Close);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdExportPdf->setObjectName(QStringLiteral("cmdExportPdf"));
    cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
    cmdExport->setObjectName(QStringLiteral("cmdExport"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Enter in the text must not press a button and close the window.
    for (QPushButton* button : {cmdCopy, cmdExport, cmdPrint, cmdExportPdf, cmdClose})
        button->setAutoDefault(false);
    connect(cmdCopy, &QPushButton::clicked, this, &ListingWindow::CopyListing);
    connect(cmdExport, &QPushButton::clicked, this, &ListingWindow::ExportRequested);
    connect(cmdPrint, &QPushButton::clicked, this, &ListingWindow::PrintRequested);
    connect(cmdExportPdf, &QPushButton::clicked, this, &ListingWindow::ExportPdfRequested);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);
    layout->addWidget(Header);
    layout->addWidget(txtListing);
    layout->addSpacing(4);
    layout->addWidget(buttons);
    FitHeadings();

    const int columnWidth = QFontMetrics(font).horizontalAdvance(QLatin1Char('0'));
    resize(columnWidth * 72, QFontMetrics(font).lineSpacing() * 24);
    OpenBesideOwner(*this);
}

void ListingWindow::FitHeadings() {
    // Each heading over its column of the rows: address 4 + 2, bytes 8 + 2,
    // T-states 5 + 2 characters; the first also spans the text's margin.
    const int column = QFontMetrics(txtListing->font()).horizontalAdvance(QLatin1Char('0'));
    const int margin =
        txtListing->frameWidth() + static_cast<int>(txtListing->document()->documentMargin());
    Header->resizeSection(0, margin + 6 * column);
    Header->resizeSection(1, 10 * column);
    Header->resizeSection(2, 7 * column);
}

void ListingWindow::CopyListing() {
    const QString selected = txtListing->textCursor().selectedText();
    QString text = selected.isEmpty() ? txtListing->toPlainText() : selected;
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QApplication::clipboard()->setText(text);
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
