// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "timing/core/DiagramInks.h"
#include "timing/core/DiagramPicture.h"

#include <QWidget>

namespace pelmora {

// The timing diagram on screen: the laid-out picture, painted at its own
// size in the inks of the palette around it. It takes the keyboard focus,
// so that a screen reader reaches it and reads its description.
class DiagramCanvas final : public QWidget {
    Q_OBJECT
public:
    explicit DiagramCanvas(QWidget* parent = nullptr);

    void SetPicture(DiagramPicture picture, const QString& description);
    const DiagramPicture& Picture() const { return Shown; }
    // The inks the canvas paints in: the dark ones on a dark palette.
    DiagramInks Inks() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    DiagramPicture Shown;
};

} // namespace pelmora
