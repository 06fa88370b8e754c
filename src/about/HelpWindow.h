// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>
#include <QWidget>

class QPushButton;
class QTextBrowser;

namespace pelmora {

class Toolkit;

// The manual, read from the pages built into the program, so it works
// offline. Links between its pages are followed in place; a link out of it
// (a web page) goes to the desktop's browser. Escape closes it.
class HelpWindow final : public QWidget {
    Q_OBJECT
public:
    static inline const QUrl Contents = QUrl(QStringLiteral("qrc:/help/index.html"));

    HelpWindow(Toolkit& toolkit, QWidget* parent = nullptr);

    // Shows the window in front, on the contents page the first time.
    void ShowHelp();
    QTextBrowser& Browser() { return *Text; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FollowLink(const QUrl& link);

    Toolkit& Tk;
    QTextBrowser* Text;
    QPushButton* BackButton;
    QPushButton* ForwardButton;
};

} // namespace pelmora
