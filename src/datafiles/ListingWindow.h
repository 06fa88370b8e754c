// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QFont;
class QPlainTextEdit;

namespace pelmora {

// The listing of the last assembled program in a window of its own, in the
// editor's font: read-only, but selectable and copyable with mouse and keys.
// Modeless, so that it can stay open beside the source; Escape closes it.
class ListingWindow final : public QDialog {
    Q_OBJECT

public:
    ListingWindow(const QFont& font, QWidget* parent = nullptr);

    // Shows text from its top, replacing what was there.
    void SetListing(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* txtListing;
};

} // namespace pelmora
