/*
 * Builds the main window around one TForm1 and connects the two. The constructor makes the form's
 * editors through EditorFactory, puts them on tabs, and then adds the actions, the menus and the
 * memory of recent files, in an order the later steps depend on. A form command goes from its menu
 * item through runCommand, or through the runner given to the binding, into runBusy and so to
 * TForm1::RunCommand; afterwards the look of the editors, the status bar and the recent lists are
 * brought up to date. In the other direction, the form calls back through OnClose and
 * OnShowEditor. Changing tabs leads to showTab, which sets what the keys, the Edit menu and the
 * status bar act on.
 */
#include "app/window/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <map>
#include <string>

#include "app/Tersify_frm.h"
#include "app/Tersify_texts.h"
#include "app/window/EditorLook.h"
#include "app/window/FileDrop.h"
#include "app/window/FindDialog.h"
#include "app/window/WindowMemory.h"
#include "app/window/WindowStatus.h"
#include "app/window/WrappedCaretKeys.h"
#include "engine/TableCheck.h"
#include "platform/qt/QsciMemo.h"
#include "platform/qt/QtActionBinding.h"
#include "platform/qt/QtText.h"

namespace {

// The line breaks go between the lines only: "a" and "b" give "a\nb", without a break at the end.
// Each view is converted with its explicit size, because a string_view need not end in a null
// character.
template <size_t N> QString joinLines(const std::array<std::string_view, N>& lines) {
    QStringList joined;
    for (std::string_view line : lines)
        joined << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    return joined.join(QLatin1Char('\n'));
}

// Text to read, not to edit: the lines stay as written and scroll both ways.
QPlainTextEdit* newFixedTextMemo(const char* name, const QString& text) {
    // Created without a parent; the layout in addTab gives it one, and with it an owner.
    auto* memo = new QPlainTextEdit;
    memo->setObjectName(QLatin1String(name));
    memo->setPlainText(text);
    memo->setReadOnly(true);
    // Must follow setReadOnly, which sets interaction flags of its own and would drop selecting by
    // keyboard.
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    return memo;
}

} // namespace

// Makes TForm1's editors QScintilla-backed, and remembers them so they can be laid out.
class MainWindow::EditorFactory : public TEditorFactory {
public:
    explicit EditorFactory(TFileSystem& fileSystem) : fileSystem_(fileSystem) {}

    // The name serves twice: as the key for widget() and as the widget's object name, by which
    // WindowMemory finds "RichEdit_sql_file". The map only borrows the memo, so it must not be
    // used once the memos are gone.
    TCustomMemo* CreateEditor(TComponent* owner, const std::string& name) override {
        auto* editor = new QsciMemo(owner, fileSystem_);
        editor->SetName(name);
        editor->widget()->setObjectName(QString::fromStdString(name));
        editors_[name] = editor;
        return editor;
    }

    // The name must be exactly one that TForm1 passed to CreateEditor; for another one, at()
    // throws std::out_of_range.
    QsciScintilla* widget(const std::string& name) const { return editors_.at(name)->widget(); }

private:
    TFileSystem& fileSystem_;
    std::map<std::string, QsciMemo*> editors_;
};

MainWindow::MainWindow(TPlatform& platform, QWidget* parent)
    : QMainWindow(parent), binding_(std::make_unique<QtActionBinding>()) {
    setWindowTitle(toQString(TersifyTexts::kCaption));
    EditorFactory editors(platform.FileSystem);
    form_ = std::make_unique<TForm1>(platform, editors);
    form_->OnClose = [this](TComponent*) { close(); };
    // Set only after TForm1's constructor has run, so nothing in the form's start-up can reach
    // showEditor while pages_ is still null.
    form_->OnShowEditor = [this](TCustomMemo* editor) { showEditor(editor); };
    status_ = new WindowStatus(*this, *form_);
    // Must exist before createMenus, since the Edit menu connects its items to this object. The
    // editor is looked up at each call, so a search follows the tab shown at that moment.
    find_ = new FindDialog([this] { return shownEditor(); },
                           [this](const QString& outcome) { status_->showResult(outcome); }, this);

    createTabs(editors);
    createActions();
    createMenus();
    // Comes after the tabs and menus because it looks up both by object name: the script editor,
    // for its font when no geometry is stored, and "Menu_File", for the place of Open Recent.
    memory_ = new WindowMemory(*this, *form_);
    // Connected only now because showTab uses binding_, status_, wrap_ and editorOnly_, while
    // adding the first tab already emits currentChanged. The direct call below makes up for the
    // signals missed so far.
    connect(pages_, &QTabWidget::currentChanged, this, &MainWindow::showTab);
    showTab(pages_->currentIndex());
    fitEditorsToSize();
    binding_->updateActions();
}

MainWindow::~MainWindow() {
    // The editors' widgets live in the tabs; the memos delete them before the tabs could.
    binding_.reset();
    // memory_ is a child that the base class deletes after this body, when the form no longer
    // exists, so its destruction must not touch the form it refers to.
    form_.reset();
}

void MainWindow::createTabs(EditorFactory& editors) {
    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PageControl1"));
    setCentralWidget(pages_);
    setHighlighting(editors.widget("RichEdit_sql_file"), Highlighting::sql);
    setHighlighting(editors.widget("RichEdit_ini"), Highlighting::ini);
    auto* drop = new FileDrop([this](const QStringList& paths) { openDropped(paths); }, this);
    drop->watch(this);
    for (const char* name :
         {"RichEdit_sql_file", "RichEdit_ini", "RichEdit_LongNames", "RichEdit_Check"}) {
        status_->watch(editors.widget(name));
        new WrappedCaretKeys(editors.widget(name));
        // Drag and drop events of a scroll area arrive at its viewport, so the viewport is watched
        // and not the editor itself.
        drop->watch(editors.widget(name)->viewport());
    }
    script_ = editors.widget("RichEdit_sql_file");
    scriptPage_ = addTab("TabSheet_sql", "sql File", script_);
    iniPage_ = addTab("TabSheet_ini", "ini File", editors.widget("RichEdit_ini"));
    longNamesPage_ =
        addTab("TabSheet_LongNames", "Long Names", editors.widget("RichEdit_LongNames"));
    addTab("TabSheet_Instructions", "Instructions",
           newFixedTextMemo("Memo2", joinLines(TersifyTexts::kInstructions)));
    addTab("TabSheet_About", "About", newFixedTextMemo("Memo1", joinLines(TersifyTexts::kAbout)));
    QsciScintilla* report = editors.widget("RichEdit_Check");
    addTab("TabSheet_Check", "Check", report);
    // The report is the program's to write: the user reads it and double-clicks its lines.
    report->setReadOnly(true);
    // The signal passes position, line and modifiers; only the line, counted from 0, is needed to
    // fetch the text that showProblem reads.
    connect(report, &QsciScintilla::SCN_DOUBLECLICK, this,
            [this, report](int, int line, int) { showProblem(report->text(line)); });
    // Makes the ini File tab the first one shown. The change signal is not connected yet; the
    // constructor's own showTab call acts on it.
    pages_->setCurrentWidget(iniPage_);
}

// Wraps the content in a page of its own, and addWidget makes it a direct child of that page.
// Three places rely on this: shownEditor and showTab search direct children only, and showEditor
// takes the editor's parent to be the page. An extra widget in between would break all of them.
QWidget* MainWindow::addTab(const char* name, const char* caption, QWidget* content) {
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    pages_->addTab(page, QString::fromUtf8(caption));
    return page;
}

void MainWindow::createActions() {
    // The image list, in the order of the actions' image indexes: the SQL file's Open and Save,
    // then the INI file's New, Open and Save.
    const QStyle* look = style();
    binding_->setImages({
        look->standardIcon(QStyle::SP_DialogOpenButton),
        look->standardIcon(QStyle::SP_DialogSaveButton),
        look->standardIcon(QStyle::SP_FileIcon),
        look->standardIcon(QStyle::SP_DirOpenIcon),
        look->standardIcon(QStyle::SP_DriveFDIcon),
    });
    // Gives the bound actions the same treatment as runCommand. memory_ is still null at this
    // point and is read only when a command runs, so no bound action may run before the
    // constructor has set it.
    binding_->setRunner([this](const std::function<void()>& command) {
        runBusy(command);
        memory_->noteOpenFiles();
    });
}

void MainWindow::createMenus() {
    // Both menus carry Ctrl+N, Ctrl+O and Ctrl+S; the tab shown decides whose items own them.
    QMenu* file = menuBar()->addMenu(tr("&File"));
    // WindowMemory finds this menu by its name; under another name, Open Recent would not be
    // added.
    file->setObjectName(QStringLiteral("Menu_File"));
    addBoundItem(file, "Menu_FileNew", *form_->Action_kxFileNew1);
    addBoundItem(file, "Menu_FileOpen", *form_->Action_kxFileOpen1);
    addBoundItem(file, "Menu_FileSave", *form_->Action_kxFileSave1);
    addBoundItem(file, "Menu_FileSaveAs", *form_->Action_kxFileSaveAs1);
    // The name marks where Open Recent is inserted, just above this separator and Exit.
    file->addSeparator()->setObjectName(QStringLiteral("Menu_File_N1"));
    addBoundItem(file, "Menu_FileExit", *form_->Action_kxFileExit1);

    QMenu* ini = menuBar()->addMenu(tr("&ini File"));
    ini->setObjectName(QStringLiteral("Menu_ini_File"));
    addBoundItem(ini, "Menu_ini_FileNew", *form_->Action_kxFileNew2);
    addBoundItem(ini, "Menu_ini_FileOpen", *form_->Action_kxFileOpen2);
    addBoundItem(ini, "Menu_ini_FileSave", *form_->Action_kxFileSave2);
    addBoundItem(ini, "Menu_ini_FileSaveAs", *form_->Action_kxFileSaveAs2);
    ini->addSeparator()->setObjectName(QStringLiteral("Menu_ini_File_N1"));
    // Kept in a member because suggest() also hands this item to the status bar as an offer.
    addToTable_ = addItem(ini, "Menu_ini_FileAddToTable", tr("Add to &Table"), QKeySequence());
    connect(addToTable_, &QAction::triggered, this, &MainWindow::addToTable);

    createEditMenu();

    addBarCommand("Menu_ParseSQL", "&Parse SQL!", QKeySequence(Qt::Key_F6), &MainWindow::parseSql);
    addBarCommand("Menu_Run", "&Run!", QKeySequence(Qt::Key_F5), &MainWindow::run);
    addBarCommand("Menu_Restore", "Res&tore!", QKeySequence(Qt::Key_F9), &MainWindow::restore);
    addBarCommand("Menu_Check", "&Check!", QKeySequence(Qt::Key_F7), &MainWindow::check);
    addBarCommand("Menu_Suggest", "&Suggest", QKeySequence(Qt::Key_F8), &MainWindow::suggest);
    addBarCommand("Menu_OnlineHelp", "Online &Help", QKeySequence(Qt::Key_F1),
                  &MainWindow::openOnlineHelp);
}

void MainWindow::createEditMenu() {
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->setObjectName(QStringLiteral("Menu_Edit"));
    // The editors answer these keys themselves (an item owning them too would make them
    // ambiguous there): the items show them and act on the editor shown.
    const auto editorItem = [this, edit](const char* name, const QString& caption,
                                         QKeySequence::StandardKey key,
                                         const std::function<void(QsciScintilla&)>& act) {
        // A menu shows the text after a tab character in its shortcut column without registering a
        // key. Undo becomes "&Undo\tCtrl+Z" where that is the platform's key, while the shortcut
        // itself stays empty.
        QAction* item = addItem(edit, name,
                                caption + QLatin1Char('\t') +
                                    QKeySequence(key).toString(QKeySequence::NativeText),
                                QKeySequence());
        // `act` is captured by value since the connection outlives this function. The editor is
        // looked up on each click, so one item serves all the tabs.
        connect(item, &QAction::triggered, this, [this, act] {
            if (QsciScintilla* editor = shownEditor())
                act(*editor);
        });
        return item;
    };
    QAction* undo = editorItem("Menu_EditUndo", tr("&Undo"), QKeySequence::Undo,
                               [](QsciScintilla& editor) { editor.undo(); });
    QAction* redo = editorItem("Menu_EditRedo", tr("Re&do"), QKeySequence::Redo,
                               [](QsciScintilla& editor) { editor.redo(); });
    edit->addSeparator();
    QAction* cut = editorItem("Menu_EditCut", tr("Cu&t"), QKeySequence::Cut,
                              [](QsciScintilla& editor) { editor.cut(); });
    QAction* copy = editorItem("Menu_EditCopy", tr("&Copy"), QKeySequence::Copy,
                               [](QsciScintilla& editor) { editor.copy(); });
    QAction* paste = editorItem("Menu_EditPaste", tr("&Paste"), QKeySequence::Paste,
                                [](QsciScintilla& editor) { editor.paste(); });
    QAction* selectAll =
        editorItem("Menu_EditSelectAll", tr("Select &All"), QKeySequence::SelectAll,
                   [](QsciScintilla& editor) { editor.selectAll(); });
    edit->addSeparator();
    QAction* find =
        addItem(edit, "Menu_EditFind", tr("&Find..."), QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(find, &QAction::triggered, find_, &FindDialog::showFind);
    QAction* next = addItem(edit, "Menu_EditFindNext", tr("Find &Next"), QKeySequence(Qt::Key_F3));
    connect(next, &QAction::triggered, find_, &FindDialog::findNext);
    QAction* replace =
        addItem(edit, "Menu_EditReplace", tr("&Replace..."), QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(replace, &QAction::triggered, find_, &FindDialog::showReplace);
    QAction* goToLine = addItem(edit, "Menu_EditGoToLine", tr("&Go to Line..."),
                                QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(goToLine, &QAction::triggered, this, &MainWindow::goToLine);
    edit->addSeparator();
    wrap_ = addItem(edit, "Menu_EditWrap", tr("&Wrap Long Lines"), QKeySequence());
    wrap_->setCheckable(true);
    // `toggled` also fires when code changes the check mark, which is why showTab blocks the
    // signals while it sets the mark.
    connect(wrap_, &QAction::toggled, this, &MainWindow::toggleWrapping);
    // showTab enables these items only on a tab with an editor. A new item that needs an editor
    // has to be added here as well.
    editorOnly_ = {undo, redo, cut, copy, paste, selectAll, find, next, replace, goToLine, wrap_};
}

QAction* MainWindow::addItem(QMenu* menu, const char* name, const QString& caption,
                             const QKeySequence& key) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    item->setShortcut(key);
    return item;
}

// Unlike addItem, this sets neither caption nor key; the item is handed to binding_ together with
// the action it stands for.
QAction* MainWindow::addBoundItem(QMenu* menu, const char* name, TAction& action) {
    QAction* item = menu->addAction(QString());
    item->setObjectName(QLatin1String(name));
    binding_->bind(action, item);
    binding_->updateBeforeShowing(menu);
    return item;
}

QAction* MainWindow::addBarCommand(const char* name, const char* caption, const QKeySequence& key,
                                   void (MainWindow::*slot)()) {
    QAction* item = menuBar()->addAction(QString::fromUtf8(caption));
    item->setObjectName(QLatin1String(name));
    item->setShortcut(key);
    connect(item, &QAction::triggered, this, slot);
    return item;
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_)
        return;
    // Set before FormShow runs, so that another show event arriving during it cannot start it a
    // second time. Later shows, such as after hiding the window, stop at the check above.
    shown_ = true;
    runCommand(&TForm1::FormShow);
    showTab(pages_->currentIndex());
}

// WindowMemory's event filter sees the close event before this handler does, so geometry and
// folders are saved even when the user then cancels.
void MainWindow::closeEvent(QCloseEvent* event) {
    // Exit has asked already; the close box, Alt+F4 and the window manager have not.
    if (!form_->Closed() && !form_->FormCloseQuery()) {
        event->ignore();
        status_->refresh();
        return;
    }
    // The dialog is a top-level window of its own and would stay on the screen when the main
    // window is hidden.
    find_->hide();
    QMainWindow::closeEvent(event);
}

QsciScintilla* MainWindow::shownEditor() const {
    QWidget* page = pages_->currentWidget();
    // The empty name matches any object name, so the type alone decides: a page holding a
    // QPlainTextEdit gives nullptr.
    return page == nullptr ? nullptr
                           : page->findChild<QsciScintilla*>(QString(), Qt::FindDirectChildrenOnly);
}

void MainWindow::showTab(int index) {
    TForm1& form = *form_;
    // Every tab but ini File gives the keys to the script: Ctrl+S on the Check or Long Names tab
    // saves the SQL file, and on the ini File tab the INI file.
    if (pages_->widget(index) == iniPage_)
        binding_->preferKeysOf({form.Action_kxFileNew2, form.Action_kxFileOpen2,
                                form.Action_kxFileSave2, form.Action_kxFileSaveAs2});
    else
        binding_->preferKeysOf({form.Action_kxFileNew1, form.Action_kxFileOpen1,
                                form.Action_kxFileSave1, form.Action_kxFileSaveAs1});
    QsciScintilla* editor = shownEditor();
    for (QAction* item : editorOnly_)
        item->setEnabled(editor != nullptr);
    if (editor != nullptr) {
        // Without the blocker, setChecked would emit `toggled` and run toggleWrapping, turning a
        // mere display of the editor's state into a change of it.
        const QSignalBlocker quiet(wrap_);
        wrap_->setChecked(editor->wrapMode() != QsciScintilla::WrapNone);
    }
    status_->follow(editor);
    if (QWidget* page = pages_->widget(index)) {
        if (QWidget* content = page->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            content->setFocus();
    }
}

void MainWindow::showEditor(TCustomMemo* editor) {
    // A memo of another kind has no widget here and is ignored.
    if (auto* memo = dynamic_cast<QsciMemo*>(editor)) {
        pages_->setCurrentWidget(memo->widget()->parentWidget());
        // Compares the page now in front instead of waiting for a change signal, which does not
        // come when Long Names was already shown. suggest() reads the flag after its command.
        suggestionsShown_ = pages_->currentWidget() == longNamesPage_;
    }
}

void MainWindow::goToLine() {
    QsciScintilla* editor = shownEditor();
    if (editor == nullptr)
        return;
    int line = 0, index = 0;
    editor->getCursorPosition(&line, &index);
    bool chosen = false;
    // At least 1, so that the range offered is never empty.
    const int lines = std::max(1, editor->lines());
    // The dialog counts from 1 and the editor from 0: a caret at line index 41 is offered as 42,
    // and an answer of 10 moves it to index 9.
    const int wanted = QInputDialog::getInt(
        this, tr("Go to Line"), tr("Line (1 to %1):").arg(lines), line + 1, 1, lines, 1, &chosen);
    if (!chosen)
        return;
    editor->setCursorPosition(wanted - 1, 0);
    editor->ensureLineVisible(wanted - 1);
    editor->setFocus();
}

void MainWindow::openDropped(const QStringList& paths) {
    // One file at a time: each may ask about the changes it would replace.
    for (const QString& path : paths) {
        // Files are noted one by one, so after two scripts have been opened from a single drop
        // both are in the recent list, the second on top.
        runBusy([this, &path] { form_->OpenDroppedFile(pathToStdString(path)); });
        memory_->noteOpenFiles();
    }
    fitEditorsToSize();
}

void MainWindow::toggleWrapping(bool on) {
    if (QsciScintilla* editor = shownEditor())
        setWrapping(editor, on);
}

void MainWindow::fitEditorsToSize() {
    for (QsciScintilla* editor : findChildren<QsciScintilla*>())
        fitLookToSize(editor);
}

void MainWindow::parseSql() {
    runCommand(&TForm1::Menu_ParseSQLClick);
}

void MainWindow::run() {
    runCommand(&TForm1::Menu_RunClick);
}

void MainWindow::restore() {
    runCommand(&TForm1::Menu_RestoreClick);
}

void MainWindow::check() {
    runCommand(&TForm1::Menu_CheckClick);
}

void MainWindow::suggest() {
    // Kept INI edits (Cancel) show no new proposals: nothing to offer.
    suggestionsShown_ = false;
    // The command may call OnShowEditor, and so showEditor, before it returns; the flag cleared
    // above then tells whether this very run brought Long Names forward. The offer also needs at
    // least one proposal left to add.
    runCommand(&TForm1::Menu_SuggestClick);
    if (suggestionsShown_ && form_->ProposalsToAdd() > 0)
        status_->offer(addToTable_);
}

void MainWindow::addToTable() {
    runCommand(&TForm1::Menu_AddToTableClick);
}

void MainWindow::showProblem(const QString& reportLine) {
    size_t line = 0, column = 0;
    // A line of the report that names no position does nothing when double-clicked.
    if (!ProblemPosition(reportLine.toStdString(), line, column))
        return;
    script_->setCursorPosition(static_cast<int>(line - 1), static_cast<int>(column - 1));
    script_->ensureCursorVisible();
    pages_->setCurrentWidget(scriptPage_);
    // Needed even though showTab sets the focus, because showTab does not run when the script's
    // tab is already in front.
    script_->setFocus();
}

void MainWindow::openOnlineHelp() {
    runCommand(&TForm1::Menu_OnlineHelpClick);
}

void MainWindow::runCommand(void (TForm1::*handler)()) {
    TForm1& form = *form_;
    runBusy([&form, handler] { (form.*handler)(); });
    // Runs whether or not the command succeeded; it looks at what the form has open now, not at
    // what the command was meant to do.
    memory_->noteOpenFiles();
}

bool MainWindow::runBusy(const std::function<void()>& command) {
    // Override cursors form a stack, so this call must be matched by exactly one restore.
    // RunCommand reports an error as false instead of letting it through, which is what lets the
    // restore below be reached.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = form_->RunCommand(command);
    // Done before the cursor is restored, since a command may have loaded a large text and fitting
    // the look to it can take time as well.
    fitEditorsToSize();
    QApplication::restoreOverrideCursor();
    status_->refresh();
    return done;
}
