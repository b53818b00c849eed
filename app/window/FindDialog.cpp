/*
 * A find and replace dialog that works on whichever editor the `editor` callback returns at the
 * moment of each command. Searching goes through Scintilla's target range: set flags and range,
 * search, then read where the match lies. Find Next and Replace move the selection and take their
 * next starting point from it, whereas Replace All walks the text by position and leaves the
 * selection out. Outcomes are shown in the dialog and passed to the `report` callback.
 */
#include "app/window/FindDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <Qsci/qsciscintilla.h>

namespace {

long sendLong(QsciScintilla* editor, unsigned int message, unsigned long wParam = 0,
              long lParam = 0) {
    return editor->SendScintilla(message, wParam, lParam);
}

} // namespace

FindDialog::FindDialog(std::function<QsciScintilla*()> editor,
                       std::function<void(const QString&)> report, QWidget* parent)
    : QDialog(parent), editor_(std::move(editor)), report_(std::move(report)),
      findText_(new QLineEdit), replaceText_(new QLineEdit),
      replaceLabel_(new QLabel(tr("Replace &with:"))), matchCase_(new QCheckBox(tr("Match &case"))),
      wholeWord_(new QCheckBox(tr("Whole &word"))), replaceButton_(new QPushButton(tr("&Replace"))),
      replaceAllButton_(new QPushButton(tr("Replace &All"))), outcome_(new QLabel) {
    setObjectName(QStringLiteral("FindDialog"));
    findText_->setObjectName(QStringLiteral("FindText"));
    replaceText_->setObjectName(QStringLiteral("ReplaceText"));
    matchCase_->setObjectName(QStringLiteral("MatchCase"));
    wholeWord_->setObjectName(QStringLiteral("WholeWord"));
    outcome_->setObjectName(QStringLiteral("FindOutcome"));
    auto* findLabel = new QLabel(tr("Fi&nd what:"));
    findLabel->setBuddy(findText_);
    replaceLabel_->setBuddy(replaceText_);

    auto* findNextButton = new QPushButton(tr("&Find Next"));
    // The default button is the one Enter presses, so typing a text and pressing Enter searches.
    findNextButton->setDefault(true);
    auto* closeButton = new QPushButton(tr("Close"));
    connect(findNextButton, &QPushButton::clicked, this, [this] { findNext(); });
    connect(replaceButton_, &QPushButton::clicked, this, [this] { replaceOne(); });
    connect(replaceAllButton_, &QPushButton::clicked, this, [this] { replaceAll(); });
    // Hiding keeps the dialog and its fields, so the next opening finds the last texts and options
    // in place.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::hide);

    auto* layout = new QGridLayout(this);
    layout->addWidget(findLabel, 0, 0);
    layout->addWidget(findText_, 0, 1);
    layout->addWidget(findNextButton, 0, 2);
    layout->addWidget(replaceLabel_, 1, 0);
    layout->addWidget(replaceText_, 1, 1);
    layout->addWidget(replaceButton_, 1, 2);
    layout->addWidget(matchCase_, 2, 1);
    layout->addWidget(replaceAllButton_, 2, 2);
    layout->addWidget(wholeWord_, 3, 1);
    layout->addWidget(closeButton, 3, 2);
    layout->addWidget(outcome_, 4, 0, 1, 3);
    // The fields first, as the user fills them in, then the buttons: the grid's own order would
    // put Find Next between the two texts.
    findNextButton->setObjectName(QStringLiteral("FindNextButton"));
    closeButton->setObjectName(QStringLiteral("CloseButton"));
    const QList<QWidget*> order = {findText_,      replaceText_,   matchCase_,        wholeWord_,
                                   findNextButton, replaceButton_, replaceAllButton_, closeButton};
    // setTabOrder links two widgets at a time, so the order is built pair by pair; eight widgets
    // need seven links.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void FindDialog::showFind() {
    showWith(false);
}

void FindDialog::showReplace() {
    showWith(true);
}

// One dialog serves both uses, with the replace parts hidden for a plain search. Without a usable
// selection the previous search text stays, and it is selected at the end so that typing replaces
// it.
void FindDialog::showWith(bool replacing) {
    setWindowTitle(replacing ? tr("Replace") : tr("Find"));
    for (QWidget* part :
         {static_cast<QWidget*>(replaceLabel_), static_cast<QWidget*>(replaceText_),
          static_cast<QWidget*>(replaceButton_), static_cast<QWidget*>(replaceAllButton_)})
        part->setVisible(replacing);
    QsciScintilla* editor = editor_();
    // A selection on one line is what the user wants to find; a larger one is not.
    if (editor != nullptr && editor->hasSelectedText() &&
        !editor->selectedText().contains(QLatin1Char('\n')))
        findText_->setText(editor->selectedText());
    outcome_->clear();
    show();
    // The dialog may already be open behind another window, where show() alone would change
    // nothing.
    raise();
    activateWindow();
    findText_->setFocus();
    findText_->selectAll();
}

// With neither box checked the result is 0, a literal search that ignores case.
int FindDialog::searchFlags() const {
    return (matchCase_->isChecked() ? QsciScintilla::SCFIND_MATCHCASE : 0) |
           (wholeWord_->isChecked() ? QsciScintilla::SCFIND_WHOLEWORD : 0);
}

// Selects the first match within `from` to `to` and returns true; without a match the selection
// stays as it was. Positions are byte offsets, so the text goes out as UTF-8 with its byte length:
// "é" counts as 2.
bool FindDialog::selectMatch(QsciScintilla* editor, long from, long to) {
    const QByteArray wanted = findText_->text().toUtf8();
    editor->SendScintilla(QsciScintilla::SCI_SETSEARCHFLAGS,
                          static_cast<unsigned long>(searchFlags()));
    editor->SendScintilla(QsciScintilla::SCI_SETTARGETSTART, static_cast<unsigned long>(from));
    editor->SendScintilla(QsciScintilla::SCI_SETTARGETEND, static_cast<unsigned long>(to));
    const long found =
        editor->SendScintilla(QsciScintilla::SCI_SEARCHINTARGET,
                              static_cast<uintptr_t>(wanted.size()), wanted.constData());
    if (found < 0)
        return false;
    // A successful search moves the target onto the match, so the target's end is now the match's
    // end.
    const long end = sendLong(editor, QsciScintilla::SCI_GETTARGETEND);
    editor->SendScintilla(QsciScintilla::SCI_SETSEL, static_cast<unsigned long>(found), end);
    return true;
}

bool FindDialog::findNext() {
    QsciScintilla* editor = editor_();
    if (editor == nullptr)
        return false;
    if (findText_->text().isEmpty()) {
        showFind();
        return false;
    }
    const long caret = sendLong(editor, QsciScintilla::SCI_GETSELECTIONEND);
    const long length = sendLong(editor, QsciScintilla::SCI_GETLENGTH);
    // Searches from the selection's end to the end of the text, then wraps around. With 100 bytes
    // and a selection ending at 40, it tries 40 to 100, then 0 to 40. A sole match that is already
    // selected is found again by the second search.
    if (selectMatch(editor, caret, length) || selectMatch(editor, 0, caret)) {
        tell({});
        return true;
    }
    tell(tr("Not found: %1").arg(findText_->text()));
    return false;
}

// The result tells whether a further match was found, not whether something was replaced.
bool FindDialog::replaceOne() {
    QsciScintilla* editor = editor_();
    if (editor == nullptr || findText_->text().isEmpty() || editor->isReadOnly())
        return false;
    // The selection is replaced only when it is a match; else the first press finds one.
    const long start = sendLong(editor, QsciScintilla::SCI_GETSELECTIONSTART);
    const long end = sendLong(editor, QsciScintilla::SCI_GETSELECTIONEND);
    // selectMatch selects what it finds, so the end is read again. For a selection from 10 to 13,
    // a match from 10 to 12 moves the end to 12, and nothing is replaced.
    if (start != end && selectMatch(editor, start, end) &&
        sendLong(editor, QsciScintilla::SCI_GETSELECTIONEND) == end) {
        editor->replaceSelectedText(replaceText_->text());
    }
    return findNext();
}

// Returns the number of replacements, or 0 at once without an editor, without a search text or on
// a read-only editor. An empty search text must not reach the loop, which relies on matches to
// move forward.
int FindDialog::replaceAll() {
    QsciScintilla* editor = editor_();
    if (editor == nullptr || findText_->text().isEmpty() || editor->isReadOnly())
        return 0;
    const QByteArray wanted = findText_->text().toUtf8();
    const QByteArray replacement = replaceText_->text().toUtf8();
    editor->SendScintilla(QsciScintilla::SCI_SETSEARCHFLAGS,
                          static_cast<unsigned long>(searchFlags()));
    // Groups the replacements so that a single undo takes them back together; the loop leaves by
    // `break`, so the closing call is reached.
    editor->beginUndoAction();
    int count = 0;
    for (long from = 0;; ++count) {
        editor->SendScintilla(QsciScintilla::SCI_SETTARGETSTART, static_cast<unsigned long>(from));
        // The length is asked for on each pass because a replacement may have changed it.
        editor->SendScintilla(
            QsciScintilla::SCI_SETTARGETEND,
            static_cast<unsigned long>(sendLong(editor, QsciScintilla::SCI_GETLENGTH)));
        const long found =
            editor->SendScintilla(QsciScintilla::SCI_SEARCHINTARGET,
                                  static_cast<uintptr_t>(wanted.size()), wanted.constData());
        if (found < 0)
            break;
        const long written = editor->SendScintilla(QsciScintilla::SCI_REPLACETARGET,
                                                   static_cast<uintptr_t>(replacement.size()),
                                                   replacement.constData());
        // Continues behind the inserted text, so replacing "a" with "aa" does not match its own
        // output. A match at 10 with 5 bytes written resumes at 15.
        from = found + written;
    }
    editor->endUndoAction();
    // The number is filled in before the search text, so a "%1" typed by the user is shown as it
    // is.
    tell(count == 1 ? tr("Replaced 1 occurrence of %1").arg(findText_->text())
                    : tr("Replaced %1 occurrences of %2").arg(count).arg(findText_->text()));
    return count;
}

// An empty outcome clears the label without a report, which is how a successful search removes an
// old "Not found". `report_` may be unset.
void FindDialog::tell(const QString& outcome) {
    outcome_->setText(outcome);
    if (report_ && !outcome.isEmpty())
        report_(outcome);
}
