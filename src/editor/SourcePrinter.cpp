// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/SourcePrinter.h"

#include "editor/AsmHighlighter.h"
#include "editor/SourceEditor.h"
#include "editor/core/PrintPages.h"
#include "files/FileWrite.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <vector>

namespace pelmora {

namespace {

// The formats of each character of each line, as the editor colours them.
std::vector<std::vector<QTextCharFormat>> LineFormats(const QStringList& lines, bool highlight) {
    std::vector<std::vector<QTextCharFormat>> formats(static_cast<std::size_t>(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Every character starts with a default format, so the painter can index any position even
        // when highlighting is off or leaves a character uncoloured.
        formats[static_cast<std::size_t>(i)].resize(static_cast<std::size_t>(lines[i].size()));
    }
    if (!highlight) {
        return formats;
    }
    QTextDocument document;
    // Joined by line feeds, the lines become text blocks in the same order, so the loop below can
    // walk blocks and lines in step.
    document.setPlainText(lines.join(QLatin1Char('\n')));
    AsmHighlighter highlighter(&document);
    // Attaching a document only schedules the highlighting for the event loop; the formats are
    // read right away, so it has to run now.
    highlighter.rehighlight();
    int i = 0;
    for (QTextBlock block = document.begin(); block.isValid() && i < lines.size();
         block = block.next(), ++i) {
        auto& line = formats[static_cast<std::size_t>(i)];
        // The highlighter keeps its colours in the block's layout, not in the document's own
        // character formats. Where ranges overlap, the later one wins.
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            for (int c = range.start; c < range.start + range.length; ++c) {
                if (c >= 0 && static_cast<std::size_t>(c) < line.size()) {
                    line[static_cast<std::size_t>(c)] = range.format;
                }
            }
        }
    }
    return formats;
}

QFont PrintFont() {
    QFont font = SourceFont();
    // A fixed size for paper, whatever size SourceFont gives.
    font.setPointSizeF(9.5);
    return font;
}

} // namespace

QString PrintDate() {
    // The locale is fixed so that the month's name does not follow the system's language.
    return QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("d MMMM yyyy"));
}

// Works in character cells: it measures one cell, has LayOutPages cut the text into rows of cells,
// then paints page by page. Columns are placed by multiplying the width of "M", which needs a
// fixed-width font.
int PaintPrintedText(QPagedPaintDevice& device, const PrintedText& text) {
    // The margins come before the painter and the measuring, since the device's width and height
    // depend on them.
    device.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    QPainter painter(&device);
    const QFont font = PrintFont();
    QFont bold = font;
    bold.setBold(true);
    painter.setFont(font);
    // Measured for the device, so the results are in its pixels: at 300 dots per inch, 9.5 points
    // come to about 40.
    const QFontMetricsF metrics(font, &device);
    const double charWidth = metrics.horizontalAdvance(QLatin1Char('M'));
    const double rowHeight = metrics.lineSpacing();
    const QRectF page(0, 0, device.width(), device.height());

    QStringList lines;
    for (const QString& line : text.Lines) {
        // ExpandTabs counts bytes, and Latin-1 has one byte per character, so its tab stops fall
        // on true columns. In UTF-8 an accented letter would count as two.
        const QByteArray latin = line.toLatin1();
        lines << QString::fromLatin1(
            ExpandTabs(std::string_view(latin.constData(), static_cast<std::size_t>(latin.size())))
                .c_str());
    }
    // Taken after the tabs are expanded, so that format indexes match the characters painted.
    const auto formats = LineFormats(lines, text.Highlight);
    const int digits =
        static_cast<int>(QString::number(std::max<qsizetype>(1, lines.size())).size());
    // With 120 lines the gutter is 3 + 2 = 5 cells; numbers end at the fourth, which leaves one
    // cell clear before the text.
    const double gutter = text.LineNumbers ? (digits + 2) * charWidth : 0;
    // The rule lies at 1.3 rows and the column headings start at 1.6, so the text begins below
    // them at 3.2, or at 2 without headings.
    const double top = rowHeight * (text.Headings.isEmpty() ? 2.0 : 3.2);
    const int columns = std::max(1, static_cast<int>((page.width() - gutter) / charWidth));
    const int rows = std::max(1, static_cast<int>((page.height() - top) / rowHeight));

    std::vector<int> lengths;
    for (const QString& line : lines) {
        lengths.push_back(static_cast<int>(line.size()));
    }
    const std::vector<PrintedPage> pages = LayOutPages(lengths, columns, rows);
    const QColor ink = Qt::black;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // The painter already stands on the first page, so only later ones are started here.
        if (p > 0) {
            device.newPage();
        }
        // The heading: the file name, the date, the page; a rule under it.
        painter.setPen(ink);
        // The previous page may have ended in another pen and font, so both are set anew.
        painter.setFont(bold);
        const QRectF heading(0, 0, page.width(), rowHeight);
        painter.drawText(heading, Qt::AlignLeft | Qt::AlignVCenter, text.Name);
        painter.setFont(font);
        painter.drawText(heading, Qt::AlignHCenter | Qt::AlignVCenter, text.Date);
        painter.drawText(heading, Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromStdString(
                             PageOfPages(static_cast<int>(p) + 1, static_cast<int>(pages.size()))));
        painter.drawLine(QPointF(0, rowHeight * 1.3), QPointF(page.width(), rowHeight * 1.3));
        if (!text.Headings.isEmpty()) {
            painter.setFont(bold);
            // Drawing at a point places the baseline, hence the added ascent.
            painter.drawText(QPointF(gutter, rowHeight * 1.6 + metrics.ascent()), text.Headings);
            painter.setFont(font);
        }

        double y = top;
        for (const PrintedRow& row : pages[p]) {
            const QString& line = lines[row.Line];
            if (text.LineNumbers && row.First) {
                painter.setPen(text.Colours ? QColor(0x60, 0x60, 0x60) : ink);
                painter.setFont(font);
                painter.drawText(QRectF(0, y, gutter - charWidth, rowHeight),
                                 Qt::AlignRight | Qt::AlignVCenter, QString::number(row.Line + 1));
            }
            // Runs of one format, each where its columns are.
            const auto& format = formats[static_cast<std::size_t>(row.Line)];
            int c = row.Start;
            while (c < row.Start + row.Length) {
                int end = c + 1;
                while (end < row.Start + row.Length && format[static_cast<std::size_t>(end)] ==
                                                           format[static_cast<std::size_t>(c)]) {
                    ++end;
                }
                const QTextCharFormat& f = format[static_cast<std::size_t>(c)];
                QFont runFont = font;
                runFont.setBold(f.fontWeight() >= QFont::Bold);
                runFont.setItalic(f.fontItalic());
                painter.setFont(runFont);
                const bool coloured = text.Colours && f.hasProperty(QTextFormat::ForegroundBrush);
                painter.setPen(coloured ? f.foreground().color() : ink);
                // The position is counted from the row's start, not the line's: in a row starting
                // at 80, a run at 85 is drawn five cells in. Placing each run by its column keeps
                // bold or italic widths from shifting what follows.
                painter.drawText(
                    QPointF(gutter + (c - row.Start) * charWidth, y + metrics.ascent()),
                    line.mid(c, end - c));
                c = end;
            }
            y += rowHeight;
        }
    }
    return static_cast<int>(pages.size());
}

QString WritePdf(const QString& path, const PrintedText& text) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer's scope ends before the buffer is read, so the bytes are those of the
        // finished PDF.
        QPdfWriter writer(&buffer);
        writer.setTitle(text.Name);
        writer.setCreator(QStringLiteral("Pelmora"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        PaintPrintedText(writer, text);
    }
    const QByteArray& bytes = buffer.data();
    // The PDF is built in memory first, so path is not touched until all its bytes exist.
    const std::string error = WriteFileAtomically(
        QFile::encodeName(path).toStdString(),
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return QString::fromStdString(error);
}

} // namespace pelmora
