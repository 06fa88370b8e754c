// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace pelmora {

// A one-line label that a long text does not widen: what does not fit ends
// in "…", and the whole text is then its tooltip and accessible description,
// so that the mouse and a screen reader still reach all of it.
class ElidedLabel final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    void SetText(const QString& text);
    // The text as drawn at the label's width.
    QString ShownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowWholeWhereCut();
};

} // namespace pelmora
