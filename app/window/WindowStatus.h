// What the window tells about its work: the title (the script's name and a modified mark) and the
// status bar (the script's and the INI text's file names, the caret's line and column in the
// editor shown, and the last command's result).
#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QLabel;
class QMainWindow;
class QsciScintilla;
class TForm1;

class WindowStatus : public QObject {
    Q_OBJECT

public:
    // Puts a status bar into `window`; `form` must outlive this object.
    WindowStatus(QMainWindow& window, TForm1& form);

    // Keeps the title and the file names up to date as `editor` changes.
    void watch(QsciScintilla* editor);
    // The editor whose caret is shown; nullptr for a tab without one.
    void follow(QsciScintilla* editor);
    void showResult(const QString& result);
    // Shows the result with `command`'s caption as a link after it that triggers the command,
    // until the next result.
    void offer(QAction* command);
    // Brings the title and the file names up to date.
    void refresh();

private:
    void showCaret();

    QMainWindow& window_;
    TForm1& form_;
    QLabel* script_;
    QLabel* ini_;
    QLabel* caret_;
    QLabel* result_;
    QPointer<QsciScintilla> followed_;
    QPointer<QAction> offered_;
};
