// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pelmora {

// Builds labels, text boxes and buttons in one call each: creates the widget, names it and sets
// its geometry. The parent passed in owns the result through Qt's object tree, so callers do not
// delete it; with a null parent the caller owns it.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& at,
                  const QString& accessible) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    if (!accessible.isEmpty())
        label->setAccessibleName(accessible);
    label->setGeometry(at);
    return label;
}

QLineEdit* MakeTextBox(QWidget* parent, const QString& name, const QString& accessible,
                       const QRect& at) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAccessibleName(accessible);
    box->setGeometry(at);
    return box;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QString& accessible, const QRect& at) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAccessibleName(accessible);
    button->setGeometry(at);
    // Inside a QDialog, push buttons start out as auto-default, which would let Enter press one.
    button->setAutoDefault(false);
    return button;
}

} // namespace pelmora
