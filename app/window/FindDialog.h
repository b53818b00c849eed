// Find and replace in the editor of the tab shown: a dialog that stays open beside the window
// (Ctrl+F finds, Ctrl+H replaces), and find next (F3) with what was last searched for. Every
// search wraps around the text once; Replace All is one undo step.
#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QsciScintilla;

class FindDialog : public QDialog {
    Q_OBJECT

public:
    // `editor` gives the editor to search: the one of the tab shown, or nullptr when that tab
    // has none. `report` is told each outcome ("Not found: x", "Replaced 3").
    FindDialog(std::function<QsciScintilla*()> editor, std::function<void(const QString&)> report,
               QWidget* parent);

    // Shows the dialog with the replace row hidden or shown, the selection as the text to find.
    void showFind();
    void showReplace();
    // Selects the next match after the caret; without a text to find, shows the dialog instead.
    bool findNext();
    // Replaces the selected match, then selects the next one.
    bool replaceOne();
    // Replaces every match in the whole text in one edit; returns how many.
    int replaceAll();

private:
    void showWith(bool replacing);
    int searchFlags() const;
    // Selects the first match in [from, to); false when there is none.
    bool selectMatch(QsciScintilla* editor, long from, long to);
    void tell(const QString& outcome);

    std::function<QsciScintilla*()> editor_;
    std::function<void(const QString&)> report_;
    QLineEdit* findText_;
    QLineEdit* replaceText_;
    QLabel* replaceLabel_;
    QCheckBox* matchCase_;
    QCheckBox* wholeWord_;
    QPushButton* replaceButton_;
    QPushButton* replaceAllButton_;
    QLabel* outcome_;
};
