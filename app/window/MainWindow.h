// The main window: lays out TForm1's editors on five tabs, puts its actions and the commands on
// the menu bar, and runs every command through TForm1::RunCommand so that an error is shown and
// the program goes on, with a busy cursor while it runs. The file keys follow the tab shown;
// closing asks about unsaved changes. TForm1 does the work; this class only shows it.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>

class FindDialog;
class QAction;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QtActionBinding;
class QsciScintilla;
class TAction;
class TCustomMemo;
class TForm1;
class WindowStatus;
class WindowMemory;
struct TPlatform;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // Builds TForm1 over `platform` (its start-up runs here: the command line, the /i file and
    // the INI file) and lays it out. `platform` must outlive the window.
    explicit MainWindow(TPlatform& platform, QWidget* parent = nullptr);
    ~MainWindow() override;

    TForm1& form() const { return *form_; }
    // The editor of the tab shown; nullptr on the Instructions and About tabs.
    QsciScintilla* shownEditor() const;
    WindowMemory& memory() const { return *memory_; }

protected:
    // The first show runs FormShow once.
    void showEvent(QShowEvent* event) override;
    // Asks about unsaved changes (unless Exit already did); Cancel keeps the window open.
    void closeEvent(QCloseEvent* event) override;

private slots:
    void parseSql();
    void run();
    void restore();
    void check();
    void suggest();
    void addToTable();
    void openOnlineHelp();
    void toggleWrapping(bool on);
    // Asks for a line of the editor shown and puts the caret at its start.
    void goToLine();
    // Opens each dropped file as TForm1::OpenDroppedFile does.
    void openDropped(const QStringList& paths);

private:
    class EditorFactory;

    void createTabs(EditorFactory& editors);
    QWidget* addTab(const char* name, const char* caption, QWidget* content);
    void createActions();
    void createMenus();
    void createEditMenu();
    QAction* addBoundItem(QMenu* menu, const char* name, TAction& action);
    QAction* addBarCommand(const char* name, const char* caption, const QKeySequence& key,
                           void (MainWindow::*slot)());
    QAction* addItem(QMenu* menu, const char* name, const QString& caption,
                     const QKeySequence& key);
    // The tab shown decides which file the keys act on, where the focus goes, and what the
    // status bar and the Edit menu follow.
    void showTab(int index);
    void showEditor(TCustomMemo* editor);
    // Highlighting and wrapping follow the size of each editor's text.
    void fitEditorsToSize();
    void runCommand(void (TForm1::*handler)());
    // Runs a command under the busy cursor; false when it ended with an error.
    bool runBusy(const std::function<void()>& command);
    // Shows the script at the position a line of the check's report names, if it names one.
    void showProblem(const QString& reportLine);

    std::unique_ptr<TForm1> form_;
    // Declared after form_ so that it lets go of the actions before they are destroyed.
    std::unique_ptr<QtActionBinding> binding_;
    QTabWidget* pages_ = nullptr;
    QWidget* iniPage_ = nullptr;
    WindowStatus* status_ = nullptr;
    FindDialog* find_ = nullptr;
    QAction* wrap_ = nullptr;
    QAction* addToTable_ = nullptr;
    QList<QAction*> editorOnly_;
    QWidget* scriptPage_ = nullptr;
    QWidget* longNamesPage_ = nullptr;
    QsciScintilla* script_ = nullptr;
    WindowMemory* memory_ = nullptr;
    bool shown_ = false;
    // The last command brought the Long Names to the front.
    bool suggestionsShown_ = false;
};
