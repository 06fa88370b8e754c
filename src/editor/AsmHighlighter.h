// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "processor/OpcodeDescription.h"
#include "ui/core/ColourScheme.h"

#include <QSet>
#include <QString>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace pelmora {

// Colours the source: the mnemonics as whole words in any letter case bold
// blue, comments from ";" to the end of the line dark red italic (a mnemonic
// inside one stays bold), everything else black and regular; on a dark
// desktop the same roles in the dark scheme's colours. Only changed lines are
// coloured again, and the caret is never touched.
class AsmHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    explicit AsmHighlighter(QTextDocument* document);

    // Whole-word matching: a word is a run of letters, digits and underscores.
    static bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

    bool IsMnemonic(QStringView word) const;
    // With the whole documented 8085, RST, EI, DI, RIM and SIM are coloured
    // too; with the chip, its ten undocumented mnemonics and JNX5 and JX5.
    void SetInstructionSet(OpcodeSet set);
    void SetFullInstructionSet(bool on);
    // With the extended syntax the directives (ORG, DB ...) are coloured as
    // the mnemonics are, and "//" and "/* */" comments as comments.
    void SetExtendedSyntax(bool on);
    bool IsDirective(QStringView word) const;
    // The colours of the formats; the text is coloured again by the caller.
    void SetScheme(const ColourScheme& scheme);
    qsizetype MnemonicCount() const { return Mnemonics.size(); }

protected:
    void highlightBlock(const QString& text) override;

private:
    void HighlightExtended(const QString& text);

    QSet<QString> Mnemonics;  // upper case
    QSet<QString> Directives; // upper case; empty in the classic syntax
    QTextCharFormat Plain;
    QTextCharFormat Mnemonic;
    QTextCharFormat Comment;
    QTextCharFormat CommentMnemonic;
};

} // namespace pelmora
