#include "app/window/MainWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>
#include <map>
#include <string>

#include "app/Tersify_frm.h"
#include "app/Tersify_texts.h"
#include "app/window/WindowMemory.h"
#include "platform/qt/QsciMemo.h"
#include "platform/qt/QtActionBinding.h"

namespace {

template <size_t N> QString joinLines(const std::array<std::string_view, N>& lines) {
    QStringList joined;
    for (std::string_view line : lines)
        joined << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    return joined.join(QLatin1Char('\n'));
}

QPlainTextEdit* newFixedTextMemo(const char* name, const QString& text,
                                 Qt::ScrollBarPolicy scrollBars) {
    auto* memo = new QPlainTextEdit;
    memo->setObjectName(QLatin1String(name));
    memo->setPlainText(text);
    memo->setVerticalScrollBarPolicy(scrollBars);
    memo->setHorizontalScrollBarPolicy(scrollBars);
    // With a horizontal scroll bar, long lines scroll instead of wrapping.
    memo->setLineWrapMode(scrollBars == Qt::ScrollBarAlwaysOn ? QPlainTextEdit::NoWrap
                                                              : QPlainTextEdit::WidgetWidth);
    return memo;
}

} // namespace

// Makes TForm1's editors QScintilla-backed, and remembers them so they can be laid out.
class MainWindow::EditorFactory : public TEditorFactory {
public:
    explicit EditorFactory(TFileSystem& fileSystem) : fileSystem_(fileSystem) {}

    TCustomMemo* CreateEditor(TComponent* owner, const std::string& name) override {
        auto* editor = new QsciMemo(owner, fileSystem_);
        editor->SetName(name);
        editor->widget()->setObjectName(QString::fromStdString(name));
        editors_[name] = editor;
        return editor;
    }

    QsciScintilla* widget(const std::string& name) const { return editors_.at(name)->widget(); }

private:
    TFileSystem& fileSystem_;
    std::map<std::string, QsciMemo*> editors_;
};

MainWindow::MainWindow(TPlatform& platform, QWidget* parent)
    : QMainWindow(parent), binding_(std::make_unique<QtActionBinding>()) {
    setWindowTitle(QString::fromUtf8(TersifyTexts::kCaption.data(),
                                     static_cast<qsizetype>(TersifyTexts::kCaption.size())));
    EditorFactory editors(platform.FileSystem);
    form_ = std::make_unique<TForm1>(platform, editors);
    form_->OnClose = [this](TComponent*) { close(); };

    createTabs(editors);
    createActions();
    createMenus();
    memory_ = new WindowMemory(*this, *form_);
    binding_->updateActions();
}

MainWindow::~MainWindow() {
    // The editors' widgets live in the tabs; the memos delete them before the tabs could.
    binding_.reset();
    form_.reset();
}

void MainWindow::createTabs(EditorFactory& editors) {
    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PageControl1"));
    setCentralWidget(pages_);
    addTab("TabSheet_sql", "sql File", editors.widget("RichEdit_sql_file"));
    QWidget* iniPage = addTab("TabSheet_ini", "ini File", editors.widget("RichEdit_ini"));
    addTab("TabSheet_LongNames", "Long Names", editors.widget("RichEdit_LongNames"));
    addTab(
        "TabSheet_Instructions", "Instructions",
        newFixedTextMemo("Memo2", joinLines(TersifyTexts::kInstructions), Qt::ScrollBarAlwaysOff));
    addTab("TabSheet_About", "About",
           newFixedTextMemo("Memo1", joinLines(TersifyTexts::kAbout), Qt::ScrollBarAlwaysOn));
    pages_->setCurrentWidget(iniPage);
}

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
    binding_->setRunner([this](const std::function<void()>& command) {
        form_->RunCommand(command);
        memory_->noteOpenFiles();
    });
}

void MainWindow::createMenus() {
    // Bound in menu order, which decides that File's items own Ctrl+O and Ctrl+S.
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("Menu_File"));
    addBoundItem(file, "Menu_FileOpen", *form_->Action_kxFileOpen1);
    addBoundItem(file, "Menu_FileSave", *form_->Action_kxFileSave1);
    addBoundItem(file, "Menu_FileSaveAs", *form_->Action_kxFileSaveAs1);
    file->addSeparator()->setObjectName(QStringLiteral("Menu_File_N1"));
    addBoundItem(file, "Menu_FileExit", *form_->Action_kxFileExit1);

    QMenu* ini = menuBar()->addMenu(tr("ini File"));
    ini->setObjectName(QStringLiteral("Menu_ini_File"));
    addBoundItem(ini, "Menu_ini_FileNew", *form_->Action_kxFileNew2);
    addBoundItem(ini, "Menu_ini_FileOpen", *form_->Action_kxFileOpen2);
    addBoundItem(ini, "Menu_ini_FileSave", *form_->Action_kxFileSave2);
    addBoundItem(ini, "Menu_ini_FileSaveAs", *form_->Action_kxFileSaveAs2);

    addBarCommand("Menu_ParseSQL", "Parse SQL!", &MainWindow::parseSql);
    addBarCommand("Menu_Run", "Run!", &MainWindow::run);
    addBarCommand("Menu_OnlineHelp", "Online Help", &MainWindow::openOnlineHelp);
}

QAction* MainWindow::addBoundItem(QMenu* menu, const char* name, TAction& action) {
    QAction* item = menu->addAction(QString());
    item->setObjectName(QLatin1String(name));
    binding_->bind(action, item);
    binding_->updateBeforeShowing(menu);
    return item;
}

QAction* MainWindow::addBarCommand(const char* name, const char* caption,
                                   void (MainWindow::*slot)()) {
    QAction* item = menuBar()->addAction(QString::fromUtf8(caption));
    item->setObjectName(QLatin1String(name));
    connect(item, &QAction::triggered, this, slot);
    return item;
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    runCommand(&TForm1::FormShow);
}

void MainWindow::parseSql() {
    runCommand(&TForm1::Menu_ParseSQLClick);
}

void MainWindow::run() {
    runCommand(&TForm1::Menu_RunClick);
}

void MainWindow::openOnlineHelp() {
    runCommand(&TForm1::Menu_OnlineHelpClick);
}

void MainWindow::runCommand(void (TForm1::*handler)()) {
    TForm1& form = *form_;
    form.RunCommand([&form, handler] { (form.*handler)(); });
    memory_->noteOpenFiles();
}
