// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/FindBar.h"

#include "editor/PositionAdapter.h"
#include "editor/SourceEditor.h"
#include "editor/core/TextSearch.h"
#include "ui/ShortcutKeys.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextCursor>
#include <algorithm>

namespace pelmora {

namespace {

// A replacement goes in as the source's 8-bit characters: any other
// character (a surrogate pair counts as one) becomes "?".
QString SourceCharacters(const QString& text) {
    // Both halves of a surrogate pair are passed over in one step and give one "?", so the result
    // is never longer than the input. Characters up to FFh go through as they are.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        out += c.unicode() <= 0xFF ? c : QLatin1Char('?');
    }
    return out;
}

// The caption also serves as the accessible name and sets the fixed width, measured once with the
// font of that moment; a caption changed later would need the width set again. The name becomes
// the object name and must be Latin-1.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(caption);
    button->setAutoDefault(false);
    // The style's wide minimum for push buttons would leave the field no room.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(caption) + 16);
    return button;
}

} // namespace

// The bar becomes a sibling of the editor, so the editor must already have a parent widget, and
// that parent a box layout. The child widgets belong to the bar, and Qt deletes them with it.
FindBar::FindBar(SourceEditor& editor) : QWidget(editor.parentWidget()), Editor(editor) {
    setObjectName(QStringLiteral("fraFind"));
    setAccessibleName(QStringLiteral("Find and replace"));
    setAutoFillBackground(true);
    // "Replaced 5 matches" speaks of the program that was there before.
    connect(&editor, &SourceEditor::TextReplaced, this, [this] { SetStatus({}); });

    auto* lblFind = new QLabel(QStringLiteral("Find:"), this);
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setAccessibleName(QStringLiteral("Find what"));
    lblFind->setBuddy(txtFind);
    cmdFindPrevious = MakeButton(this, "cmdFindPrevious", QStringLiteral("Previous"));
    cmdFindNext = MakeButton(this, "cmdFindNext", QStringLiteral("Next"));
    CaseBox = new QCheckBox(QStringLiteral("Match case"), this);
    CaseBox->setObjectName(QStringLiteral("chkMatchCase"));
    CaseBox->setAccessibleName(QStringLiteral("Match case"));
    cmdCloseFind = MakeButton(this, "cmdCloseFind", QStringLiteral("Close"));
    // Replaces the name MakeButton took from the caption, since "Close" alone does not say what is
    // closed.
    cmdCloseFind->setAccessibleName(QStringLiteral("Close find bar"));

    // Kept as a member, unlike the label of the first row, because Open shows and hides it with
    // the rest of the replace row.
    lblReplace = new QLabel(QStringLiteral("Replace:"), this);
    txtReplace = new QLineEdit(this);
    txtReplace->setObjectName(QStringLiteral("txtReplace"));
    txtReplace->setAccessibleName(QStringLiteral("Replace with"));
    lblReplace->setBuddy(txtReplace);
    cmdReplace = MakeButton(this, "cmdReplace", QStringLiteral("Replace"));
    cmdReplaceAll = MakeButton(this, "cmdReplaceAll", QStringLiteral("Replace All"));

    lblFindStatus = new QLabel(this);
    lblFindStatus->setObjectName(QStringLiteral("lblFindStatus"));
    lblFindStatus->setAccessibleName(QStringLiteral("Search status"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 4, 0, 0);
    grid->setSpacing(4);
    grid->addWidget(lblFind, 0, 0);
    grid->addWidget(txtFind, 0, 1);
    grid->addWidget(cmdFindPrevious, 0, 2);
    grid->addWidget(cmdFindNext, 0, 3);
    grid->addWidget(CaseBox, 0, 4);
    grid->addWidget(cmdCloseFind, 0, 5);
    grid->addWidget(lblReplace, 1, 0);
    grid->addWidget(txtReplace, 1, 1);
    grid->addWidget(cmdReplace, 1, 2);
    grid->addWidget(cmdReplaceAll, 1, 3, 1, 2);
    grid->addWidget(lblFindStatus, 2, 0, 1, 6);
    // The column of the two fields takes all spare width; the buttons keep the fixed widths from
    // MakeButton.
    grid->setColumnStretch(1, 1);

    connect(cmdFindNext, &QPushButton::clicked, this, &FindBar::FindNext);
    connect(cmdFindPrevious, &QPushButton::clicked, this, &FindBar::FindPrevious);
    connect(cmdCloseFind, &QPushButton::clicked, this, &FindBar::Close);
    connect(cmdReplace, &QPushButton::clicked, this, &FindBar::Replace);
    connect(cmdReplaceAll, &QPushButton::clicked, this, &FindBar::ReplaceAll);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape closes the bar only while the keyboard focus is in it or in one of its children, so
    // the key stays free for the editor and the rest of the window.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &FindBar::Close);

    for (QLineEdit* field : {txtFind, txtReplace}) {
        // Typing here, the edit keys work on the field, not on the source.
        ShortcutKeys::LeaveKeysTo(field);
        // Brings the key presses of both fields to eventFilter, which handles Enter.
        field->installEventFilter(this);
    }
    // The editor stands in a column: the bar joins it below the editor, and
    // the column gives the bar its room while it shows.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Added at the end of the editor's column; this is where the box layout of the parent is
    // needed.
    qobject_cast<QBoxLayout*>(parentWidget()->layout())->addWidget(this);

    // Hidden explicitly, so that showing the parent does not bring the bar up with it.
    hide();
}

void FindBar::OpenFind() {
    Open(false);
}

void FindBar::OpenReplace() {
    Open(true);
}

void FindBar::Open(bool replace) {
    // A selection within one line is what the user means to look for.
    const QString selected = Editor.SelectedPlainText();
    // With no selection, or one over several lines, the field keeps the term of the last search.
    if (!selected.isEmpty() && !selected.contains(QLatin1Char('\n')))
        txtFind->setText(selected);
    // Set on each opening and not only for replacing: after OpenReplace, an OpenFind has to take
    // the row away again.
    for (QWidget* row :
         std::initializer_list<QWidget*>{lblReplace, txtReplace, cmdReplace, cmdReplaceAll})
        row->setVisible(replace);
    SetStatus({});
    // Right after the editor in the tab chain, in the order shown: set on
    // opening, once the window has its chain.
    QWidget* previous = &Editor;
    for (QWidget* next :
         std::initializer_list<QWidget*>{txtFind, cmdFindPrevious, cmdFindNext, CaseBox,
                                         cmdCloseFind, txtReplace, cmdReplace, cmdReplaceAll}) {
        // Each call puts one widget right behind the one before it, so the chain depends on going
        // through the list in order.
        setTabOrder(previous, next);
        previous = next;
    }
    // Shown before the focus is asked for, as Qt gives the focus at once only to a visible widget.
    // The whole term is selected so that typing replaces it.
    show();
    txtFind->setFocus(Qt::ShortcutFocusReason);
    txtFind->selectAll();
}

void FindBar::Close() {
    // Without this test, closing a bar that is already closed would still pull the keyboard focus
    // to the editor.
    if (isHidden())
        return;
    hide();
    Editor.setFocus(Qt::OtherFocusReason);
}

bool FindBar::ReplaceShown() const {
    // Both tests are needed: closing hides the bar but leaves the field's own flag as Open set it,
    // so after OpenReplace and Close the field alone would still count as shown. isHidden looks at
    // the widget's own flag, not at whether its window is on screen.
    return !isHidden() && !txtReplace->isHidden();
}

QString FindBar::Status() const {
    return lblFindStatus->text();
}

void FindBar::SetStatus(const QString& text) {
    lblFindStatus->setText(text);
    // A screen reader hears it with the label's name and in the field, where
    // the keyboard stays while Enter searches.
    lblFindStatus->setAccessibleDescription(text);
    txtFind->setAccessibleDescription(text);
}

bool FindBar::MatchCase() const {
    return CaseBox->isChecked();
}

// Each character that passes becomes one byte, so the size of the result is also the length of a
// match, which ShowHit and ReplaceAll rely on.
std::optional<std::string> FindBar::Term() const {
    const QString term = txtFind->text();
    if (term.isEmpty() ||
        std::any_of(term.begin(), term.end(), [](QChar c) { return c.unicode() > 0xFF; }))
        return std::nullopt;
    return term.toLatin1().toStdString();
}

// A search that finds nothing leaves the selection alone. The direction matters only for the
// wording after a wrap; a plain hit clears the status, so an old "Not found" does not linger.
void FindBar::ShowHit(const SearchHit& hit, int length, bool forward) {
    if (!hit.Found()) {
        SetStatus(QStringLiteral("Not found"));
        return;
    }
    Editor.Select(hit.Start, length);
    SetStatus(!hit.Wrapped ? QString()
              : forward    ? QStringLiteral("Search wrapped to the top")
                           : QStringLiteral("Search wrapped to the bottom"));
}

void FindBar::FindNext() {
    const std::optional<std::string> term = Term();
    if (!term) {
        // Term gives nothing in two cases: an empty field is no search and clears the status,
        // while a character above FFh cannot occur in the source and is reported as not found.
        SetStatus(txtFind->text().isEmpty() ? QString() : QStringLiteral("Not found"));
        return;
    }
    // From the end of the selection, so that a selected match is not found again: with 3
    // characters selected at 10 the search starts at 13.
    const int from = Editor.SelStart() + Editor.SelLength();
    ShowHit(pelmora::FindNext(Editor.Text(), *term, from, MatchCase()),
            static_cast<int>(term->size()), true);
}

void FindBar::FindPrevious() {
    const std::optional<std::string> term = Term();
    if (!term) {
        SetStatus(txtFind->text().isEmpty() ? QString() : QStringLiteral("Not found"));
        return;
    }
    // The namespace is spelled out because inside the class the bare name means the member, which
    // takes no arguments. The search goes back from the start of the selection, where FindNext
    // goes on from its end.
    ShowHit(pelmora::FindPrevious(Editor.Text(), *term, Editor.SelStart(), MatchCase()),
            static_cast<int>(term->size()), false);
}

void FindBar::Replace() {
    const std::optional<std::string> term = Term();
    // When the selection is no match nothing is replaced and FindNext only selects one, so the
    // first press shows what the second will replace. FindNext also sets the status when there is
    // no usable term.
    if (term && IsMatch(Editor.SelText(), *term, MatchCase()))
        Editor.ReplaceSelection(txtReplace->text());
    FindNext();
}

void FindBar::ReplaceAll() {
    const std::optional<std::string> term = Term();
    const std::vector<int> starts =
        term ? FindAll(Editor.Text(), *term, MatchCase()) : std::vector<int>{};
    // Covers both a missing term and one without matches, so below this point term holds a value.
    if (starts.empty()) {
        SetStatus(txtFind->text().isEmpty() ? QString() : QStringLiteral("Not found"));
        return;
    }
    const QString replacement = SourceCharacters(txtReplace->text());
    const int length = static_cast<int>(term->size());
    QTextDocument& document = *Editor.document();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    // From the last match back, so the earlier ones stay where they were.
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
        // The second call keeps the anchor and so selects the match, which insertText replaces; an
        // empty replacement deletes it. With 3 characters becoming 5 at 2 and 10, going forward
        // would push the second match to 12, while going back leaves 2 valid.
        cursor.setPosition(ToDocPosition(document, *it));
        cursor.setPosition(ToDocPosition(document, *it + length), QTextCursor::KeepAnchor);
        cursor.insertText(replacement);
    }
    cursor.endEditBlock();
    const auto count = static_cast<int>(starts.size());
    SetStatus(count == 1 ? QStringLiteral("Replaced 1 match")
                         : QStringLiteral("Replaced %1 matches").arg(count));
}

// Enter on the main keys and on the keypad act alike. With Shift it searches back from either
// field; without it, it replaces in the replace field and searches on in the other.
bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (watched == txtReplace && !(key->modifiers() & Qt::ShiftModifier))
        Replace();
    else if (key->modifiers() & Qt::ShiftModifier)
        FindPrevious();
    else
        FindNext();
    // Consumes the key, so the field does not handle Enter as well; other events return false and
    // reach the field as usual.
    return true;
}

} // namespace pelmora
