// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/SplashWindow.h"

#include "about/core/AboutText.h"
#include "about/core/SplashRamp.h"
#include "ui/Controls.h"
#include "ui/Toolkit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontDatabase>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QWindow>

namespace pelmora {

namespace {

// All in pixels. The label rectangles in the constructor are fixed numbers chosen within this
// size, so a smaller form would cut them off.
constexpr int FormWidth = 400;
constexpr int FormHeight = 260;
constexpr int FrameInset = 10;
constexpr int LineWidth = 2;

const QColor InkColour(96, 56, 8);
const QColor LinkColour(20, 60, 170);
const QColor FrameColour(170, 120, 30);
const QColor EdgeColour(120, 84, 20);

QColor ToQColor(const RampColour& colour) {
    return QColor(colour.Red, colour.Green, colour.Blue);
}

// A plain top-level widget is announced as a mere filler; the About box is a
// window of its own.
QAccessibleInterface* SplashAccessible(const QString& className, QObject* object) {
    // Qt passes the class name with its namespace, so renaming or moving the class would silently
    // end the match. The nullptr for other classes lets Qt go on to its other factories.
    if (className == QLatin1String("pelmora::SplashWindow") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

QFont SplashTitleFont() {
    // QFont accepts a family that is not installed and quietly substitutes another, so the list of
    // families has to be checked first.
    if (QFontDatabase::families().contains(QStringLiteral("Decollage"))) {
        QFont font(QStringLiteral("Decollage"));
        font.setPixelSize(56);
        return font;
    }
    QFont font;
    // The families are tried in order; the style hint guides the substitute when neither is
    // installed.
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Bold);
    font.setPixelSize(52);
    return font;
}

// Builds the frame, the labels and the timer setting, but neither shows the window nor starts the
// timer; ShowAtStartUp and ShowAbout do that.
SplashWindow::SplashWindow(Toolkit& toolkit, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint), Tk(toolkit) {
    // The initialiser of a static local runs once, so a second window does not install the factory
    // again.
    static const bool RoleInstalled = [] {
        QAccessible::installFactory(SplashAccessible);
        return true;
    }();
    (void)RoleInstalled;
    setObjectName(QStringLiteral("frmSplash"));
    setAccessibleName(QStringLiteral("About Pelmora"));
    setWindowTitle(QStringLiteral("About Pelmora"));
    setFixedSize(FormWidth, FormHeight);
    setFocusPolicy(Qt::StrongFocus);
    // The program ends with its main window, even while the About box is shown.
    setAttribute(Qt::WA_QuitOnClose, false);

    const int inner = FormWidth - 2 * FrameInset;
    const int left = FrameInset;
    const int right = FormWidth - FrameInset - LineWidth;
    const int bottom = FormHeight - FrameInset - LineWidth;
    const int tall = FormHeight - 2 * FrameInset;
    AddLine("Line1", QStringLiteral("Frame top"), QRect(left, FrameInset, inner, LineWidth));
    AddLine("Line2", QStringLiteral("Frame bottom"), QRect(left, bottom, inner, LineWidth));
    AddLine("Line3", QStringLiteral("Frame left"), QRect(left, FrameInset, LineWidth, tall));
    AddLine("Line4", QStringLiteral("Frame right"), QRect(right, FrameInset, LineWidth, tall));

    const int textLeft = 24;
    const int textWidth = FormWidth - 2 * textLeft;
    Label1 = AddLabel("Label1", QString::fromLatin1(about::ProductName),
                      QStringLiteral("Product name"), QRect(textLeft, 30, textWidth, 72));
    // Replaces the small font that AddLabel gives each label.
    Label1->setFont(SplashTitleFont());

    Label3 = AddLabel("Label3", QString::fromLatin1(about::VersionText), QStringLiteral("Version"),
                      QRect(textLeft, 104, textWidth, 24));
    QFont versionFont = Label3->font();
    versionFont.setPixelSize(16);
    versionFont.setWeight(QFont::DemiBold);
    Label3->setFont(versionFont);

    // The caption and the link start with empty rectangles, because their widths come from
    // sizeHint once the fonts are settled.
    Label6 = AddLabel("Label6", QString::fromLatin1(about::WebPageCaption),
                      QStringLiteral("Web page"), QRect());
    Label5 = AddLabel("Label5", QString::fromLatin1(about::HomepageUrl),
                      QStringLiteral("Web page link"), QRect());
    QFont linkFont = Label5->font();
    linkFont.setUnderline(true);
    Label5->setFont(linkFont);
    QPalette linkPalette = Label5->palette();
    linkPalette.setColor(QPalette::WindowText, LinkColour);
    Label5->setPalette(linkPalette);
    Label5->setCursor(Qt::PointingHandCursor);
    Label5->setToolTip(QStringLiteral("Open the web page in your browser"));
    Label5->setAccessibleDescription(
        QStringLiteral("Web page link; a click opens it in your browser"));
    // The caption and its link are centred together as one line.
    const int captionWidth = Label6->sizeHint().width();
    // Measured after the font change above, so the width fits the text as it is drawn.
    const int linkWidth = Label5->sizeHint().width();
    const int gap = 6;
    // With a caption 60 wide and a link 200 wide this gives (400 - 60 - 6 - 200) / 2 = 67: the
    // pair runs from 67 to 333 and leaves 67 free on either side.
    const int pairLeft = (FormWidth - captionWidth - gap - linkWidth) / 2;
    Label6->setGeometry(pairLeft, 150, captionWidth, 20);
    Label5->setGeometry(pairLeft + captionWidth + gap, 150, linkWidth, 20);

    Label4 = AddLabel("Label4", QString::fromLatin1(about::ContactLine), QStringLiteral("Contact"),
                      QRect(textLeft, 176, textWidth, 20));

    Label2 = AddLabel("Label2", QString::fromLatin1(about::CreditLine), QStringLiteral("Credit"),
                      QRect(textLeft, 214, textWidth, 20));
    QFont creditFont = Label2->font();
    creditFont.setItalic(true);
    Label2->setFont(creditFont);

    Timer.setObjectName(QStringLiteral("Timer1"));
    // A QTimer repeats unless told otherwise, which is why Timer1_Timer stops it at the first
    // tick.
    Timer.setInterval(TimeOutMs);
    connect(&Timer, &QTimer::timeout, this, &SplashWindow::Timer1_Timer);
}

// Gives a label the common look; the constructor then restyles the title, version, link and credit
// by copying the font and changing only what differs.
QLabel* SplashWindow::AddLabel(const char* name, const QString& text, const QString& description,
                               const QRect& geometry) {
    // A screen reader reads what the label shows, then what it is.
    QLabel* label = MakeLabel(this, QString::fromLatin1(name), text, geometry, text);
    label->setAccessibleDescription(description);
    label->setAlignment(Qt::AlignCenter);
    // Pixel sizes keep the fixed layout intact whatever the desktop's font size.
    QFont font = label->font();
    font.setPixelSize(13);
    label->setFont(font);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, InkColour);
    label->setPalette(palette);
    // Clicks on the labels made here are decided in eventFilter, which tells them apart by
    // pointer.
    label->installEventFilter(this);
    return label;
}

QFrame* SplashWindow::AddLine(const char* name, const QString& accessibleName,
                              const QRect& geometry) {
    auto* line = new QFrame(this);
    line->setObjectName(QString::fromLatin1(name));
    line->setAccessibleName(accessibleName);
    line->setGeometry(geometry);
    // A child widget does not fill its background by default, so without this the palette colour
    // set below would not show.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, FrameColour);
    line->setPalette(palette);
    return line;
}

void SplashWindow::ShowAtStartUp(QWidget& mainWindow) {
    // ShowAbout sets Loaded too, so after either of them has run, a call here gives the About box
    // with no time-out and does not show mainWindow itself.
    if (Loaded) {
        ShowAbout(&mainWindow);
        return;
    }
    Loaded = true;
    Timer.start();
    mainWindow.show();
    StandInFrontOf(&mainWindow);
}

void SplashWindow::ShowAbout(QWidget* frontOf) {
    Loaded = true;
    // The About box has no time-out; an unspent start-up tick must not hide it.
    Timer.stop();
    // With no window given, the one remembered from an earlier call serves. Front becomes null
    // when that window is destroyed, and StandInFrontOf accepts null.
    StandInFrontOf(frontOf ? frontOf : Front.data());
}

// Both ways of showing the box end here: it is tied to the window, centred on it, then brought to
// the front with the focus. A null window skips the first two steps.
void SplashWindow::StandInFrontOf(QWidget* window) {
    // With a parent widget Qt already has a window to keep the box above, so Front stays null and
    // HideForm activates nothing.
    if (window && !parentWidget()) {
        Front = window;
        // A transient parent keeps us above the main window without owning us.
        window->winId();
        // Asking for winId creates the native window; before the first show windowHandle could
        // otherwise be null and the tie would be lost.
        winId();
        if (QWindow* handle = windowHandle())
            handle->setTransientParent(window->windowHandle());
    }
    // Only a hidden box is centred; one already on screen stays where the user sees it.
    if (window && !isVisible()) {
        // A window at (100, 100) measuring 800 by 600 has its centre at (499, 399), so a box of
        // 400 by 260 goes to (299, 269).
        const QRect area = window->frameGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void SplashWindow::Timer1_Timer() {
    Timer.stop();
    HideForm();
}

void SplashWindow::HideForm() {
    // A click does not stop the timer, so its tick may come after the box is already hidden.
    // Without this test that tick would activate the other window a second time.
    if (!isVisible())
        return;
    hide();
    // The activation goes back to the window behind only if it still exists and is visible.
    if (QWidget* window = Front.data(); window && window->isVisible())
        window->activateWindow();
}

void SplashWindow::Label5_Click() {
    const QUrl url(QString::fromLatin1(about::HomepageUrl));
    // Only a failure is reported, and the box is not hidden in either case.
    if (!Tk.OpenUrl(url))
        Tk.MessageBox(
            QStringLiteral("The web page %1 could not be opened.").arg(url.toDisplayString()),
            MsgButtons::Ok, MsgIcon::Exclamation);
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int innerWidth = width();
    // At a height of 260 the bands start at 0, 10, up to 260; the last one lies wholly below the
    // window and is clipped.
    for (const RampBand& band : SplashRampBands(height()))
        painter.fillRect(0, band.Top, innerWidth, band.Height, ToQColor(band.Colour));
    // A hairline edge, so the borderless window stands out from what is behind it.
    painter.setPen(EdgeColour);
    // An outline drawn with a one-pixel pen reaches one pixel beyond the rectangle's width and
    // height, so it is shrunk by one to keep the right and bottom edges visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void SplashWindow::mouseReleaseEvent(QMouseEvent* event) {
    // The window that took the press also gets the release, even outside its area, so dragging off
    // before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        HideForm();
    event->accept();
}

void SplashWindow::keyPressEvent(QKeyEvent* event) {
    event->accept();
    // The key is not looked at, so a bare Shift or Ctrl hides the box as well.
    HideForm();
}

// Takes the mouse presses and releases of the labels and returns true for them, so they do not go
// on to mouseReleaseEvent, which would hide the box even for a click on the link. Other events
// pass through.
bool SplashWindow::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (!press && !release)
        return QWidget::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return true;
    const auto* widget = static_cast<QWidget*>(watched);
    // The position is in the label's own coordinates; a release outside the label does nothing.
    if (release && widget->rect().contains(mouse->position().toPoint())) {
        if (watched == Label5)
            Label5_Click();
        else if (watched == Label1 || watched == Label2 || watched == Label3 || watched == Label4)
            HideForm();
        // "webpage:" itself does nothing.
    }
    return true;
}

} // namespace pelmora
