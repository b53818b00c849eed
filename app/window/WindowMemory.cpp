#include "app/window/WindowMemory.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <Qsci/qsciscintilla.h>

#include "app/Tersify_frm.h"

namespace {

const QString kGeometry = QStringLiteral("window/geometry");
const QString kScriptFolder = QStringLiteral("folders/script");
const QString kIniFolder = QStringLiteral("folders/ini");

QString toQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toStdString(const QString& text) {
    return text.toUtf8().toStdString();
}

// The path of a file that exists, made absolute and written as the system writes paths (the
// Recent menu shows it, and the program's own paths use "\" on Windows); empty otherwise.
QString existingFile(const std::string& path) {
    const QFileInfo file(toQString(path));
    return !path.empty() && file.isFile() ? QDir::toNativeSeparators(file.absoluteFilePath())
                                          : QString();
}

// A component that holds no file yet starts its dialogs in the folder its menu was last in,
// while that folder still exists. One that holds a file keeps it: its folder names that file.
void restoreFolder(TkxCustomFile_IO& component, const QString& folder) {
    if (!component.Filename().empty() || folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    component.SetDirectory(toStdString(folder.endsWith(u'/') ? folder : folder + u'/'));
}

} // namespace

WindowMemory::WindowMemory(QMainWindow& window, TForm1& form)
    : QObject(&window), window_(window), form_(form),
      settings_(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tersify"),
                QStringLiteral("window")),
      scripts_{QStringLiteral("recent/scripts"), {}}, iniFiles_{QStringLiteral("recent/ini"), {}} {
    scripts_.paths = settings_.value(scripts_.key).toStringList();
    iniFiles_.paths = settings_.value(iniFiles_.key).toStringList();
    placeWindow();
    restoreFolders();

    if (auto* file = window.findChild<QMenu*>(QStringLiteral("Menu_File"))) {
        recentMenu_ = new QMenu(tr("Open &Recent"), file);
        recentMenu_->menuAction()->setObjectName(QStringLiteral("Menu_FileRecent"));
        file->insertMenu(window.findChild<QAction*>(QStringLiteral("Menu_File_N1")), recentMenu_);
        connect(recentMenu_, &QMenu::aboutToShow, this, &WindowMemory::fillRecentMenu);
    }
    // The script given with /i went straight into the editor, not through the file component.
    note(scripts_, existingFile(form.kxINI_File1->GetCmdLineValue("i")));
    noteOpenFiles();
    store(scripts_);
    store(iniFiles_);
    window.installEventFilter(this);
}

void WindowMemory::placeWindow() {
    if (window_.restoreGeometry(settings_.value(kGeometry).toByteArray()))
        return;
    // First start: wide enough for a typical script line in the script editor, tall enough for
    // a screenful of them, within the screen.
    auto* editor = window_.findChild<QsciScintilla*>(QStringLiteral("RichEdit_sql_file"));
    const QFontMetrics metrics(editor != nullptr ? editor->font() : window_.font());
    const int scrollBar = window_.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QSize size(metrics.horizontalAdvance(QString(kTypicalLineColumns, u'M')) + scrollBar + 40,
               metrics.lineSpacing() * 40 + 120);
    size = size.expandedTo(QSize(696, 480));
    const QScreen* screen = window_.screen();
    if (screen == nullptr) {
        window_.resize(size);
        return;
    }
    const QRect available = screen->availableGeometry();
    size = size.boundedTo(available.size() * 9 / 10);
    window_.resize(size);
    window_.move(available.center() - QPoint(size.width() / 2, size.height() / 2));
}

void WindowMemory::restoreFolders() {
    restoreFolder(*form_.kxFile_IO_sql, settings_.value(kScriptFolder).toString());
    restoreFolder(*form_.kxFile_IO_ini, settings_.value(kIniFolder).toString());
}

void WindowMemory::noteOpenFiles() {
    if (!form_.kxFile_IO_sql->Filename().empty())
        note(scripts_, existingFile(form_.kxFile_IO_sql->FullPath()));
    note(iniFiles_, existingFile(form_.kxINI_File1->FullPath()));
    if (!form_.kxFile_IO_ini->Filename().empty())
        note(iniFiles_, existingFile(form_.kxFile_IO_ini->FullPath()));
}

void WindowMemory::note(RecentList& list, const QString& path) {
    if (path.isEmpty() || (!list.paths.isEmpty() && list.paths.first() == path))
        return;
    list.paths.removeAll(path);
    list.paths.prepend(path);
    while (list.paths.size() > kRecentCount)
        list.paths.removeLast();
    store(list);
}

void WindowMemory::store(RecentList& list) {
    settings_.setValue(list.key, list.paths);
    if (recentMenu_ != nullptr)
        recentMenu_->menuAction()->setEnabled(!scripts_.paths.isEmpty() ||
                                              !iniFiles_.paths.isEmpty());
}

bool WindowMemory::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Close)
        save();
    return QObject::eventFilter(watched, event);
}

void WindowMemory::save() {
    settings_.setValue(kGeometry, window_.saveGeometry());
    settings_.setValue(kScriptFolder, toQString(form_.kxFile_IO_sql->Directory()));
    settings_.setValue(kIniFolder, toQString(form_.kxFile_IO_ini->Directory()));
    settings_.sync();
}

void WindowMemory::fillRecentMenu() {
    recentMenu_->clear();
    int number = 0;
    for (RecentList* list : {&scripts_, &iniFiles_}) {
        if (number > 0 && !list->paths.isEmpty())
            recentMenu_->addSeparator();
        for (const QString& path : list->paths) {
            QAction* item =
                recentMenu_->addAction(QStringLiteral("&%1 %2").arg(++number).arg(path));
            item->setData(path);
            connect(item, &QAction::triggered, this,
                    [this, list, path] { openRecent(*list, path); });
        }
    }
}

void WindowMemory::openRecent(RecentList& list, const QString& path) {
    // As File / Open and ini File / Open do once their dialog has a file: ask about unsaved
    // changes first.
    TkxCustomFile_IO& component = &list == &scripts_
                                      ? static_cast<TkxCustomFile_IO&>(*form_.kxFile_IO_sql)
                                      : *form_.kxINI_File1;
    const std::string file = toStdString(path);
    form_.RunCommand([&component, &file] {
        if (component.QuerySaveChanges())
            component.OpenFile(file);
    });
    if (!QFileInfo(path).isFile()) {
        list.paths.removeAll(path);
        store(list);
    }
    noteOpenFiles();
}
