// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/ScopeView.h"

#include "kit/KitLamps.h"
#include "ui/SaveFile.h"
#include "ui/Toolkit.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSpinBox>

namespace pelmora {

namespace {

// Draws the scope picture and runs the controls under it. ScopeView turns the time base and
// trigger controls into a start and a span in T-states, fetches the samples of that stretch from
// the trace, and hands them to ScopeScreen, which paints from what it was last given and never
// looks at the trace itself. A changed control redraws at the T-state count of the last Refresh,
// so newer time reaches the picture only when the owner calls Refresh again. The CSV export takes
// its text from the trace, while the PNG export is a picture of the screen widget.
constexpr int Divisions = 10;

struct TimeBaseChoice {
    const char* Text;
    double Microseconds;
};
// The row number is also the combo box index: the constructor fills the list in this order and
// TStatesPerDivision looks the choice up by index. A row put in before 1 ms/div would shift the
// default, which is set as index 2.
constexpr TimeBaseChoice TimeBases[] = {
    {"10 \u00b5s/div", 10}, {"100 \u00b5s/div", 100}, {"1 ms/div", 1e3},
    {"10 ms/div", 1e4},     {"100 ms/div", 1e5},      {"1 s/div", 1e6},
};

} // namespace

ScopeScreen::ScopeScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("scopeScreen"));
    setAccessibleName(QStringLiteral("DAC scope trace"));
    setMinimumSize(240, 120);
}

void ScopeScreen::Show(std::vector<ScopeSample> samples, std::int64_t start, std::int64_t span) {
    Samples = std::move(samples);
    Start = start;
    // paintEvent divides by Span, so it must not be zero.
    Span = std::max<std::int64_t>(span, 1);
    update();
}

void ScopeScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x08, 0x18, 0x10));
    const QRectF area = QRectF(rect()).adjusted(4, 4, -4, -4);
    p.setPen(QPen(QColor(0x20, 0x50, 0x30), 1));
    for (int i = 0; i <= Divisions; ++i) {
        const qreal x = area.left() + area.width() * i / Divisions;
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    for (int i = 0; i <= 8; ++i) {
        const qreal y = area.top() + area.height() * i / 8;
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
    if (Samples.empty())
        return;
    // Maps a T-state count to a place across the area: with Start 1000 and Span 20000, a write at
    // 6000 lands a quarter of the way in.
    const auto x = [&](std::int64_t t) {
        return area.left() +
               area.width() * static_cast<double>(t - Start) / static_cast<double>(Span);
    };
    // Qt's y grows downwards, so 0 sits on the bottom edge and 255 on the top one.
    const auto y = [&](std::uint8_t v) { return area.bottom() - area.height() * v / 255.0; };
    QPainterPath path;
    // A first sample from before Start would fall left of the area; it is pinned to the left edge,
    // so the value already held there is drawn from the edge on.
    path.moveTo(std::max(x(Samples.front().TState), area.left()), y(Samples.front().Value));
    for (std::size_t i = 1; i < Samples.size(); ++i) {
        // The output holds its value until the next write: a step.
        path.lineTo(x(Samples[i].TState), y(Samples[i - 1].Value));
        path.lineTo(x(Samples[i].TState), y(Samples[i].Value));
    }
    // The last value is still being held, so its line runs on to the right edge.
    path.lineTo(area.right(), y(Samples.back().Value));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0xFF, 0x60), 2));
    p.setClipRect(area);
    p.drawPath(path);
}

ScopeView::ScopeView(const ScopeTrace& trace, Toolkit& toolkit, QWidget* parent)
    : QWidget(parent), Trace(trace), Tk(toolkit) {
    setObjectName(QStringLiteral("frmScope"));
    Screen = new ScopeScreen(this);
    TimeBase = new QComboBox(this);
    TimeBase->setObjectName(QStringLiteral("cboTimeBase"));
    TimeBase->setAccessibleName(QStringLiteral("Time base"));
    for (const TimeBaseChoice& choice : TimeBases)
        TimeBase->addItem(QString::fromUtf8(choice.Text));
    TimeBase->setCurrentIndex(2);
    TriggerOn = new QCheckBox(QStringLiteral("&Trigger at"), this);
    TriggerOn->setObjectName(QStringLiteral("chkTrigger"));
    TriggerOn->setAccessibleName(QStringLiteral("Trigger on a rising edge"));
    TriggerLevel = new QSpinBox(this);
    TriggerLevel->setObjectName(QStringLiteral("spnTriggerLevel"));
    TriggerLevel->setAccessibleName(QStringLiteral("Trigger level"));
    // Keeps the level within a byte, so the cast in Trigger loses nothing.
    TriggerLevel->setRange(1, 255);
    TriggerLevel->setValue(128);
    cmdExportCsv = new QPushButton(QStringLiteral("Export &CSV..."), this);
    cmdExportCsv->setObjectName(QStringLiteral("cmdExportCsv"));
    cmdExportPng = new QPushButton(QStringLiteral("Export &PNG..."), this);
    cmdExportPng->setObjectName(QStringLiteral("cmdExportPng"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(Screen, 0, 0, 1, 5);
    grid->addWidget(TimeBase, 1, 0);
    grid->addWidget(TriggerOn, 1, 1);
    grid->addWidget(TriggerLevel, 1, 2);
    grid->addWidget(cmdExportCsv, 1, 3);
    grid->addWidget(cmdExportPng, 1, 4);

    // Connected only after the list, index and level are set, since those calls emit the same
    // signals and would refresh a half-built view.
    const auto again = [this] { Refresh(Now); };
    connect(TimeBase, &QComboBox::currentIndexChanged, this, again);
    connect(TriggerOn, &QCheckBox::toggled, this, again);
    connect(TriggerLevel, &QSpinBox::valueChanged, this, again);
    connect(cmdExportCsv, &QPushButton::clicked, this, &ScopeView::cmdExportCsv_Click);
    connect(cmdExportPng, &QPushButton::clicked, this, &ScopeView::cmdExportPng_Click);
}

std::int64_t ScopeView::TStatesPerDivision() const {
    // The index is -1 when a combo box has no selection; the clamp keeps the table lookup in
    // range.
    const int i =
        std::clamp(TimeBase->currentIndex(), 0, static_cast<int>(std::size(TimeBases)) - 1);
    return static_cast<std::int64_t>(TimeBases[i].Microseconds * ScopeTStatesPerMicrosecond);
}

std::optional<std::uint8_t> ScopeView::Trigger() const {
    if (!TriggerOn->isChecked())
        return std::nullopt;
    return static_cast<std::uint8_t>(TriggerLevel->value());
}

void ScopeView::Refresh(std::int64_t now) {
    // Kept for the controls' handler, which has no count of its own to pass.
    Now = now;
    // After the Reset that ends a run the count is back at 0: the screen
    // still ends at the run's last write, as a storage scope holds it.
    const std::int64_t end = Trace.Empty() ? now : std::max(now, Trace.All().back().TState);
    const std::int64_t span = TStatesPerDivision() * Divisions;
    // The trigger moves only the start; the span stays ten divisions. Both go unchanged to
    // Trace.Screen and to the painter, so the samples and the scale they are drawn on agree.
    const std::int64_t start = Trace.ScreenStart(end, span, Trigger());
    Screen->Show(Trace.Screen(start, span), start, span);
    Screen->setAccessibleDescription(Trace.Empty() ? QStringLiteral("no writes yet")
                                                   : QStringLiteral("%1 writes, the last %2")
                                                         .arg(Trace.Size())
                                                         .arg(Trace.All().back().Value));
}

void ScopeView::cmdExportCsv_Click() {
    FileDialogState dialog{
        {}, {}, {QStringLiteral("CSV files (*.csv)")}, QStringLiteral("Export Scope Trace")};
    if (!Tk.ShowSave(dialog))
        return;
    const std::string text = Trace.Csv();
    // An empty string means the file was written; otherwise it is the message to show.
    if (const QString fault = SaveFileAtomically(dialog.FileName, QByteArray::fromStdString(text));
        !fault.isEmpty())
        Tk.MessageBox(fault, MsgButtons::Ok, MsgIcon::Critical);
}

void ScopeView::cmdExportPng_Click() {
    FileDialogState dialog{
        {}, {}, {QStringLiteral("PNG images (*.png)")}, QStringLiteral("Export Scope Picture")};
    if (!Tk.ShowSave(dialog))
        return;
    // The picture is encoded into memory first, so that the PNG goes through the same
    // SaveFileAtomically as the CSV. It is grabbed after the dialog returns and has the widget's
    // size at that moment.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Screen->grab().toImage().save(&buffer, "PNG");
    if (const QString fault = SaveFileAtomically(dialog.FileName, bytes); !fault.isEmpty())
        Tk.MessageBox(fault, MsgButtons::Ok, MsgIcon::Critical);
}

} // namespace pelmora
