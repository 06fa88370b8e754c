#pragma once

#include <QPushButton>

class QAction;

namespace pelmora {

// A command button whose menu item follows its enabled state at every
// moment, so a menu shortcut can never start a command the button forbids.
// The button stays the one place that decides: code enables or disables the
// button, the action copies it.
class CommandButton : public QPushButton {
    Q_OBJECT
public:
    CommandButton(const QString& caption, QWidget* parent);
    void Mirror(QAction* action);
    // A new caption; the accessible name follows it, without the "&".
    void SetCaption(const QString& caption);

protected:
    void changeEvent(QEvent* event) override;

private:
    QAction* MenuItem = nullptr;
};

} // namespace pelmora
