// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QTextDocument;

namespace pelmora {

// The editor counts a line break as the two characters CR LF; a text
// document counts one block separator. These convert positions between the
// two counts. A CR LF position on the LF of a break maps to the end of that
// line; positions outside the text are clamped to it.
int ToDocPosition(const QTextDocument& document, int crlfPosition);
int ToCrLfPosition(const QTextDocument& document, int docPosition);

// Length of the document's text in CR LF characters.
int CrLfLength(const QTextDocument& document);

} // namespace pelmora
