// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Lab records on paper and in PDF: a program's source or listing, pages
// headed by the file name, the date and "Page n of m".

#include <QString>
#include <QStringList>

class QPagedPaintDevice;

namespace pelmora {

struct PrintedText {
    QString Name; // the file name in the heading
    QString Date; // as the heading shows it
    QStringList Lines;
    bool LineNumbers = true;
    // The editor's colouring of mnemonics and comments (the light scheme,
    // for paper); off: the text as it is.
    bool Highlight = true;
    bool Colours = true; // off: black and white, bold and italic kept
    QString Headings;    // a row under the heading on every page (the listing's columns)
};

// Paints every page onto device (a printer, a PDF writer, a preview);
// the number of pages.
int PaintPrintedText(QPagedPaintDevice& device, const PrintedText& text);

// The PDF of text, written whole to path with the one save routine; empty
// when written, else why not.
QString WritePdf(const QString& path, const PrintedText& text);

// Today's date as the heading shows it: "4 January 2027".
QString PrintDate();

} // namespace pelmora
