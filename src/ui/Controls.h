// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace pelmora {

// The controls of the fixed layouts: placed at their geometry, named for
// tests and screen readers. An empty accessible name leaves Qt's own (the
// label's text) in place.

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& at,
                  const QString& accessible = {});

QLineEdit* MakeTextBox(QWidget* parent, const QString& name, const QString& accessible,
                       const QRect& at);

// Never a default button: Enter presses none of them.
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QString& accessible, const QRect& at);

} // namespace pelmora
