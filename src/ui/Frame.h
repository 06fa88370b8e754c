// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

namespace pelmora {

// A captioned frame whose caption sits on its top border line, so that the
// controls' positions, given from the frame's outer corner, land where they
// were drawn. Painted by hand: a style sheet would cut the window's font off
// from the controls inside.
class Frame : public QGroupBox {
    Q_OBJECT
public:
    Frame(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace pelmora
