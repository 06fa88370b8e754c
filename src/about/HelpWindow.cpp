// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/HelpWindow.h"

#include "ui/ToolWindow.h"
#include "ui/Toolkit.h"

#include <QAction>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>

// Outside any namespace, as the resource's start-up function is.
static void LoadHelpPages() {
    Q_INIT_RESOURCE(help);
}

namespace pelmora {

HelpWindow::HelpWindow(Toolkit& toolkit, QWidget* parent)
    : QWidget(parent, Qt::Window), Tk(toolkit), Text(new QTextBrowser(this)),
      BackButton(new QPushButton(QStringLiteral("&Back"), this)),
      ForwardButton(new QPushButton(QStringLiteral("&Forward"), this)) {
    // The qrc: pages must be registered before the first setSource, or the browser finds nothing
    // to load. No page is loaded here; ShowHelp does that when the window is first wanted.
    LoadHelpPages();
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Pelmora Help"));
    setAccessibleName(QStringLiteral("Pelmora Help"));
    resize(720, 600);
    OpenBesideOwner(*this);

    Text->setObjectName(QStringLiteral("helpBrowser"));
    Text->setAccessibleName(QStringLiteral("Help page"));
    // Links are followed here, so that one out of the manual goes through
    // the toolkit rather than being opened behind its back.
    Text->setOpenLinks(false);
    connect(Text, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowLink);

    auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
    contents->setObjectName(QStringLiteral("cmdHelpContents"));
    BackButton->setObjectName(QStringLiteral("cmdHelpBack"));
    ForwardButton->setObjectName(QStringLiteral("cmdHelpForward"));
    // There is no history yet, so both buttons start disabled. The two availability signals
    // connected below switch them as pages are visited.
    BackButton->setEnabled(false);
    ForwardButton->setEnabled(false);
    connect(contents, &QPushButton::clicked, this, [this] { Text->setSource(Contents); });
    connect(BackButton, &QPushButton::clicked, Text, &QTextBrowser::backward);
    connect(ForwardButton, &QPushButton::clicked, Text, &QTextBrowser::forward);
    connect(Text, &QTextBrowser::backwardAvailable, BackButton, &QWidget::setEnabled);
    connect(Text, &QTextBrowser::forwardAvailable, ForwardButton, &QWidget::setEnabled);

    // The actions are added to the window itself, so the platform's Back and Forward keys work
    // whichever of its widgets has the focus.
    auto* back = new QAction(this);
    back->setShortcuts(QKeySequence::Back);
    connect(back, &QAction::triggered, Text, &QTextBrowser::backward);
    auto* forward = new QAction(this);
    forward->setShortcuts(QKeySequence::Forward);
    connect(forward, &QAction::triggered, Text, &QTextBrowser::forward);
    addActions({back, forward});

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(BackButton);
    buttons->addWidget(ForwardButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(Text);
}

void HelpWindow::ShowHelp() {
    // An empty source means no page has been loaded yet. On later calls the page last read and its
    // history stay as they were.
    if (Text->source().isEmpty())
        Text->setSource(Contents);
    show();
    raise();
    activateWindow();
    Text->setFocus();
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    // Here rather than as a shortcut: the page claims Escape for itself
    // first, then leaves it to its window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    // Other keys, and Escape with a modifier, get the default handling.
    QWidget::keyPressEvent(event);
}

void HelpWindow::FollowLink(const QUrl& link) {
    // A relative link is resolved against the page on show: from qrc:/help/index.html, a link to
    // keys.html becomes qrc:/help/keys.html and stays in the window. An absolute link comes
    // through unchanged, so its own scheme decides below.
    const QUrl target = Text->source().resolved(link);
    if (target.scheme() == QLatin1String("qrc")) {
        // setSource also records the page in the history, so Back works for followed links.
        Text->setSource(target);
        return;
    }
    Tk.OpenUrl(target);
}

} // namespace pelmora
