// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "processor/OpcodeDescription.h"
#include "ui/core/ColourScheme.h"

#include <QColor>
#include <QPlainTextEdit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

class AsmHighlighter;
class LineGutter;

// The source editor `txtCode`. Outside callers see the editor's text model:
// 8-bit text with CR LF line breaks and positions counted from 0, a line
// break counting as two characters. The document inside holds one block
// per line; PositionAdapter converts between the two.
class SourceEditor : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit SourceEditor(QWidget* parent = nullptr);
    ~SourceEditor() override;

    // The whole text, CR LF line breaks, one byte per character (Latin-1).
    std::string Text() const;
    // Replaces the whole text; CR LF, LF and CR all count as line breaks.
    // Raises the change notification and starts a fresh undo history.
    void SetText(std::string_view text);
    int TextLength() const;
    // The colouring of the five mnemonics of the whole documented 8085.
    void SetFullInstructionSet(bool on);
    // The colouring of the mnemonics of a set (the chip's undocumented too).
    void SetInstructionSet(OpcodeSet set);
    // The colouring of the extended syntax's directives and comments.
    void SetExtendedSyntax(bool on);

    int SelStart() const;
    int SelLength() const;
    std::string SelText() const;
    // The selection as plain text with "\n" line breaks, for the clipboard.
    QString SelectedPlainText() const;
    // Collapses the selection at start and brings it into view.
    void SetSelStart(int start);
    // Selects length characters from the selection start.
    void SetSelLength(int length);
    void Select(int start, int length);

    // Replaces the selection, or inserts at the caret when nothing is
    // selected, as one undoable edit; the caret ends after the text. Any line
    // break form in text becomes a line break, and a character that does
    // not fit in 8 bits becomes "?".
    void ReplaceSelection(const QString& text);
    // Inserts one line break at each position (ascending, counted in the
    // text before any insertion) as one undoable edit and one change
    // notification. The caret ends after the last break inserted.
    void InsertLineBreaks(const std::vector<int>& positions);

    // Selects line `line` (from 1). Line 0 (execution has left the assembled
    // program; the run loop sets Halted) removes the selection, leaving the
    // caret at the selection's start.
    // Selects the line and shows it from its start (unless its instruction
    // is wider than the editor).
    void GotoLine(std::int16_t line);

    // The key code of the last key pressed in the editor; 0 at start.
    std::int16_t LastKeyCode() const { return LastKey; }

    // Colours the whole text again; that is no edit of the text.
    void Recolour();
    // The background, text, colouring and selection colours of a scheme.
    void ApplyScheme(const ColourScheme& scheme);

    // Breakpoints by line (from 1). They are kept on the document's lines,
    // so they move with text inserted or deleted above them and go with a
    // deleted line; a new text (SetText) has none.
    bool HasBreakpoint(int line) const;
    // Returns whether the line holds one now.
    bool ToggleBreakpoint(int line);
    void ClearBreakpoints();
    // Ascending.
    std::vector<int> BreakpointLines() const;
    // The caret's line, from 1.
    int CaretLine() const;

    // For the gutter: its width for the editor's font and line count, its
    // painting, and a click at height y.
    int GutterWidth() const;
    void PaintGutter(QWidget& gutter, const QRect& area);
    void GutterClicked(int y);

Q_SIGNALS:
    // After every edit of the text, however made (typing, undo, the
    // commands, SetText), and never for a change of colours alone.
    void TextEdited();
    // SetText put a whole new text in (a program switch: New, Open, an
    // example, a recent file), after its TextEdited.
    void TextReplaced();
    // A breakpoint was toggled or cleared (moving with its line is no change).
    void BreakpointsChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void SetDocSelection(int anchor, int position);
    void UpdateGutterWidth();
    void UpdateGutter(const QRect& rect, int dy);
    void KeepMarkOnItsText(int position, int removed, int added);
    void DescribeCaretLine();
    void ShowLineFromItsStart();

    AsmHighlighter* Colouring;
    LineGutter* Gutter;
    QColor GutterBackground;
    QColor LineNumberColour;
    QString CaretDescription;
    bool Recolouring = false;
    std::int16_t LastKey = 0;
};

// "Courier New" 11.25 pt, else "Liberation Mono" (same metrics), else the
// system's fixed font at that size.
QFont SourceFont();

} // namespace pelmora
