// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QFrame;
class QLabel;

namespace pelmora {

class Toolkit;

// frmSplash: the start-up splash screen, and later the About box. It is made
// once and only hidden, never destroyed, until the program ends.
class SplashWindow final : public QWidget {
    Q_OBJECT

public:
    static constexpr int TimeOutMs = 2500;

    explicit SplashWindow(Toolkit& toolkit, QWidget* parent = nullptr);

    // Program start: shows mainWindow, then this window in front of it; it
    // hides itself after TimeOutMs, or earlier at a click or a key press.
    // Only the first call starts the time-out.
    void ShowAtStartUp(QWidget& mainWindow);
    // The About item: shows (or brings forward) this window with no time-out.
    // frontOf, when given, is the window it stands in front of.
    void ShowAbout(QWidget* frontOf = nullptr);

    // Timer1, exposed so tests can inspect it and tick it by hand.
    QTimer& Timer1() { return Timer; }

public Q_SLOTS:
    void Timer1_Timer();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* AddLabel(const char* name, const QString& text, const QString& description,
                     const QRect& geometry);
    QFrame* AddLine(const char* name, const QString& accessibleName, const QRect& geometry);
    void StandInFrontOf(QWidget* window);
    void HideForm();
    void Label5_Click();

    Toolkit& Tk;
    QTimer Timer;
    bool Loaded = false;
    QPointer<QWidget> Front;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
};

// The font of the product name: "Decollage" when installed, else a large bold
// sans serif.
QFont SplashTitleFont();

} // namespace pelmora
