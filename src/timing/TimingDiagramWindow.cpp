// SPDX-License-Identifier: GPL-3.0-or-later
#include "timing/TimingDiagramWindow.h"

#include "timing/DiagramCanvas.h"
#include "timing/DiagramPainter.h"
#include "timing/core/DiagramSteps.h"
#include "timing/core/DiagramSvg.h"
#include "timing/core/WaveformText.h"
#include "ui/DialogFolder.h"
#include "ui/SaveFile.h"
#include "ui/ToolWindow.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pelmora {

namespace {

// An exported PNG at twice the screen's size, sharp enough to print.
constexpr qreal PngScale = 2;

// Builds the file name offered for an export from the first word of the waveform's text: a text of
// "MVI A,45h" with the extension svg gives "timing-mvi.svg". Without a waveform it is
// "timing.svg".
QString SuggestedName(const std::optional<Waveform>& wave, const QString& extension) {
    QString name = QStringLiteral("timing");
    if (wave) {
        // With no space in the text, find returns npos and substr takes the whole of it.
        const std::string text = wave->Text.substr(0, wave->Text.find(' '));
        QString word = QString::fromStdString(text).toLower();
        // Only lower-case letters and digits stay, so no punctuation or separator gets into the
        // file name; if nothing is left, the plain "timing" stands.
        word.remove(QRegularExpression(QStringLiteral("[^a-z0-9]")));
        if (!word.isEmpty())
            name += QLatin1Char('-') + word;
    }
    return name + QLatin1Char('.') + extension;
}

} // namespace

// The order matters: the controls are created and filled before their signals are connected, so
// building the window emits no SourceChanged, and ShowNothing comes after the canvas, the note and
// the export actions it changes.
TimingDiagramWindow::TimingDiagramWindow(Toolkit& toolkit, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinMaxButtonsHint),
      Tk(toolkit) {
    setObjectName(QStringLiteral("frmTimingDiagram"));
    setWindowTitle(QStringLiteral("Timing Diagram"));
    setAccessibleName(QStringLiteral("Timing Diagram"));
    setModal(false);

    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuTimingFile"));
    mnuExportSvg =
        file->addAction(QStringLiteral("Export &SVG..."), this, &TimingDiagramWindow::ExportSvg);
    mnuExportSvg->setObjectName(QStringLiteral("mnuExportSvg"));
    mnuExportPng =
        file->addAction(QStringLiteral("Export &PNG..."), this, &TimingDiagramWindow::ExportPng);
    mnuExportPng->setObjectName(QStringLiteral("mnuExportPng"));
    file->addSeparator();
    QAction* close = file->addAction(QStringLiteral("&Close"), this, &QDialog::reject);
    close->setObjectName(QStringLiteral("mnuTimingClose"));

    auto* show = new QLabel(QStringLiteral("Sh&ow:"), this);
    SourceList = new QComboBox(this);
    SourceList->setObjectName(QStringLiteral("cboTimingSource"));
    SourceList->setAccessibleName(QStringLiteral("Show"));
    // The entries stand in the order of DiagramSource's enumerators, because Source and SetSource
    // convert between index and enumerator by a cast. A new source must be added at the same place
    // in both.
    SourceList->addItems({QStringLiteral("Instruction just executed"),
                          QStringLiteral("Instruction at the cursor"),
                          QStringLiteral("Chosen instruction")});
    show->setBuddy(SourceList);
    OpcodeList = new QComboBox(this);
    OpcodeList->setObjectName(QStringLiteral("cboTimingOpcode"));
    OpcodeList->setAccessibleName(QStringLiteral("Instruction"));
    OpcodeList->setMaxVisibleItems(20);
    ConditionBox = new QCheckBox(QStringLiteral("Condition &met"), this);
    ConditionBox->setObjectName(QStringLiteral("chkConditionMet"));
    ConditionBox->setChecked(true);
    SetOpcodeSet(OpcodeSet::WholeDocumented);

    auto* choice = new QHBoxLayout;
    choice->addWidget(show);
    choice->addWidget(SourceList);
    choice->addWidget(OpcodeList, 1);
    choice->addWidget(ConditionBox);

    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblTimingNote"));
    lblNote->setWordWrap(true);

    Canvas = new DiagramCanvas(this);
    Scroller = new QScrollArea(this);
    Scroller->setObjectName(QStringLiteral("scrTimingDiagram"));
    Scroller->setAccessibleName(QStringLiteral("Timing diagram area"));
    // The scroll area takes over the canvas and, not being set to resize its widget, leaves it at
    // the fixed size SetPicture gives it, with scroll bars when that is larger than the view.
    Scroller->setWidget(Canvas);
    Scroller->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(choice);
    layout->addWidget(lblNote);
    layout->addWidget(Scroller, 1);

    // The controls are brought up to date before the signal goes out, so a listener finds them
    // settled. These signals also fire on changes made by code, so SetSource and ChooseOpcode lead
    // to SourceChanged too when they really change the index.
    const auto changed = [this] {
        UpdateChoiceControls();
        Q_EMIT SourceChanged();
    };
    connect(SourceList, &QComboBox::currentIndexChanged, this, changed);
    connect(OpcodeList, &QComboBox::currentIndexChanged, this, changed);
    connect(ConditionBox, &QCheckBox::toggled, this, changed);
    UpdateChoiceControls();

    SvgDialog.Title = QStringLiteral("Export SVG");
    SvgDialog.Filters = {QStringLiteral("SVG pictures (*.svg)"), QStringLiteral("All files (*)")};
    PngDialog.Title = QStringLiteral("Export PNG");
    PngDialog.Filters = {QStringLiteral("PNG pictures (*.png)"), QStringLiteral("All files (*)")};

    ShowNothing({});
    // Room for an instruction of 18 T-states without scrolling.
    resize(900, 440);
    OpenBesideOwner(*this);
}

DiagramSource TimingDiagramWindow::Source() const {
    return static_cast<DiagramSource>(SourceList->currentIndex());
}

void TimingDiagramWindow::SetSource(DiagramSource source) {
    SourceList->setCurrentIndex(static_cast<int>(source));
}

// Refills the opcode list for another instruction set and keeps the chosen opcode if the new set
// offers it. The count is tested as well as the set, so that an empty list is filled even when
// Offered already equals the set asked for.
void TimingDiagramWindow::SetOpcodeSet(OpcodeSet set) {
    if (set == Offered && OpcodeList->count() > 0)
        return;
    Offered = set;
    // Read before the list is cleared, as the choice is held nowhere else.
    const int chosen = OpcodeList->count() > 0 ? ChosenOpcode() : 0x3E; // MVI A,data at first
    // Clearing and refilling move the current index; unblocked, each move would emit SourceChanged
    // with the list half filled.
    const QSignalBlocker quiet(OpcodeList);
    OpcodeList->clear();
    for (const std::uint8_t op : ChoosableOpcodes(set)) {
        // The opcode is stored as the entry's data, since its row in the list need not equal its
        // value. The code is padded to two upper-case digits, with the h added outside toUpper: 5
        // is shown as (05h).
        OpcodeList->addItem(
            QStringLiteral("%1  (%2h)")
                .arg(QString::fromStdString(OpcodeChoiceText(op)),
                     QStringLiteral("%1").arg(op, 2, 16, QLatin1Char('0')).toUpper()),
            op);
    }
    // findData returns -1 for an opcode the new set does not offer; the first entry is then
    // chosen.
    const int at = OpcodeList->findData(chosen);
    OpcodeList->setCurrentIndex(at >= 0 ? at : 0);
}

std::uint8_t TimingDiagramWindow::ChosenOpcode() const {
    return static_cast<std::uint8_t>(OpcodeList->currentData().toUInt());
}

// An opcode that is not in the list leaves the present choice as it is.
void TimingDiagramWindow::ChooseOpcode(std::uint8_t opcode) {
    const int at = OpcodeList->findData(opcode);
    if (at >= 0)
        OpcodeList->setCurrentIndex(at);
}

bool TimingDiagramWindow::ConditionMet() const {
    return ConditionBox->isChecked();
}

// The opcode list counts only for the Chosen source, and the condition box only if the chosen
// opcode is also conditional. Called on every change of the three controls, since source and
// opcode both decide.
void TimingDiagramWindow::UpdateChoiceControls() {
    const bool chosen = Source() == DiagramSource::Chosen;
    OpcodeList->setEnabled(chosen);
    ConditionBox->setEnabled(chosen && Describe(ChosenOpcode()).Conditional());
}

// The waveform and the canvas's picture are replaced together, because the exports take the
// drawing from one and its title and description from the other.
void TimingDiagramWindow::ShowCycles(const ExecutedCycles& cycles) {
    Wave = WaveformOf(cycles);
    Canvas->SetPicture(LayOutDiagram(*Wave), QString::fromStdString(DescribeWaveform(*Wave)));
    Canvas->show();
    lblNote->hide();
    mnuExportSvg->setEnabled(true);
    mnuExportPng->setEnabled(true);
}

// Dropping the waveform is what makes SvgText and PngImage return empty results; the disabled menu
// entries only show this to the user. An empty reason hides the note as well.
void TimingDiagramWindow::ShowNothing(const QString& why) {
    Wave.reset();
    Canvas->SetPicture({}, {});
    Canvas->hide();
    lblNote->setText(why);
    lblNote->setVisible(!why.isEmpty());
    mnuExportSvg->setEnabled(false);
    mnuExportPng->setEnabled(false);
}

// The light inks are used whatever the window's palette, while the picture is the very one on
// screen. An empty string means there is nothing to export, and ExportSvg then stops.
std::string TimingDiagramWindow::SvgText() const {
    if (!Wave)
        return {};
    return DiagramSvg(Canvas->Picture(), LightInks(), "Timing diagram of " + Wave->Text,
                      DescribeWaveform(*Wave));
}

QImage TimingDiagramWindow::PngImage() const {
    if (!Wave)
        return {};
    return DiagramImage(Canvas->Picture(), LightInks(), PngScale);
}

void TimingDiagramWindow::ExportSvg() {
    const std::string svg = SvgText();
    if (svg.empty())
        return;
    Export(QStringLiteral("svg"), QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
}

void TimingDiagramWindow::ExportPng() {
    const QImage image = PngImage();
    if (image.isNull())
        return;
    // The image is encoded in memory first, so a failure is reported before the user is asked for
    // a file, and Export can write both kinds as plain bytes.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        Tk.MessageBox(QStringLiteral("The picture could not be made."), MsgButtons::Ok,
                      MsgIcon::Critical, QStringLiteral("Export PNG"));
        return;
    }
    Export(QStringLiteral("png"), bytes);
}

void TimingDiagramWindow::Export(const QString& kind, const QByteArray& bytes) {
    // A reference, so the folder stored below lasts until the next export; SVG and PNG each
    // remember their own.
    FileDialogState& dialog = kind == QLatin1String("svg") ? SvgDialog : PngDialog;
    if (dialog.InitialFolder.isEmpty())
        dialog.InitialFolder = DialogStartFolder();
    // Suggested anew each time, since the waveform may have changed since the last export.
    dialog.FileName = QDir(dialog.InitialFolder).filePath(SuggestedName(Wave, kind));
    if (!Tk.ShowSave(dialog))
        return;
    // The folder is remembered before the write, so after a failed write the next dialog still
    // opens where the user chose to save.
    RememberDialogFolder(dialog.FileName);
    dialog.InitialFolder = QFileInfo(dialog.FileName).absolutePath();
    // An empty reason means the file was written; otherwise the text goes into the message.
    const QString reason = SaveFileAtomically(dialog.FileName, bytes);
    if (!reason.isEmpty())
        Tk.MessageBox(
            QStringLiteral("The file %1 could not be written: %2.").arg(dialog.FileName, reason),
            MsgButtons::Ok, MsgIcon::Critical, dialog.Title);
}

} // namespace pelmora
