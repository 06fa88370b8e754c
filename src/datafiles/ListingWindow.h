// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QFont;
class QHeaderView;
class QPlainTextEdit;
class QPushButton;

namespace pelmora {

// The listing of the last assembled program in a window of its own, in the
// editor's font: read-only, but selectable and copyable with mouse and keys.
// Column headings stand above the text, outside it, so copying leaves them
// out. Modeless, so that it can stay open beside the source; Escape and
// Close close it, Copy copies the selection (or all), Export asks for a file,
// Print and Export PDF make a lab record of it.
class ListingWindow final : public QDialog {
    Q_OBJECT

public:
    ListingWindow(const QFont& font, QWidget* parent = nullptr);

    // Shows text from its top, replacing what was there.
    void SetListing(const QString& text);

    // The column headings, as shown above the text.
    static inline const QStringList Headings = {QStringLiteral("Address"), QStringLiteral("Bytes"),
                                                QStringLiteral("T-states"),
                                                QStringLiteral("Source")};

Q_SIGNALS:
    // Export... was pressed: the window's Export Listing command does the rest.
    void ExportRequested();
    // Print... and Export PDF...: the window's print commands do the rest.
    void PrintRequested();
    void ExportPdfRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CopyListing();
    void FitHeadings();

    QPlainTextEdit* txtListing;
    QHeaderView* Header;
    QPushButton *cmdCopy, *cmdExport, *cmdPrint, *cmdExportPdf, *cmdClose;
};

} // namespace pelmora
