// The main window: lays out TForm1's editors on five tabs, puts its actions and the three
// commands on the menu bar, and runs every command through TForm1::RunCommand so that an error
// is shown and the program goes on. TForm1 does the work; this class only shows it.
#pragma once

#include <QMainWindow>
#include <memory>

class QAction;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QtActionBinding;
class QsciScintilla;
class TAction;
class TForm1;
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
    WindowMemory& memory() const { return *memory_; }

protected:
    // The first show runs FormShow once.
    void showEvent(QShowEvent* event) override;

private slots:
    void parseSql();
    void run();
    void openOnlineHelp();

private:
    class EditorFactory;

    void createTabs(EditorFactory& editors);
    QWidget* addTab(const char* name, const char* caption, QWidget* content);
    void createActions();
    void createMenus();
    QAction* addBoundItem(QMenu* menu, const char* name, TAction& action);
    QAction* addBarCommand(const char* name, const char* caption, void (MainWindow::*slot)());
    void runCommand(void (TForm1::*handler)());

    std::unique_ptr<TForm1> form_;
    // Declared after form_ so that it lets go of the actions before they are destroyed.
    std::unique_ptr<QtActionBinding> binding_;
    QTabWidget* pages_ = nullptr;
    WindowMemory* memory_ = nullptr;
    bool shown_ = false;
};
