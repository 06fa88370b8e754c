// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pelmora {

class SourceEditor;
struct SearchHit;

// The find bar under the source editor. In its field Enter finds the next
// match and Shift+Enter the one before; Escape closes the bar and gives the
// editor the keyboard back. Opened for replacing it shows a second row with
// Replace and Replace All. It takes its room from the editor: while it
// shows, the editor's column gives it the lower part, and the editor has
// it back when the bar closes.
class FindBar : public QWidget {
    Q_OBJECT
public:
    // Below the editor in the editor's column, hidden until opened.
    explicit FindBar(SourceEditor& editor);

    void OpenFind();
    void OpenReplace();
    void Close();

    void FindNext();
    void FindPrevious();
    // Replaces the selection when it is a match, then finds the next one.
    void Replace();
    // Every match at once, as one edit that one Undo takes back.
    void ReplaceAll();

    bool ReplaceShown() const;
    QString Status() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Open(bool replace);
    // The term as the source's 8-bit characters; none when it has a
    // character that no source can hold, or is empty.
    std::optional<std::string> Term() const;
    bool MatchCase() const;
    void ShowHit(const SearchHit& hit, int length, bool forward);
    void SetStatus(const QString& text);

    SourceEditor& Editor;
    QLineEdit* txtFind;
    QLineEdit* txtReplace;
    QCheckBox* CaseBox;
    QPushButton* cmdFindPrevious;
    QPushButton* cmdFindNext;
    QPushButton* cmdCloseFind;
    QPushButton* cmdReplace;
    QPushButton* cmdReplaceAll;
    QLabel* lblReplace;
    QLabel* lblFindStatus;
};

} // namespace pelmora
