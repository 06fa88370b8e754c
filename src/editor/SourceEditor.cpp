// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/SourceEditor.h"

#include "editor/AsmHighlighter.h"
#include "editor/LineGutter.h"
#include "editor/PositionAdapter.h"
#include "editor/core/SourceText.h"
#include "ui/Theme.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>

namespace pelmora {

namespace {

constexpr std::int16_t TabKeyCode = 9;

// Key codes as the editor's key-down handling counts them: ASCII for the
// keys that have one (letters upper case), 0 for the others.
std::int16_t KeyCodeOf(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return TabKeyCode;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Delete:
        return 46;
    default:
        break;
    }
    const int key = event.key();
    return key >= 0x20 && key < 0x7F ? static_cast<std::int16_t>(key) : std::int16_t{0};
}

// Line breaks of any form, and the document's own separators, as "\n".
QString NormalizeBreaks(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    out.replace(QChar::LineSeparator, QLatin1Char('\n'));
    out.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return out;
}

bool FitsEightBits(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

// Source files hold one byte per character: a character beyond that goes in
// as "?" at once, so the editor never shows what a save would not keep.
QString SourceCharacters(const QString& text) {
    QString lines = NormalizeBreaks(text);
    if (FitsEightBits(lines))
        return lines;
    QString out;
    out.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QChar c = lines[i];
        if (c.isHighSurrogate() && i + 1 < lines.size() && lines[i + 1].isLowSurrogate())
            ++i;
        out += c.unicode() <= 0xFF ? c : QLatin1Char('?');
    }
    return out;
}

// A line's breakpoint is its block's user data, which Qt moves with the line
// and deletes with it.
class BreakpointMark final : public QTextBlockUserData {};

bool Marked(const QTextBlock& block) {
    return dynamic_cast<const BreakpointMark*>(block.userData()) != nullptr;
}

const QColor BreakpointColour(204, 0, 0);

} // namespace

QFont SourceFont() {
    QFont font;
    bool found = false;
    for (const QString& family : {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                                  QStringLiteral("DejaVu Sans Mono")}) {
        if (QFontDatabase::hasFamily(family)) {
            font = QFont(family);
            found = true;
            break;
        }
    }
    if (!found)
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(11.25);
    return font;
}

SourceEditor::SourceEditor(QWidget* parent)
    : QPlainTextEdit(parent), Colouring(new AsmHighlighter(document())),
      Gutter(new LineGutter(*this)) {
    setObjectName(QStringLiteral("txtCode"));
    setAccessibleName(QStringLiteral("Source program"));
    setFont(SourceFont());
    document()->setDefaultFont(SourceFont());
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(false);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &SourceEditor::UpdateGutterWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &SourceEditor::UpdateGutter);
    connect(document(), &QTextDocument::contentsChange, this, &SourceEditor::KeepMarkOnItsText);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &SourceEditor::DescribeCaretLine);
    UpdateGutterWidth();
    DescribeCaretLine();
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!Recolouring)
            Q_EMIT TextEdited();
    });

    ApplyScheme(CurrentScheme());
}

void SourceEditor::ApplyScheme(const ColourScheme& scheme) {
    // The colouring's fixed colours need a background of their own.
    SetFixedColours(*this, scheme.EditorBackground, scheme.EditorText);
    // The selection GotoLine sets is how the program points at a line while
    // the user works the buttons, so it must not fade when the focus leaves.
    SetSelectionColours(*this, scheme, true);
    Colouring->SetScheme(scheme);
    GutterBackground = ToQColor(scheme.GutterBackground);
    LineNumberColour = ToQColor(scheme.LineNumber);
    Gutter->update();
    Recolour();
}

SourceEditor::~SourceEditor() = default;

std::string SourceEditor::Text() const {
    std::string text;
    text.reserve(static_cast<std::size_t>(CrLfLength(*document())));
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block.blockNumber() > 0)
            text += "\r\n";
        text += block.text().toLatin1().toStdString();
    }
    return text;
}

void SourceEditor::SetText(std::string_view text) {
    const std::string lines = ToLfText(text);
    setPlainText(QString::fromLatin1(lines.data(), static_cast<qsizetype>(lines.size())));
    Q_EMIT TextReplaced();
}

int SourceEditor::TextLength() const {
    return CrLfLength(*document());
}

int SourceEditor::SelStart() const {
    return ToCrLfPosition(*document(), textCursor().selectionStart());
}

int SourceEditor::SelLength() const {
    const QTextCursor cursor = textCursor();
    return ToCrLfPosition(*document(), cursor.selectionEnd()) -
           ToCrLfPosition(*document(), cursor.selectionStart());
}

std::string SourceEditor::SelText() const {
    const std::string lines = SelectedPlainText().toLatin1().toStdString();
    return ToCrLfText(lines);
}

QString SourceEditor::SelectedPlainText() const {
    return NormalizeBreaks(textCursor().selectedText());
}

void SourceEditor::SetDocSelection(int anchor, int position) {
    QTextCursor cursor = textCursor();
    cursor.setPosition(anchor);
    if (position != anchor)
        cursor.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void SourceEditor::SetSelStart(int start) {
    const int position = ToDocPosition(*document(), start);
    SetDocSelection(position, position);
    ensureCursorVisible();
}

void SourceEditor::SetSelLength(int length) {
    const int start = SelStart();
    const int end = std::clamp(start + std::max(length, 0), start, TextLength());
    SetDocSelection(ToDocPosition(*document(), start), ToDocPosition(*document(), end));
}

void SourceEditor::Select(int start, int length) {
    SetSelStart(start);
    SetSelLength(length);
}

void SourceEditor::ReplaceSelection(const QString& text) {
    QTextCursor cursor = textCursor();
    cursor.insertText(SourceCharacters(text));
    setTextCursor(cursor);
    ensureCursorVisible();
}

void SourceEditor::InsertLineBreaks(const std::vector<int>& positions) {
    if (positions.empty())
        return;
    // From the last position back, so the earlier ones stay where they were.
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
        cursor.setPosition(ToDocPosition(*document(), *it));
        cursor.insertBlock();
    }
    cursor.endEditBlock();
    const int last = positions.back() + 2 * static_cast<int>(positions.size());
    SetSelStart(last);
}

void SourceEditor::GotoLine(std::int16_t line) {
    if (line == 0) {
        SetSelLength(0);
        return;
    }
    const TextSelection selection = LineSelection(Text(), line);
    SetSelStart(selection.Start);
    SetSelLength(selection.Length);
    ShowLineFromItsStart();
}

void SourceEditor::ShowLineFromItsStart() {
    // The selection's end, past a long comment, would scroll the line
    // sideways and hide its instruction; scroll only as far as the
    // instruction needs.
    QScrollBar* sideways = horizontalScrollBar();
    sideways->setValue(0);
    const QTextBlock block = textCursor().block();
    const std::string line = block.text().toLatin1().toStdString();
    QTextCursor end(block);
    end.setPosition(block.position() + InstructionLength(line));
    const int overflow = cursorRect(end).right() - viewport()->width() + 1;
    if (overflow > 0)
        sideways->setValue(overflow);
}

void SourceEditor::Recolour() {
    // A full pass reports itself to the document as a change of contents.
    Recolouring = true;
    Colouring->rehighlight();
    Recolouring = false;
}

bool SourceEditor::HasBreakpoint(int line) const {
    return line >= 1 && Marked(document()->findBlockByNumber(line - 1));
}

bool SourceEditor::ToggleBreakpoint(int line) {
    QTextBlock block = document()->findBlockByNumber(line - 1);
    if (line < 1 || !block.isValid())
        return false;
    const bool on = !Marked(block);
    block.setUserData(on ? new BreakpointMark : nullptr);
    Gutter->update();
    DescribeCaretLine();
    Q_EMIT BreakpointsChanged();
    return on;
}

void SourceEditor::ClearBreakpoints() {
    bool any = false;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (Marked(block)) {
            block.setUserData(nullptr);
            any = true;
        }
    }
    if (!any)
        return;
    Gutter->update();
    DescribeCaretLine();
    Q_EMIT BreakpointsChanged();
}

std::vector<int> SourceEditor::BreakpointLines() const {
    std::vector<int> lines;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (Marked(block))
            lines.push_back(block.blockNumber() + 1);
    }
    return lines;
}

int SourceEditor::CaretLine() const {
    return textCursor().blockNumber() + 1;
}

void SourceEditor::KeepMarkOnItsText(int position, int removed, int added) {
    // Qt keeps a split line's mark on its first part. Line breaks typed in
    // front of a line's text insert lines above it: its mark goes down with
    // the text.
    if (removed != 0 || added == 0)
        return;
    QTextBlock first = document()->findBlock(position);
    if (first.position() != position || !Marked(first))
        return;
    QTextBlock text = document()->findBlock(position + added);
    if (!text.isValid() || text == first)
        return;
    first.setUserData(nullptr);
    text.setUserData(new BreakpointMark);
    Gutter->update();
}

void SourceEditor::DescribeCaretLine() {
    // A screen reader tells it when the caret comes to a line with a
    // breakpoint; other moves change nothing it hears.
    const QString text = HasBreakpoint(CaretLine()) ? QStringLiteral("breakpoint") : QString();
    if (text != CaretDescription) {
        CaretDescription = text;
        setAccessibleDescription(text);
    }
}

int SourceEditor::GutterWidth() const {
    // The editor's font as it is now: it follows zoom and the screen.
    const QFontMetrics metrics(font());
    int digits = 1;
    for (int n = std::max(1, blockCount()); n >= 10; n /= 10)
        ++digits;
    return metrics.height() + metrics.horizontalAdvance(QLatin1Char('9')) * digits +
           metrics.horizontalAdvance(QLatin1Char(' '));
}

void SourceEditor::UpdateGutterWidth() {
    const int width = GutterWidth();
    setViewportMargins(width, 0, 0, 0);
    const QRect area = contentsRect();
    Gutter->setGeometry(area.left(), area.top(), width, area.height());
    Gutter->update();
}

void SourceEditor::UpdateGutter(const QRect& rect, int dy) {
    if (dy != 0)
        Gutter->scroll(0, dy);
    else
        Gutter->update(0, rect.y(), Gutter->width(), rect.height());
}

void SourceEditor::PaintGutter(QWidget& gutter, const QRect& area) {
    QPainter painter(&gutter);
    painter.fillRect(area, GutterBackground);
    painter.setFont(font());
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(font());
    const int lineHeight = metrics.height();
    const int numbersRight = gutter.width() - metrics.horizontalAdvance(QLatin1Char(' ')) / 2;
    const qreal dot = lineHeight * 0.6;

    QTextBlock block = firstVisibleBlock();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    while (block.isValid() && top <= area.bottom()) {
        const qreal bottom = top + blockBoundingRect(block).height();
        if (block.isVisible() && bottom >= area.top()) {
            if (Marked(block)) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(BreakpointColour);
                painter.drawEllipse(
                    QRectF((lineHeight - dot) / 2, top + (lineHeight - dot) / 2, dot, dot));
            }
            painter.setPen(LineNumberColour);
            painter.drawText(QRectF(lineHeight, top, numbersRight - lineHeight, lineHeight),
                             Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(block.blockNumber() + 1));
        }
        block = block.next();
        top = bottom;
    }
}

void SourceEditor::GutterClicked(int y) {
    // The gutter stands beside the viewport, top to top. In the margin
    // above the first line or below the last a click toggles nothing.
    const QTextBlock block = cursorForPosition(QPoint(0, y)).block();
    const QRectF line = blockBoundingGeometry(block).translated(contentOffset());
    if (y >= line.top() && y < line.bottom())
        ToggleBreakpoint(block.blockNumber() + 1);
}

void SourceEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    UpdateGutterWidth();
}

void SourceEditor::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    // Zoom and a new screen change the font: the numbers keep to it.
    if (event->type() == QEvent::FontChange && Gutter)
        UpdateGutterWidth();
}

void SourceEditor::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Tab is a character here; Ctrl+Tab and Ctrl+Shift+Tab leave the editor,
    // so the keyboard alone can reach the rest of the window.
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
        (event->modifiers() & Qt::ControlModifier)) {
        LastKey = 0;
        event->accept();
        // The plain text edit keeps the focus from its own Tab handling.
        // NOLINTNEXTLINE(bugprone-parent-virtual-call): past that handling on purpose
        QAbstractScrollArea::focusNextPrevChild(key == Qt::Key_Tab &&
                                                !(event->modifiers() & Qt::ShiftModifier));
        return;
    }
    LastKey = KeyCodeOf(*event);
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        ReplaceSelection(QStringLiteral("\t"));
        event->accept();
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
        (event->modifiers() & Qt::ShiftModifier)) {
        // Shift+Return would put a soft line separator into the document,
        // which is no line break of the source text.
        ReplaceSelection(QStringLiteral("\n"));
        event->accept();
        return;
    }
    if (!FitsEightBits(event->text())) {
        ReplaceSelection(event->text());
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void SourceEditor::inputMethodEvent(QInputMethodEvent* event) {
    if (FitsEightBits(event->commitString())) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent fitted(event->preeditString(), event->attributes());
    fitted.setCommitString(SourceCharacters(event->commitString()), event->replacementStart(),
                           event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&fitted);
}

void SourceEditor::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    if (LastKey != TabKeyCode)
        return;
    LastKey = 0;
    // Tab is a character here: should the window's focus chain still have
    // taken it, the focus comes straight back.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        setFocus(Qt::OtherFocusReason);
}

void SourceEditor::insertFromMimeData(const QMimeData* source) {
    if (source != nullptr && source->hasText())
        ReplaceSelection(source->text());
}

void SourceEditor::SetFullInstructionSet(bool on) {
    SetInstructionSet(on ? OpcodeSet::WholeDocumented : OpcodeSet::Classic);
}

void SourceEditor::SetInstructionSet(OpcodeSet set) {
    // A new colouring of the same text: no edit, so no changed mark and no
    // save prompt.
    Recolouring = true;
    Colouring->SetInstructionSet(set);
    Recolouring = false;
}

void SourceEditor::SetExtendedSyntax(bool on) {
    Colouring->SetExtendedSyntax(on);
}

} // namespace pelmora
