// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles/SaveDataDialog.h"

#include "datafiles/core/DataFile.h"
#include "ui/AccessText.h"
#include "ui/Controls.h"
#include "ui/DialogFolder.h"
#include "ui/SaveFile.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <vector>

namespace pelmora {

namespace {

// The dialog's labels are read by their caption.
QLabel* MakeCaption(QWidget* parent, const char* name, const QString& caption, const QRect& at) {
    return MakeLabel(parent, QString::fromLatin1(name), caption, at, caption);
}

QPushButton* MakeDialogButton(QWidget* parent, const char* name, const QString& caption,
                              const QRect& at) {
    auto* button =
        MakeButton(parent, QString::fromLatin1(name), caption, SpokenCaption(caption), at);
    // Enter presses no button of this dialog.
    button->setDefault(false);
    return button;
}

} // namespace

// Machine and Tk are held by reference, so both must outlive the dialog. Building it reads no
// memory; that waits for OKButton_Click.
SaveDataDialog::SaveDataDialog(MachineState& machine, Toolkit& toolkit, const QIcon& icon,
                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      Machine(machine), Tk(toolkit) {
    setObjectName(QStringLiteral("frmSave"));
    setWindowTitle(QStringLiteral("Save To Data File"));
    setAccessibleName(QStringLiteral("Save To Data File"));
    setWindowIcon(icon);
    setModal(false);
    // accept and reject lead to deletion as well as the close button, so the dialog must be
    // created with new and not be used after it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    // Sizes and positions are given in twips, 1440 to the inch: 6120 is 4.25 inches.
    setFixedSize(TwipsToPixels(6120), TwipsToPixels(5100));
    // The captions are measured for an 8-point sans serif; a larger system
    // font would clip them in these fixed boxes.
    QFont font = this->font();
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"),
                      QStringLiteral("Liberation Sans")});
    font.setPointSize(8);
    setFont(font);

    Frame1 = new QGroupBox(QStringLiteral("Enter a range"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setAccessibleName(QStringLiteral("Enter a range"));
    Frame1->setGeometry(TwipsRect(240, 240, 4215, 1695));
    Label1 = MakeCaption(Frame1, "Label1", QStringLiteral("Starting Address (hex):"),
                         TwipsRect(240, 360, 2070, 195));
    Text1 = MakeTextBox(Frame1, QStringLiteral("Text1"), QStringLiteral("Starting address"),
                        TwipsRect(2400, 240, 1455, 285));
    Label2 = MakeCaption(Frame1, "Label2", QStringLiteral("Ending Address (hex):"),
                         TwipsRect(240, 720, 1935, 195));
    Text2 = MakeTextBox(Frame1, QStringLiteral("Text2"), QStringLiteral("Ending address"),
                        TwipsRect(2400, 600, 1455, 285));
    Command1 = MakeDialogButton(Frame1, "Command1", QStringLiteral("&Add"),
                                TwipsRect(2400, 960, 1455, 375));

    Label3 = MakeCaption(this, "Label3", QStringLiteral("Ranges to be saved:"),
                         TwipsRect(240, 2040, 1785, 195));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setAccessibleName(QStringLiteral("Ranges"));
    List1->setGeometry(TwipsRect(240, 2280, 2175, 2010));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    // QListWidget has no signal for losing the focus, so eventFilter watches for it and calls
    // List1_LostFocus.
    List1->installEventFilter(this);
    Command2 = MakeDialogButton(this, "Command2", QStringLiteral("C&lear All"),
                                TwipsRect(2640, 2280, 1455, 375));
    Command3 = MakeDialogButton(this, "Command3", QStringLiteral("&Remove"),
                                TwipsRect(2640, 2760, 1455, 375));
    // Remove needs a selected entry; List1_Click enables it once there is one.
    Command3->setEnabled(false);

    Label4 = MakeCaption(this, "Label4", QStringLiteral("Output Filename:"),
                         TwipsRect(240, 4440, 1455, 195));
    Text3 = MakeTextBox(this, QStringLiteral("Text3"), QStringLiteral("Output file"),
                        TwipsRect(240, 4680, 4335, 285));
    Command4 = MakeDialogButton(this, "Command4", QStringLiteral("&Browse..."),
                                TwipsRect(4680, 4680, 1335, 255));
    OKButton =
        MakeDialogButton(this, "OKButton", QStringLiteral("&OK"), TwipsRect(4680, 240, 1215, 375));
    CancelButton = MakeDialogButton(this, "CancelButton", QStringLiteral("&Cancel"),
                                    TwipsRect(4680, 720, 1215, 375));

    // A screen reader relates each label to the box it names.
    Label1->setBuddy(Text1);
    Label2->setBuddy(Text2);
    Label3->setBuddy(List1);
    Label4->setBuddy(Text3);

    // Each pair is linked in turn, so the array is the whole Tab path. It differs from the order
    // of creation: OK and Cancel come before the list.
    QWidget* const order[] = {Text1, Text2,    Command1, OKButton, CancelButton,
                              List1, Command2, Command3, Text3,    Command4};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    Text1->setFocus();

    connect(Command1, &QPushButton::clicked, this, &SaveDataDialog::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &SaveDataDialog::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &SaveDataDialog::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &SaveDataDialog::Command4_Click);
    connect(OKButton, &QPushButton::clicked, this, &SaveDataDialog::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &SaveDataDialog::CancelButton_Click);
    // Needed besides the selection signal below: a click on the entry that is already selected
    // changes no selection, yet it must enable Remove again after the list had lost the focus.
    connect(List1, &QListWidget::itemClicked, this, &SaveDataDialog::List1_Click);
    // Choosing an entry with the keys counts as a click too.
    connect(List1, &QListWidget::itemSelectionChanged, this, [this]() {
        // Selection changes made by code while the focus is elsewhere, such as those in
        // Command3_Click, must not enable Remove. A mouse click may come through both connections,
        // which does no harm, as List1_Click can run twice.
        if (List1->hasFocus())
            List1_Click();
    });
}

// QDialog itself would reject on Escape and look for a default button on Enter, so these keys must
// not reach the base class.
void SaveDataDialog::keyPressEvent(QKeyEvent* event) {
    // Neither Escape nor Enter closes this dialog or presses one of its buttons.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->ignore();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool SaveDataDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == List1 && event->type() == QEvent::FocusOut)
        List1_LostFocus();
    // The event is watched, not consumed, so the list still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}

// Adds the two texts as one list entry, which is the sole record of the range until OKButton_Click
// parses it back. Only the form of each address is checked: 8010 with 8000 is accepted and later
// saves no bytes, and the same range can be added twice.
void SaveDataDialog::Command1_Click() {
    const std::string start = Text1->text().toStdString();
    const std::string end = Text2->text().toStdString();
    const RangeError error = CheckRangeEntry(start, end);
    if (error != RangeError::None) {
        const std::string_view message = RangeErrorMessage(error);
        // A string_view need not end in a null character, so its length is passed along.
        Tk.MessageBox(QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
        return;
    }
    List1->addItem(QString::fromStdString(MakeRangeEntry(start, end)));
}

void SaveDataDialog::Command2_Click() {
    List1->clear();
}

void SaveDataDialog::Command3_Click() {
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    if (selected.isEmpty())
        return;
    // takeItem gives up ownership of the item, so it has to be deleted here.
    delete List1->takeItem(List1->row(selected.first()));
    // Taking out the current row can make the view select its neighbour. Without this, that entry
    // would stay selected while Remove is disabled.
    List1->clearSelection();
    Command3->setEnabled(false);
}

// cDialog lasts as long as this dialog, so a second Browse starts from the name chosen before. The
// remembered folder is used only while no name has been chosen.
void SaveDataDialog::Command4_Click() {
    // A cancelled chooser leaves the typed name alone.
    if (cDialog.FileName.isEmpty())
        cDialog.InitialFolder = DialogStartFolder();
    if (Tk.ShowSave(cDialog)) {
        RememberDialogFolder(cDialog.FileName);
        // Only fills in the box; the file is written when OK is pressed, under whatever name the
        // box holds then.
        Text3->setText(cDialog.FileName);
    }
}

// The selection signal also fires when a selection is cleared, hence the test.
void SaveDataDialog::List1_Click() {
    if (!List1->selectedItems().isEmpty())
        Command3->setEnabled(true);
}

// Qt sets the new focus widget before it sends FocusOut, so the test below sees where the focus
// went. If it left the application there is none, and Remove is disabled although the entry may
// still be selected; a click on it enables Remove again.
void SaveDataDialog::List1_LostFocus() {
    // A press on Remove takes the focus from the list first; Remove must still
    // see the entry that was selected.
    if (QApplication::focusWidget() != Command3)
        Command3->setEnabled(false);
}

// Writes the file from the list and closes the dialog only on success. After a missing name or a
// failed write it stays open with its ranges and name, so the user can correct the name and try
// again.
void SaveDataDialog::OKButton_Click() {
    const QString name = Text3->text();
    if (name.isEmpty()) {
        Tk.MessageBox(QStringLiteral("Please specify the output file name."));
        return;
    }

    std::vector<DataRange> ranges;
    ranges.reserve(static_cast<std::size_t>(List1->count()));
    for (int i = 0; i < List1->count(); ++i) {
        // Command1_Click checked both addresses before adding the entry, so parsing is expected to
        // succeed.
        if (const auto range = ParseRangeEntry(List1->item(i)->text().toStdString()))
            ranges.push_back(*range);
    }
    // Memory is read at this moment, not when the ranges were added. An empty list still gives a
    // file, with the comment line and an empty line.
    const std::string text = FormatDataFile(Machine, ranges, Tk.Now().toStdString());

    const QString reason =
        SaveFileAtomically(name, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    // An empty reason means that the file was written.
    if (!reason.isEmpty()) {
        Tk.MessageBox(QStringLiteral("The file %1 could not be written: %2.").arg(name, reason),
                      MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    accept();
}

void SaveDataDialog::CancelButton_Click() {
    reject();
}

// The host is a child of window and goes with it. A null window is allowed: the dialog then has no
// parent and an empty icon.
SaveDataDialogHost::SaveDataDialogHost(MachineState& machine, Toolkit& toolkit, QWidget* window)
    : QObject(window), Machine(machine), Tk(toolkit), Window(window) {}

SaveDataDialog* SaveDataDialogHost::Show() {
    // Current is a QPointer, so it also becomes null when the dialog is destroyed without
    // finishing, for instance together with its parent window.
    if (!Current) {
        Current = new SaveDataDialog(Machine, Tk, Window ? Window->windowIcon() : QIcon(), Window);
        // It deletes itself on closing; forget it at once, before the deferred delete.
        connect(Current, &QDialog::finished, this, [this]() { Current.clear(); });
    }
    // For a dialog that is already open show changes nothing; raise and activateWindow bring it to
    // the front and give it the keyboard.
    Current->show();
    Current->raise();
    Current->activateWindow();
    return Current;
}

} // namespace pelmora
