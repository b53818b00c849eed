/*
 * Shows file dialogs and message boxes and turns Qt's answers into the components' own results.
 * Boxes with standard buttons all pass through showBox, while AskChoice builds its own box because
 * its buttons carry the caller's texts. For files, the caller fills in the fields of a
 * QtFileDialog, Execute copies them into a QFileDialog through configure, and the chosen path
 * comes back in FileName. A NormalCursor is held around each of these dialogs.
 */
#include "platform/qt/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "platform/qt/QtText.h"

namespace {

// A dialog shown while a command runs under the busy cursor waits for the user: it shows the
// normal cursor for as long as it is open.
class NormalCursor {
public:
    // Qt keeps override cursors on a stack: the arrow goes on top of the busy cursor, and the
    // destructor takes off just that one. pushed_ records whether there is anything to take off.
    NormalCursor() : pushed_(QGuiApplication::overrideCursor() != nullptr) {
        if (pushed_)
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~NormalCursor() {
        if (pushed_)
            QGuiApplication::restoreOverrideCursor();
    }
    // A copy would pop the stack a second time and remove the command's busy cursor.
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;

private:
    bool pushed_;
};

// "*.txt; *.log" becomes "*.txt *.log". As a Qt wildcard "*.*" would miss names without a dot,
// such as "Makefile".
QString patternsOf(const QString& masks) {
    QStringList patterns;
    for (const QString& mask : masks.split(u';', Qt::SkipEmptyParts)) {
        const QString trimmed = mask.trimmed();
        patterns << (trimmed == QStringLiteral("*.*") ? QStringLiteral("*") : trimmed);
    }
    return patterns.join(u' ');
}

// "Text Files (*.txt)" -> "Text Files"; a parenthesis without a wildcard is part of the name.
QString descriptionOf(const QString& text) {
    const QString trimmed = text.trimmed();
    // Only the last group is looked at: "Data (old) (*.dat)" becomes "Data (old)", while "Report
    // (draft)" stays whole. qtNameFilters appends the patterns itself, so leaving them in would
    // show them twice.
    const qsizetype open = trimmed.lastIndexOf(u'(');
    if (!trimmed.endsWith(u')') || open < 0)
        return trimmed;
    const QString inside = trimmed.mid(open);
    if (!inside.contains(u'*') && !inside.contains(u'?'))
        return trimmed;
    return trimmed.left(open).trimmed();
}

// Qt falls back to the application's name when no display name is set.
QString applicationCaption() {
    return QGuiApplication::applicationDisplayName();
}

QMessageBox::Icon qtIcon(TMsgIcon icon) {
    switch (icon) {
    case TMsgIcon::miQuestion:
        return QMessageBox::Question;
    case TMsgIcon::miInformation:
        return QMessageBox::Information;
    case TMsgIcon::miWarning:
        return QMessageBox::Warning;
    case TMsgIcon::miError:
        return QMessageBox::Critical;
    case TMsgIcon::miNone:
        break;
    }
    return QMessageBox::NoIcon;
}

TModalResult showBox(QWidget* parent, const QString& text, const QString& caption,
                     TMsgButtons buttons, TMsgIcon icon) {
    QMessageBox box(qtIcon(icon), caption, text, QMessageBox::NoButton, parent);
    // Otherwise Qt guesses the format, and a message containing something like tags could be shown
    // as rich text with parts missing.
    box.setTextFormat(Qt::PlainText);
    switch (buttons) {
    case TMsgButtons::mbOK:
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        // Escape and closing the window count as OK, the only answer there is.
        box.setEscapeButton(QMessageBox::Ok);
        break;
    case TMsgButtons::mbOKCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case TMsgButtons::mbYesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        // Dismissing the box must not pass for a No.
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    const NormalCursor cursor;
    // For standard buttons, exec returns the button's own value.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return TModalResult::mrOk;
    case QMessageBox::Yes:
        return TModalResult::mrYes;
    case QMessageBox::No:
        return TModalResult::mrNo;
    case QMessageBox::Cancel:
        return TModalResult::mrCancel;
    default:
        return TModalResult::mrNone;
    }
}

} // namespace

QStringList qtNameFilters(const std::string& filter) {
    const QStringList parts = toQString(filter).split(u'|');
    QStringList filters;
    // Takes the parts in pairs: "Text|*.txt;*.log|All (*.*)|*.*" gives "Text (*.txt *.log)" and
    // "All (*)". A last description without patterns is dropped, and an empty filter has one part
    // and so gives an empty list. Both texts go in with a single arg call, so a "%2" inside a
    // description is not replaced.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << QStringLiteral("%1 (%2)").arg(descriptionOf(parts[i]), patternsOf(parts[i + 1]));
    return filters;
}

QtFileDialog::QtFileDialog(Kind kind, QWidget* parent) : TFileDialog(kind), parent_(parent) {}

void QtFileDialog::configure(QFileDialog& dialog) const {
    const bool open = DialogKind() == Kind::Open;
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // MustExist counts only when opening; a save dialog has to accept a new name.
    dialog.setFileMode(open && MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The component asks its own overwrite question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !open);
    dialog.setSizeGripEnabled(true);
    const QStringList filters = qtNameFilters(Filter);
    // Fields left empty keep the dialog's own defaults, here and below.
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!InitialDir.empty())
        dialog.setDirectory(pathToQString(InitialDir));
    // Comes after setDirectory, so that a FileName with a full path leads to its own folder
    // instead of InitialDir.
    if (!FileName.empty())
        dialog.selectFile(pathToQString(FileName));
    if (!Title.empty())
        dialog.setWindowTitle(toQString(Title));
}

// Shows the same dialog again after a warning, until it gets a usable path. FileName changes only
// on success, so cancelling keeps the previous value.
bool QtFileDialog::Execute() {
    QFileDialog dialog(parent_);
    configure(dialog);
    const NormalCursor cursor;
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        const QFileInfo chosen(dialog.selectedFiles().constFirst());
        // A typed name can point into a folder that is not there: "new/a.txt" without a folder
        // "new" brings the warning and then the dialog again. The file itself is not checked here.
        if (chosen.absoluteDir().exists()) {
            FileName = pathToStdString(chosen.absoluteFilePath());
            return true;
        }
        QMessageBox::warning(&dialog, dialog.windowTitle(),
                             QStringLiteral("The folder \"%1\" does not exist.")
                                 .arg(QDir::toNativeSeparators(chosen.absolutePath())));
    }
}

// The dialog takes the parent set at this moment; a later setParentWidget does not reach it.
std::unique_ptr<TFileDialog> QtDialogs::CreateFileDialog(TFileDialog::Kind kind) {
    return std::make_unique<QtFileDialog>(kind, parent_);
}

TModalResult QtDialogs::MessageBox(const std::string& text, const std::string& caption,
                                   TMsgButtons buttons, TMsgIcon icon) {
    return showBox(parent_, toQString(text), toQString(caption), buttons, icon);
}

// Returns mrYes for the first choice, mrNo for the second and mrCancel for everything else,
// including Escape and closing the window.
TModalResult QtDialogs::AskChoice(const std::string& text, const std::string& caption,
                                  const std::string& first, const std::string& second) {
    QMessageBox box(QMessageBox::Question, toQString(caption), toQString(text),
                    QMessageBox::NoButton, parent_);
    box.setTextFormat(Qt::PlainText);
    QPushButton* firstButton = box.addButton(toQString(first), QMessageBox::AcceptRole);
    QPushButton* secondButton = box.addButton(toQString(second), QMessageBox::ActionRole);
    box.setEscapeButton(box.addButton(QMessageBox::Cancel));
    // The first choice is what the question holds back (running with errors, saving over a
    // table); a reflex Enter must not take it.
    box.setDefaultButton(secondButton);
    const NormalCursor cursor;
    box.exec();
    // Buttons with custom texts have no standard value for exec to return, so the clicked button
    // itself is compared.
    if (box.clickedButton() == firstButton)
        return TModalResult::mrYes;
    if (box.clickedButton() == secondButton)
        return TModalResult::mrNo;
    return TModalResult::mrCancel;
}

// Only the caption is chosen here, from the icon; showBox does the rest.
TModalResult QtDialogs::MessageDlg(const std::string& text, TMsgIcon icon, TMsgButtons buttons) {
    QString caption;
    switch (icon) {
    case TMsgIcon::miQuestion:
        caption = QStringLiteral("Confirm");
        break;
    case TMsgIcon::miInformation:
        caption = QStringLiteral("Information");
        break;
    case TMsgIcon::miWarning:
        caption = QStringLiteral("Warning");
        break;
    case TMsgIcon::miError:
        caption = QStringLiteral("Error");
        break;
    case TMsgIcon::miNone:
        caption = applicationCaption();
        break;
    }
    return showBox(parent_, toQString(text), caption, buttons, icon);
}

// OK is the only button, so the result carries nothing and is dropped.
void QtDialogs::ShowMessage(const std::string& text) {
    showBox(parent_, toQString(text), applicationCaption(), TMsgButtons::mbOK, TMsgIcon::miNone);
}

void QtDialogs::ShowError(const std::string& message) {
    showBox(parent_, toQString(message), applicationCaption(), TMsgButtons::mbOK,
            TMsgIcon::miError);
}
