// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowFixture.h"
#include "editor/AsmHighlighter.h"
#include "editor/SourceEditor.h"
#include "panel/MemoryPanel.h"
#include "panel/RegisterPanel.h"
#include "support/GuardedFifo.h"
#include "ui/ElidedLabel.h"
#include "ui/ProgramSettings.h"
#include "ui/Theme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QTextBlock>
#include <QTextLayout>

namespace pelmora::testing {
namespace {

// Tests how the main window looks and where it opens, by reading live widgets and the saved
// settings. For colours, DrawnColours loads a sample line into the editor and collects pairs of
// text and background, which ExpectReadable then holds to a minimum contrast and the light-desktop
// test also compares with fixed values. The application palette is shared by the whole process, so
// the fixture sets it before each colour test and again afterwards. The geometry tests write or
// read the same settings group around Open(), and destroy one window before they open the next.
QPalette DarkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(53, 53, 53));
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(42, 42, 42));
    p.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, QColor(53, 53, 53));
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    return p;
}

// Drops the alpha channel and narrows each channel to a byte. QColor reports 0 to 255 here, so the
// casts lose nothing.
Rgb Of(const QColor& c) {
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
            static_cast<std::uint8_t>(c.blue())};
}

// A text colour as drawn, with the background it is drawn on.
struct Drawn {
    // Also a key: ExpectReadable skips roles that end in "selection", and the light-desktop test
    // looks its expected colours up by this text. Renaming a role silently drops it from those
    // checks.
    QString Role;
    QColor Text;
    QColor Background;
};

// The foreground the highlighter gave the first character of word.
QColor ColourOf(const SourceEditor& editor, const QString& word) {
    // Only the first block is searched, so the sample has to be a single line. In "LOOP: MVI A,05
    // ; count down" the word MVI starts at 6, and a range with start 6 and length 3 covers
    // positions 6 to 8.
    const QTextBlock block = editor.document()->firstBlock();
    const int at = static_cast<int>(block.text().indexOf(word));
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        if (range.start <= at && at < range.start + range.length)
            return range.format.foreground().color();
    // Reached when the word is absent (at is -1, which no range covers) or carries no format. The
    // invalid colour is not equal to Qt::black, so a label that lost its format can't pass for a
    // black one.
    return {};
}

// The gutter paints itself: its colours are read from its picture, the
// line numbers' as the pixel that stands out most from the background.
Drawn GutterColours(SourceEditor& editor) {
    auto* gutter = editor.findChild<QWidget*>(QStringLiteral("gutCode"));
    const QImage picture = gutter->grab().toImage();
    // The bottom left pixel stands for the background, which holds as long as no digit is painted
    // in that corner.
    const QColor background = picture.pixelColor(0, picture.height() - 1);
    QColor numbers = background;
    // The search starts from the background itself, whose contrast with itself is 1. Blended
    // pixels at a digit's edge lose to its solid core, and a gutter that draws no numbers gives
    // back the background twice and so fails the contrast check.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (const QColor c = picture.pixelColor(x, y);
                ContrastRatio(Of(c), Of(background)) > ContrastRatio(Of(numbers), Of(background)))
                numbers = c;
    return {QStringLiteral("line number"), numbers, background};
}

// Every colour pair the window draws text in, read from the widgets.
std::vector<Drawn> DrawnColours(MainWindow& w) {
    auto* editor = Control<SourceEditor>(w, "txtCode");
    // One line with a label, a mnemonic and a comment, so that each ColourOf call below finds its
    // word in the first block. This replaces whatever the editor held.
    editor->SetText("LOOP: MVI A,05 ; count down");
    const QPalette e = editor->palette();
    std::vector<Drawn> drawn;
    // Both groups are read because a palette may give a window without focus other colours. The
    // highlighter's colours are the same in both rounds; only the base they are set against can
    // differ.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        const QColor base = e.color(group, QPalette::Base);
        drawn.push_back({QStringLiteral("editor text"), e.color(group, QPalette::Text), base});
        drawn.push_back({QStringLiteral("label"), ColourOf(*editor, QStringLiteral("LOOP")), base});
        drawn.push_back(
            {QStringLiteral("mnemonic"), ColourOf(*editor, QStringLiteral("MVI")), base});
        drawn.push_back({QStringLiteral("comment"), ColourOf(*editor, QStringLiteral(";")), base});
        drawn.push_back({QStringLiteral("editor selection"),
                         e.color(group, QPalette::HighlightedText),
                         e.color(group, QPalette::Highlight)});
    }
    drawn.push_back(GutterColours(*editor));
    auto* grid = Control<QTableView>(w, "grdRAM");
    const QAbstractItemModel* model = grid->model();
    // Row 0 is enough: column 0 holds the address and column 1 the data. Their colours come from
    // the model's roles, not from the grid's palette.
    for (const int column : {0, 1}) {
        const QModelIndex cell = model->index(0, column);
        drawn.push_back({column == 0 ? QStringLiteral("address") : QStringLiteral("data"),
                         cell.data(Qt::ForegroundRole).value<QBrush>().color(),
                         cell.data(Qt::BackgroundRole).value<QBrush>().color()});
    }
    drawn.push_back({QStringLiteral("grid selection"),
                     grid->palette().color(QPalette::Active, QPalette::HighlightedText),
                     grid->palette().color(QPalette::Active, QPalette::Highlight)});
    auto* byteEditor = grid->viewport()->findChild<QLineEdit*>(QStringLiteral("txtEdit"));
    drawn.push_back({QStringLiteral("byte editor"), byteEditor->palette().color(QPalette::Text),
                     byteEditor->palette().color(QPalette::Base)});
    // Every line edit in the register frame is added under its own object name, which is how the
    // light-desktop test can ask for txtA and txtTstates.
    for (auto* box : w.Registers().findChildren<QLineEdit*>())
        drawn.push_back({box->objectName(), box->palette().color(QPalette::Text),
                         box->palette().color(QPalette::Base)});
    // The frames' captions and labels are the desktop's own pair.
    drawn.push_back({QStringLiteral("window"), w.palette().color(QPalette::WindowText),
                     w.palette().color(QPalette::Window)});
    return drawn;
}

// On a light desktop the selection is the desktop's own, as it always was.
void ExpectReadable(MainWindow& w, bool selectionToo = true) {
    for (const Drawn& d : DrawnColours(w)) {
        if (!selectionToo && d.Role.endsWith(QStringLiteral("selection")))
            continue;
        // EXPECT rather than ASSERT, so one run reports every unreadable pair with its role and
        // both colours.
        EXPECT_GE(ContrastRatio(Of(d.Text), Of(d.Background)), ReadableContrast)
            << d.Role.toStdString() << " " << d.Text.name().toStdString() << " on "
            << d.Background.name().toStdString();
    }
}

class WindowLooksTest : public WindowTest {
protected:
    // The style is set first because standardPalette() is then asked of the new style. With Fusion
    // and its own palette the colours don't depend on the desktop that runs the tests.
    void SetUp() override {
        WindowTest::SetUp();
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(QApplication::style()->standardPalette());
    }
    // Puts the style's standard palette back, so a dark palette set by one test doesn't reach the
    // next.
    void TearDown() override {
        WindowTest::TearDown();
        QApplication::setPalette(QApplication::style()->standardPalette());
    }
};

// A status text too long for the window is cut with an ellipsis, whole in
// its tooltip and accessible description, and never widens the window.
TEST_F(WindowLooksTest, ALongStatusIsElidedNotWidened) {
    MainWindow& w = Open();
    // Taken before the long text is shown, to compare with the width afterwards.
    const int width = w.width();
    const QString longText =
        QStringLiteral("ADD B: 3A + C6 = 100h, A = 00; Z=1 result 0; CY=1 carry out of bit 7; ")
            .repeated(4);
    w.ShowStatus(longText);
    const auto* status = Control<ElidedLabel>(w, "lblRunStatus");
    EXPECT_TRUE(status->ShownText().endsWith(QStringLiteral("\u2026")));
    EXPECT_EQ(status->toolTip(), longText);
    EXPECT_EQ(status->accessibleDescription(), longText);
    EXPECT_EQ(w.width(), width);
}

TEST_F(WindowLooksTest, DarkDesktopGetsTheDarkSchemeEverywhere) {
    // Set before Open(), so the window is built on a dark desktop. The switch while it is running
    // is tested separately below.
    QApplication::setPalette(DarkPalette());
    MainWindow& w = Open();
    ExpectReadable(w);
    auto* editor = Control<SourceEditor>(w, "txtCode");
    EXPECT_EQ(Of(editor->palette().color(QPalette::Base)), DarkScheme().EditorBackground);
    // The line a step points at stays marked when the focus leaves.
    EXPECT_EQ(editor->palette().color(QPalette::Inactive, QPalette::Highlight),
              editor->palette().color(QPalette::Active, QPalette::Highlight));
}

TEST_F(WindowLooksTest, LightDesktopKeepsTheClassicColoursAndFollowsASwitch) {
    MainWindow& w = Open();
    // Read from the palette rather than written as a number, since it belongs to the style. It
    // must be taken before the dark palette is set further down.
    const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    const std::map<QString, QColor> expected = {
        {QStringLiteral("editor text"), Qt::black},
        {QStringLiteral("label"), Qt::black},
        {QStringLiteral("mnemonic"), QColor(0, 0, 255)},
        {QStringLiteral("comment"), QColor(125, 0, 0)},
        {QStringLiteral("address"), Qt::black},
        {QStringLiteral("data"), Qt::black},
        {QStringLiteral("byte editor"), Qt::black},
    };
    const std::map<QString, QColor> backgrounds = {
        {QStringLiteral("editor text"), Qt::white},
        {QStringLiteral("address"), QColor(228, 255, 204)},
        {QStringLiteral("data"), QColor(253, 255, 199)},
        {QStringLiteral("byte editor"), QColor(253, 255, 199)},
        {QStringLiteral("editor selection"), highlight},
        {QStringLiteral("txtA"), QColor(224, 224, 224)},
        {QStringLiteral("txtTstates"), QColor(224, 224, 224)},
    };
    // A role missing from a map is not compared there. The editor's roles come twice, for the
    // active and the inactive group, and both must match.
    for (const Drawn& d : DrawnColours(w)) {
        if (const auto text = expected.find(d.Role); text != expected.end()) {
            EXPECT_EQ(d.Text, text->second) << d.Role.toStdString();
        }
        if (const auto back = backgrounds.find(d.Role); back != backgrounds.end()) {
            EXPECT_EQ(d.Background, back->second) << d.Role.toStdString();
        }
    }
    ExpectReadable(w, false);

    // The desktop turns dark while the program runs; colours are no edit.
    auto* editor = Control<SourceEditor>(w, "txtCode");
    // Created only now, after DrawnColours has replaced the text, so that it counts nothing but
    // what the palette change causes.
    QSignalSpy edits(editor, &SourceEditor::TextEdited);
    QApplication::setPalette(DarkPalette());
    // Outside a running event loop Qt tells no widget; this is what it sends.
    QEvent changed(QEvent::ApplicationPaletteChange);
    // sendEvent delivers before it returns, so the checks below already see the new colours.
    QApplication::sendEvent(&w, &changed);
    EXPECT_EQ(edits.count(), 0);
    EXPECT_EQ(Of(editor->palette().color(QPalette::Base)), DarkScheme().EditorBackground);
    // Relies on the sample line that DrawnColours left in the editor.
    EXPECT_EQ(ColourOf(*editor, QStringLiteral("MVI")), ToQColor(DarkScheme().Mnemonic));
    // Comes after the edit count because it sets the editor's text again.
    ExpectReadable(w);
}

using WindowGeometryTest = WindowTest;

// The primary screen without the space that panels and docks reserve.
QRect Available() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

TEST_F(WindowGeometryTest, SizeAndPlaceAreRememberedInAGroupOfTheirOwn) {
    MainWindow& first = Open();
    const QRect where(Available().topLeft() + QPoint(4, 30), first.minimumSizeHint());
    first.setGeometry(where);
    // Lets the move and resize events arrive before the window is closed.
    QApplication::processEvents();
    first.mnuExit_Click();
    // The window is gone before the settings are read, and the reference first must not be used
    // from here on.
    Window.reset();

    QSettings settings(QStringLiteral("Pelmora"), QStringLiteral("Pelmora"));
    EXPECT_EQ(settings.value(QStringLiteral("Window/Geometry/width")).toInt(), where.width());
    EXPECT_EQ(settings.value(QStringLiteral("Window/Geometry/left")).toInt(), where.x());
    EXPECT_FALSE(settings.value(QStringLiteral("Window/Geometry/maximised")).toBool());
    // The memory columns' group holds nothing else.
    settings.beginGroup(QStringLiteral("meminfo"));
    EXPECT_EQ(settings.childKeys().size(), 4);
    settings.endGroup();

    // Only this flag changes; the saved place stays. The second window must therefore open
    // maximised and still know the place it returns to.
    settings.setValue(QStringLiteral("Window/Geometry/maximised"), true);
    // Writes the change out before the next window reads the settings.
    settings.sync();
    MainWindow& second = Open();
    EXPECT_TRUE(second.isMaximized());
    EXPECT_EQ(second.normalGeometry().topLeft(), where.topLeft());
}

TEST_F(WindowGeometryTest, APlaceNoScreenShowsIsForgotten) {
    {
        // The braces matter: leaving them destroys the QSettings object, which writes its values
        // out before Open() reads them.
        QSettings settings(QStringLiteral("Pelmora"), QStringLiteral("Pelmora"));
        settings.beginGroup(QStringLiteral("Window/Geometry"));
        settings.setValue(QStringLiteral("left"), Available().right() + 500);
        settings.setValue(QStringLiteral("top"), 40);
        settings.setValue(QStringLiteral("width"), 900);
        settings.setValue(QStringLiteral("height"), 700);
    }
    MainWindow& w = Open();
    EXPECT_LT(w.geometry().left(), Available().right());
    // The saved size of 900 by 700 is dropped along with the place, and the client area has its
    // default size.
    EXPECT_EQ(w.ClientArea()->size(), QSize(792, 554));
}

TEST_F(WindowGeometryTest, ASettingsFileThatIsAPipeStartsWithDefaults) {
    const QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_TRUE(QDir(home).mkpath(QStringLiteral("Pelmora")));
    const QString conf = home + QStringLiteral("/Pelmora/Pelmora.conf");
    // A pipe can't be made where a file already stands.
    QFile::remove(conf);
    {
        // Held open for writing by the guard: were it read, the read would
        // see no settings rather than hang the test.
        const GuardedFifo fifo(QFile::encodeName(conf).toStdString());
        ASSERT_TRUE(fifo.Made());
        // Has to run before Open(): the text it returns is the one the window then shows in its
        // status bar.
        const QString refusal = GuardSettingsFiles();
        EXPECT_EQ(refusal, QStringLiteral("The settings file ") + conf +
                               QStringLiteral(" is not a regular file: Pelmora starts with its "
                                              "default settings and keeps none."));
        MainWindow& w = Open();
        EXPECT_EQ(Control<QLabel>(w, "lblRunStatus")->text(), refusal);
        EXPECT_EQ(w.ClientArea()->size(), QSize(792, 554));
        // What the run keeps goes to its own folder, never into the pipe.
        w.mnuExit_Click();
        // Destroyed while the pipe still exists, so the next check also covers anything written on
        // closing.
        Window.reset();
        EXPECT_TRUE(QFileInfo(conf).exists() && !QFileInfo(conf).isFile());
    }
    QFile::remove(conf);
    // QSettings paths hold for the whole process. Both formats are pointed back at the test's
    // folder, after which the guard must find nothing to refuse and the earlier refusal must be
    // cleared.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, home);
    EXPECT_EQ(GuardSettingsFiles(), QString());
    EXPECT_EQ(SettingsRefusal(), QString());
}

TEST_F(WindowGeometryTest, EditedValuesNearTheIntLimitsLeaveTheWindowOnTheScreen) {
    // 64 bits wide, because the cases go past an int. In the first, 2147448112 + 40000 =
    // 2147488112, which is 4465 over the largest int; in the second, left plus width is just 200.
    struct Saved {
        qint64 Left, Top, Width, Height;
    };
    // The first one's right edge overflowed an int; the second was cut down
    // to the screen's width but kept its far-left place.
    const Saved cases[] = {{2147448112, 40, 40000, 700},
                           {-2147483000, 40, 2147483000LL + 200, 700},
                           {99999999999LL, -99999999999LL, 99999999999LL, 99999999999LL}};
    for (const Saved& c : cases) {
        SCOPED_TRACE(c.Left);
        {
            QSettings settings(QStringLiteral("Pelmora"), QStringLiteral("Pelmora"));
            settings.beginGroup(QStringLiteral("Window/Geometry"));
            settings.setValue(QStringLiteral("left"), c.Left);
            settings.setValue(QStringLiteral("top"), c.Top);
            settings.setValue(QStringLiteral("width"), c.Width);
            settings.setValue(QStringLiteral("height"), c.Height);
        }
        MainWindow& w = Open();
        // A window wholly off the screen gives an empty intersection, whose width fails the check.
        const QRect shown = w.geometry().intersected(Available());
        EXPECT_GE(shown.width(), 100) << w.geometry().x() << " " << w.geometry().width();
        w.mnuExit_Click();
        // Each round needs a new window, since the place is read on opening. Whatever closing
        // saved is overwritten by the next round's four values.
        Window.reset();
    }
}

} // namespace
} // namespace pelmora::testing
