// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/AsmHighlighter.h"

#include "assembler/Directives.h"
#include "assembler/InstructionTable.h"
#include "editor/core/SourceText.h"
#include "processor/OpcodeDescription.h"
#include "ui/Theme.h"

#include <algorithm>
#include <vector>

namespace pelmora {

namespace {

// No word longer than the longest mnemonic of any set is looked up.
constexpr qsizetype LongestMnemonic = [] {
    // Worked out at compile time from the Opcodes table, so a longer mnemonic added there raises
    // the limit by itself.
    std::size_t longest = 0;
    for (const OpcodeDescription& d : Opcodes)
        longest = std::max(longest, d.Mnemonic.size());
    return static_cast<qsizetype>(longest);
}();

} // namespace

// Starts with the words of MnemonicGroupList and no directives, which means the classic syntax.
// The formats are built by copying, so Plain must have its weight and slant before Mnemonic and
// Comment are taken from it, and Comment its italics before CommentMnemonic is. The colours come
// last, from SetScheme.
AsmHighlighter::AsmHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
    for (const std::string& word : SplitWords(MnemonicGroupList))
        Mnemonics.insert(QString::fromLatin1(word.data(), static_cast<qsizetype>(word.size())));

    Plain.setFontWeight(QFont::Normal);
    Plain.setFontItalic(false);

    Mnemonic = Plain;
    Mnemonic.setFontWeight(QFont::Bold);

    Comment = Plain;
    Comment.setFontItalic(true);

    CommentMnemonic = Comment;
    CommentMnemonic.setFontWeight(QFont::Bold);
    SetScheme(LightScheme());
}

void AsmHighlighter::SetScheme(const ColourScheme& scheme) {
    Plain.setForeground(ToQColor(scheme.EditorText));
    Mnemonic.setForeground(ToQColor(scheme.Mnemonic));
    Comment.setForeground(ToQColor(scheme.Comment));
    // The same colour as the comment around it: a mnemonic in a comment differs by its bold weight
    // alone.
    CommentMnemonic.setForeground(ToQColor(scheme.Comment));
}

void AsmHighlighter::SetFullInstructionSet(bool on) {
    SetInstructionSet(on ? OpcodeSet::WholeDocumented : OpcodeSet::Classic);
}

// The new words are gathered aside and compared first, because rehighlight goes over the whole
// document and is worth it only when the set has changed.
void AsmHighlighter::SetInstructionSet(OpcodeSet set) {
    QSet<QString> words;
    for (const std::string& word : SplitWords(MnemonicGroupListOf(set)))
        words.insert(QString::fromLatin1(word.data(), static_cast<qsizetype>(word.size())));
    // The chip's further mnemonics stand in a table of their own, so they are added to the group
    // list's words.
    if (set == OpcodeSet::Chip)
        for (const OtherMnemonic& other : ChipOtherMnemonics)
            words.insert(
                QString::fromLatin1(other.Name.data(), static_cast<qsizetype>(other.Name.size())));
    if (words == Mnemonics)
        return;
    Mnemonics = std::move(words);
    rehighlight();
}

// Off leaves the set empty, and that emptiness is the switch: highlightBlock takes the classic
// path when Directives is empty. Anything that fills the set therefore turns on the extended
// comments too.
void AsmHighlighter::SetExtendedSyntax(bool on) {
    QSet<QString> words;
    if (on) {
        for (const Directive& d : DirectiveTable())
            words.insert(QString::fromLatin1(d.Name.data(), static_cast<qsizetype>(d.Name.size())));
    }
    if (words == Directives)
        return;
    Directives = std::move(words);
    rehighlight();
}

bool AsmHighlighter::IsDirective(QStringView word) const {
    return !Directives.isEmpty() && Directives.contains(word.toString().toUpper());
}

bool AsmHighlighter::IsMnemonic(QStringView word) const {
    // Tested before the word is copied and put in upper case, which spares long identifiers that
    // work on each pass.
    if (word.size() > LongestMnemonic)
        return false;
    return Mnemonics.contains(word.toString().toUpper());
}

void AsmHighlighter::highlightBlock(const QString& text) {
    if (!Directives.isEmpty()) {
        HighlightExtended(text);
        return;
    }
    const qsizetype length = text.size();
    const qsizetype comment = text.indexOf(QLatin1Char(';'));
    // A later setFormat overrides an earlier one on the same characters, so the order is the whole
    // line, then the comment, then the single words.
    setFormat(0, static_cast<int>(length), Plain);
    if (comment >= 0)
        setFormat(static_cast<int>(comment), static_cast<int>(length - comment), Comment);

    qsizetype i = 0;
    while (i < length) {
        if (!IsWordChar(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < length && IsWordChar(text[i]))
            ++i;
        if (IsMnemonic(QStringView(text).mid(start, i - start))) {
            // In "MOV A,B ; use MOV" the comment starts at 8: the first word, at 0, gets Mnemonic
            // and the last, at 14, CommentMnemonic. The ";" is no word character, so start cannot
            // equal comment.
            const bool inComment = comment >= 0 && start > comment;
            setFormat(static_cast<int>(start), static_cast<int>(i - start),
                      inComment ? CommentMnemonic : Mnemonic);
        }
    }
}

// The extended syntax's comments: ";" and "//" to the end of the line, "/*"
// to "*/" over lines (block state 1: a "/*" is still open), none inside a
// quoted string.
void AsmHighlighter::HighlightExtended(const QString& text) {
    const qsizetype length = text.size();
    setFormat(0, static_cast<int>(length), Plain);
    // One flag for each character. The first pass sets the flags, the second colours the runs of
    // comment and the third looks up the words, taking their format from the flags.
    std::vector<bool> inComment(static_cast<std::size_t>(length), false);
    // Qt gives -1 before the first line, which counts as no open comment. An empty line inside a
    // comment skips the loop and passes the open state on.
    bool block = previousBlockState() == 1;
    // Null outside a string, else the quote character that will close it. It is local, so a string
    // left open ends with its line.
    QChar quote;
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < length ? text[i + 1] : QChar();
        if (block) {
            inComment[static_cast<std::size_t>(i)] = true;
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                // In range, since next is a null character at the end of the line and could not
                // have been "/".
                inComment[static_cast<std::size_t>(i + 1)] = true;
                ++i;
                block = false;
            }
        } else if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';') || (c == QLatin1Char('/') && next == QLatin1Char('/'))) {
            std::fill(inComment.begin() + i, inComment.end(), true);
            break;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            inComment[static_cast<std::size_t>(i)] = true;
            inComment[static_cast<std::size_t>(i + 1)] = true;
            ++i;
            block = true;
        }
    }
    setCurrentBlockState(block ? 1 : 0);
    for (qsizetype i = 0; i < length;) {
        const qsizetype start = i;
        const bool comment = inComment[static_cast<std::size_t>(i)];
        while (i < length && inComment[static_cast<std::size_t>(i)] == comment)
            ++i;
        if (comment)
            setFormat(static_cast<int>(start), static_cast<int>(i - start), Comment);
    }
    for (qsizetype i = 0; i < length;) {
        if (!IsWordChar(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < length && IsWordChar(text[i]))
            ++i;
        const QStringView word = QStringView(text).mid(start, i - start);
        if (IsMnemonic(word) || IsDirective(word)) {
            // The flag of the first character holds for the whole word, as the marks that open or
            // close a comment contain no word characters.
            setFormat(static_cast<int>(start), static_cast<int>(i - start),
                      inComment[static_cast<std::size_t>(start)] ? CommentMnemonic : Mnemonic);
        }
    }
}

} // namespace pelmora
