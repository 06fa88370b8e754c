// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/AsmHighlighter.h"

#include "assembler/InstructionTable.h"
#include "editor/core/SourceText.h"
#include "processor/OpcodeDescription.h"
#include "ui/Theme.h"

#include <algorithm>

namespace pelmora {

namespace {

// No word longer than the longest mnemonic of any set is looked up.
constexpr qsizetype LongestMnemonic = [] {
    std::size_t longest = 0;
    for (const OpcodeDescription& d : Opcodes)
        longest = std::max(longest, d.Mnemonic.size());
    return static_cast<qsizetype>(longest);
}();

} // namespace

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
    CommentMnemonic.setForeground(ToQColor(scheme.Comment));
}

void AsmHighlighter::SetFullInstructionSet(bool on) {
    QSet<QString> words;
    for (const std::string& word : SplitWords(on ? FullMnemonicGroupList : MnemonicGroupList))
        words.insert(QString::fromLatin1(word.data(), static_cast<qsizetype>(word.size())));
    if (words == Mnemonics)
        return;
    Mnemonics = std::move(words);
    rehighlight();
}

bool AsmHighlighter::IsMnemonic(QStringView word) const {
    if (word.size() > LongestMnemonic)
        return false;
    return Mnemonics.contains(word.toString().toUpper());
}

void AsmHighlighter::highlightBlock(const QString& text) {
    const qsizetype length = text.size();
    const qsizetype comment = text.indexOf(QLatin1Char(';'));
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
            const bool inComment = comment >= 0 && start > comment;
            setFormat(static_cast<int>(start), static_cast<int>(i - start),
                      inComment ? CommentMnemonic : Mnemonic);
        }
    }
}

} // namespace pelmora
