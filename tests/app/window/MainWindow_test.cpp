// The main window offscreen: layout, fixed texts, menus, pictures, keys, and commands whose
// errors are shown. Dialogs are scripted, so no test waits on a real modal box.
#include "app/window/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDropEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QUrl>
#include <Qsci/qscilexerproperties.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

#include "app/Tersify_frm.h"
#include "app/Tersify_texts.h"
#include "app/window/WindowMemory.h"
#include "support/FakeApplication.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

namespace {

// Makes an owned string of a view, so that a fixed text can be joined with line ends by +.
std::string fromView(std::string_view text) {
    return std::string(text);
}

// Members are built in the order they are declared: the folder first, since the application is
// given a path inside it, then the dialogs and the application that the platform is made from, and
// the window last. Destruction runs the other way, so the window is gone before the objects it was
// built on. Keep this order when adding a member.
class MainWindowTest : public ::testing::Test {
protected:
    // The program lies in a fresh folder, so its default INI file is there only when a test
    // writes it; what the window remembers is kept there too, so each test starts afresh.
    MainWindowTest() : application(folder.File("tersify")) {
        // setPath does not reach settings objects that already exist, so it has to run here,
        // before open() can make a window that reads or writes them.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(folder.File("config")));
        // Windows keeps what the window remembers in the registry, which no folder isolates.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tersify"),
                  QStringLiteral("window"))
            .clear();
    }

    // The arguments are set before the window is constructed, so they are in place for its
    // start-up. A second call builds the new window before the old one is destroyed. Tests that
    // open one window per case therefore reset the pointer at the end of each pass, so that two
    // never exist together.
    MainWindow& open(std::vector<std::string> arguments = {}) {
        application.SetArguments(std::move(arguments));
        window = std::make_unique<MainWindow>(platform);
        return *window;
    }
    // Shows the window and makes it the active one, as keys need.
    void showActive() {
        // The focus widget and the shortcuts depend on the active window, so tests that send keys
        // call this instead of a plain show(). A failed ASSERT leaves only this function: the test
        // is marked as failed, but its body goes on.
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Searches the window's children at any depth by object name, so renaming an object breaks the
    // tests that look for it. A missing child is reported by its name and null is returned. EXPECT
    // does not stop the test, so a caller that must not go on with null needs an ASSERT of its
    // own.
    template <class T> T* find(const char* name) const {
        T* found = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QAction* item(const char* name) const { return find<QAction>(name); }
    QsciScintilla* editor(const char* name) const { return find<QsciScintilla>(name); }
    // Types at the end of an editor, as the user does.
    static void typeInto(QsciScintilla* editor, const char* text) {
        // Moving to the end clears the selection, so replacing the selection becomes a plain
        // insertion there. Both are messages to the editor and need neither focus nor a visible
        // tab, which lets a test change the script while the INI text is shown.
        editor->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
        editor->SendScintilla(QsciScintilla::SCI_REPLACESEL, text);
    }
    // Goes through the window, so it may be called only after open().
    TForm1& form() const { return window->form(); }

    TempFolder folder;
    ScriptedDialogs dialogs;
    FakeApplication application;
    TPlatform platform{DiskFileSystem(), dialogs, application};
    std::unique_ptr<MainWindow> window;
};

// Opens with no arguments and no INI file in the folder, so what is expected here is the state of
// a first start: the default INI text, no script and the caret at the top.
TEST_F(MainWindowTest, LayoutAsTheWindowOpens) {
    open();
    showActive();
    EXPECT_EQ(window->windowTitle(), "Tersify");
    // The first start shows a typical script line whole, as far as the screen allows.
    QsciScintilla* shown = editor("RichEdit_ini");
    // The width of a run of M in the editor's own font turns the number of columns into pixels,
    // whatever font the machine provides.
    const int typicalLine =
        QFontMetrics(shown->font())
            .horizontalAdvance(QString(WindowMemory::kTypicalLineColumns, u'M'));
    // On a narrow screen the typical line cannot fit, so the smaller of the two widths is the one
    // demanded. With 800 pixels available the limit is 720, and a viewport of 660 is then enough,
    // as 60 pixels are allowed for the difference between the window and its viewport.
    const int screenLimit = window->screen()->availableGeometry().width() * 9 / 10;
    EXPECT_GE(shown->viewport()->width(), std::min(typicalLine, screenLimit - 60));

    auto* pages = find<QTabWidget>("PageControl1");
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(window->centralWidget(), pages);
    // The rows stand in tab order, as the loop compares them by index. Other tests select tabs by
    // these numbers too, for example 0 for the script, 3 for the Instructions and 4 for the About
    // text, so moving a tab means changing them as well.
    const struct {
        const char* page;
        const char* caption;
        const char* content;
    } tabs[] = {
        {"TabSheet_sql", "sql File", "RichEdit_sql_file"},
        {"TabSheet_ini", "ini File", "RichEdit_ini"},
        {"TabSheet_LongNames", "Long Names", "RichEdit_LongNames"},
        {"TabSheet_Instructions", "Instructions", "Memo2"},
        {"TabSheet_About", "About", "Memo1"},
        {"TabSheet_Check", "Check", "RichEdit_Check"},
    };
    // Asserted before the loop, because widget(i) returns null for an index past the last tab.
    ASSERT_EQ(pages->count(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(tabs[i].caption);
        EXPECT_EQ(pages->widget(i)->objectName(), tabs[i].page);
        EXPECT_EQ(pages->tabText(i), tabs[i].caption);
        EXPECT_TRUE(pages->tabIcon(i).isNull());
        auto* content = pages->widget(i)->findChild<QWidget*>(tabs[i].content);
        ASSERT_NE(content, nullptr);
        // findChild looks at any depth, so this adds that the content lies directly on its page.
        EXPECT_EQ(content->parentWidget(), pages->widget(i));
    }
    EXPECT_EQ(pages->tabText(pages->currentIndex()), "ini File");

    // The report editor of the Check tab is left out: it has to be read-only, which its own test
    // covers.
    for (const char* name : {"RichEdit_sql_file", "RichEdit_ini", "RichEdit_LongNames"}) {
        SCOPED_TRACE(name);
        QsciScintilla* edit = editor(name);
        EXPECT_EQ(edit->wrapMode(), QsciScintilla::WrapNone) << "wrapping is off at first";
        EXPECT_GT(edit->marginWidth(0), 0) << "line numbers";
        EXPECT_FALSE(edit->isReadOnly());
        EXPECT_TRUE(edit->SendScintilla(QsciScintilla::SCI_GETHSCROLLBAR));
        EXPECT_TRUE(edit->SendScintilla(QsciScintilla::SCI_GETVSCROLLBAR));
        // Both properties belong to the font asked for, not to the one the system found, so the
        // check does not depend on the fonts installed.
        EXPECT_TRUE(edit->font().fixedPitch() || edit->font().styleHint() == QFont::TypeWriter);
    }
    EXPECT_NE(qobject_cast<QsciLexerSQL*>(editor("RichEdit_sql_file")->lexer()), nullptr);
    EXPECT_NE(qobject_cast<QsciLexerProperties*>(editor("RichEdit_ini")->lexer()), nullptr);
    EXPECT_EQ(editor("RichEdit_LongNames")->lexer(), nullptr);
    EXPECT_EQ(form().RichEdit_LongNames->Text(), fromView(TersifyTexts::kRuler) + "\n");
    EXPECT_EQ(form().RichEdit_sql_file->Text(), "");
    EXPECT_EQ(QApplication::focusWidget(), editor("RichEdit_ini")) << "the tab shown has the focus";
    EXPECT_EQ(find<QLabel>("StatusScript")->text(), "Script: none");
    EXPECT_EQ(find<QLabel>("StatusIni")->text(), "INI: defaults");
    EXPECT_EQ(find<QLabel>("StatusCaret")->text(), "Ln 1, Col 1");
}

// The INI text is filled at the first show, not in the constructor. A test that needs it has to
// show the window before it looks at or adds to that text.
TEST_F(MainWindowTest, FormShowRunsOnceWhenTheWindowIsFirstShown) {
    open();
    EXPECT_EQ(form().RichEdit_ini->LineCount(), 0) << "not before the window is shown";
    window->show();
    EXPECT_EQ(form().RichEdit_ini->LineCount(), static_cast<int>(TersifyTexts::kIniDefault.size()));
    // Text that the program puts in at start-up must not count as an edit, as there is nothing of
    // the user's in it to save.
    EXPECT_FALSE(form().RichEdit_ini->Modified());

    // Emptying the text makes a second run visible: if showing the window again loaded the
    // defaults again, the line count would no longer be 0.
    form().RichEdit_ini->Clear();
    window->hide();
    window->show();
    EXPECT_EQ(form().RichEdit_ini->LineCount(), 0);
}

// N is deduced from the array, so the expected number of lines follows the text without a constant
// to keep in step.
template <size_t N>
void expectLines(const QPlainTextEdit* memo, const std::array<std::string_view, N>& lines) {
    // A block of a plain text document is one line of the text, however it is laid out on the
    // screen. When the counts differ the ASSERT leaves this helper, since comparing by index would
    // then only repeat the same failure line after line.
    const QTextDocument* document = memo->document();
    ASSERT_EQ(document->blockCount(), static_cast<int>(N));
    for (size_t i = 0; i < N; ++i) {
        // Counted from 1, so that a failure names the line as a reader would count it.
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(document->findBlockByNumber(static_cast<int>(i)).text().toStdString(), lines[i]);
    }
}

TEST_F(MainWindowTest, FixedTextsToTheCharacter) {
    open();
    window->show();
    auto* instructions = find<QPlainTextEdit>("Memo2");
    auto* about = find<QPlainTextEdit>("Memo1");
    // Both pointers are used without a further check from here on, so a missing memo has to end
    // the test.
    ASSERT_TRUE(instructions && about);
    expectLines(instructions, TersifyTexts::kInstructions);
    expectLines(about, TersifyTexts::kAbout);

    for (QPlainTextEdit* memo : {instructions, about}) {
        SCOPED_TRACE(memo->objectName().toStdString());
        EXPECT_TRUE(memo->isReadOnly());
        EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    }
    // The Instructions run past the view: its scroll bar reaches them.
    find<QTabWidget>("PageControl1")->setCurrentIndex(3);
    // The newly shown page is laid out while events are handled. Before that the scroll bar may
    // still have the range of a view that was never shown.
    QApplication::processEvents();
    EXPECT_GT(instructions->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(instructions->verticalScrollBar()->isVisible());
}

// Every key of the menus is named in the Instructions and in the help page.
TEST_F(MainWindowTest, TheInstructionsAndTheHelpNameEveryKey) {
    open();
    std::string instructions;
    for (std::string_view line : TersifyTexts::kInstructions)
        instructions += std::string(line) + "\n";
    // The help page comes from the source tree named at compile time, so the test reads the page
    // as it stands there and not a copy in the test's folder.
    const std::string help =
        DiskFileSystem().ReadAll(std::string(TERSIFY_SOURCE_DIR) + "/docs/help.html");
    // The keys are collected from the window's actions and not from a list, so a key added to a
    // menu fails this test until both texts name it.
    QStringList keys;
    for (QAction* action : window->findChildren<QAction*>()) {
        // A key that an item shows but does not own stands after a tab in its text: "&New", a tab
        // and "Ctrl+N" gives "Ctrl+N" as section 1. An item without a tab gives an empty string,
        // which is skipped below together with empty shortcuts.
        const QString shown = action->text().section(QLatin1Char('\t'), 1);
        for (const QString& key : {action->shortcut().toString(QKeySequence::NativeText), shown})
            if (!key.isEmpty() && !keys.contains(key))
                keys << key;
    }
    // Without a lower bound an empty list would pass, because the loop below would then check
    // nothing.
    EXPECT_GE(keys.size(), 20);
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_NE(instructions.find(key.toStdString()), std::string::npos);
        EXPECT_NE(help.find(key.toStdString()), std::string::npos);
    }
}

// What the Instructions say exists: every menu and option they name.
TEST_F(MainWindowTest, TheInstructionsNameOnlyMenusThatExist) {
    open();
    // The ampersand marks the mnemonic letter and is no part of the name a reader sees, so "&ini
    // File" is compared as "ini File".
    QStringList menus;
    for (QAction* action : window->menuBar()->actions())
        menus << action->text().remove(QLatin1Char('&'));
    std::string all;
    for (std::string_view line : TersifyTexts::kInstructions)
        all += std::string(line) + "\n";
    // The menu bar has no Configure, so the text must not send a reader there. The next two lines
    // hold the spelling: Quiet has to occur and Quite must not.
    EXPECT_EQ(all.find("Configure"), std::string::npos);
    EXPECT_EQ(all.find("Quite"), std::string::npos);
    EXPECT_NE(all.find("Quiet"), std::string::npos);
    for (const char* named : {"File / Open...", "File / Save", "ini File / SaveAs...",
                              "ini File / Open...", "Parse SQL!", "Run!"}) {
        SCOPED_TRACE(named);
        EXPECT_NE(all.find(named), std::string::npos);
        // The part before " / " is the menu: "ini File / SaveAs..." gives "ini File", while "Run!"
        // has no separator and is looked up whole. The item after the separator is not looked up
        // here, only its mention in the text is checked.
        const QString menu = QString::fromLatin1(named).section(QStringLiteral(" / "), 0, 0);
        EXPECT_TRUE(menus.contains(menu)) << menu.toStdString();
    }
    // The blank after /i matters: without it, the mention of /ini would already satisfy the
    // search.
    for (const char* option : {"/ini", "/i ", "/o", "/q", "/?"})
        EXPECT_NE(all.find(option), std::string::npos) << option;
    // A line that ends in a blank counts as broken off. Empty lines are let through first, which
    // is also needed because back() must not be called on an empty view.
    for (std::string_view line : TersifyTexts::kInstructions)
        EXPECT_TRUE(line.empty() || line.back() != ' ') << "unfinished line: " << line;
}

TEST_F(MainWindowTest, MenusCaptionsKeysAndPictures) {
    open();
    window->show();
    QStringList bar;
    for (QAction* action : window->menuBar()->actions())
        bar << action->text();
    EXPECT_EQ(bar, QStringList({"&File", "&ini File", "&Edit", "&Parse SQL!", "&Run!", "Res&tore!",
                                "&Check!", "&Suggest", "Online &Help"}));

    // The ini File tab is shown: its menu owns the file keys, the File menu shows them.
    const auto shown = [](Qt::Key key) {
        // NativeText writes the key the way the platform does, so the expected captions are built
        // like those shown and hold where Ctrl is written differently.
        return QKeySequence(Qt::CTRL | key).toString(QKeySequence::NativeText);
    };
    // The editors own these keys; the Edit menu shows them.
    const auto shownKey = [](QKeySequence::StandardKey key) {
        // The binding of a standard key depends on the platform, Redo being a well-known example.
        // Asking Qt for it keeps the table below free of fixed key names.
        return QKeySequence(key).toString(QKeySequence::NativeText);
    };
    // A row without a menu is a command that stands in the bar itself. A row with a key in its
    // text has an empty shortcut: it shows the key but does not own it. If two enabled actions
    // owned the same key, Qt would find it ambiguous and trigger neither. Within one menu the rows
    // must follow the order on the screen, as the names are compared as a list.
    const struct {
        const char* menu;
        const char* name;
        QString text;
        QKeySequence key;
        bool picture;
    } items[] = {
        {"Menu_File", "Menu_FileNew", "&New\t" + shown(Qt::Key_N), {}, false},
        {"Menu_File", "Menu_FileOpen", "&Open...\t" + shown(Qt::Key_O), {}, true},
        {"Menu_File", "Menu_FileSave", "&Save\t" + shown(Qt::Key_S), {}, true},
        {"Menu_File", "Menu_FileSaveAs", "Save&As...", {}, false},
        {"Menu_File", "Menu_FileRecent", "Open &Recent", {}, false},
        {"Menu_File", "Menu_File_N1", "", {}, false},
        {"Menu_File", "Menu_FileExit", "E&xit", QKeySequence(Qt::ALT | Qt::Key_X), false},
        {"Menu_ini_File", "Menu_ini_FileNew", "&New", QKeySequence(Qt::CTRL | Qt::Key_N), true},
        {"Menu_ini_File", "Menu_ini_FileOpen", "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O),
         true},
        {"Menu_ini_File", "Menu_ini_FileSave", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S), true},
        {"Menu_ini_File", "Menu_ini_FileSaveAs", "Save&As...", {}, false},
        {"Menu_ini_File", "Menu_ini_FileAddToTable", "Add to &Table", {}, false},
        {"Menu_Edit", "Menu_EditUndo", "&Undo\t" + shownKey(QKeySequence::Undo), {}, false},
        {"Menu_Edit", "Menu_EditRedo", "Re&do\t" + shownKey(QKeySequence::Redo), {}, false},
        {"Menu_Edit", "Menu_EditCut", "Cu&t\t" + shownKey(QKeySequence::Cut), {}, false},
        {"Menu_Edit", "Menu_EditCopy", "&Copy\t" + shownKey(QKeySequence::Copy), {}, false},
        {"Menu_Edit", "Menu_EditPaste", "&Paste\t" + shownKey(QKeySequence::Paste), {}, false},
        {"Menu_Edit",
         "Menu_EditSelectAll",
         "Select &All\t" + shownKey(QKeySequence::SelectAll),
         {},
         false},
        {"Menu_Edit", "Menu_EditFind", "&Find...", QKeySequence(Qt::CTRL | Qt::Key_F), false},
        {"Menu_Edit", "Menu_EditFindNext", "Find &Next", QKeySequence(Qt::Key_F3), false},
        {"Menu_Edit", "Menu_EditReplace", "&Replace...", QKeySequence(Qt::CTRL | Qt::Key_H), false},
        {"Menu_Edit", "Menu_EditGoToLine", "&Go to Line...", QKeySequence(Qt::CTRL | Qt::Key_G),
         false},
        {"Menu_Edit", "Menu_EditWrap", "&Wrap Long Lines", {}, false},
        {nullptr, "Menu_ParseSQL", "&Parse SQL!", QKeySequence(Qt::Key_F6), false},
        {nullptr, "Menu_Run", "&Run!", QKeySequence(Qt::Key_F5), false},
        {nullptr, "Menu_Restore", "Res&tore!", QKeySequence(Qt::Key_F9), false},
        {nullptr, "Menu_Check", "&Check!", QKeySequence(Qt::Key_F7), false},
        {nullptr, "Menu_Suggest", "&Suggest", QKeySequence(Qt::Key_F8), false},
        {nullptr, "Menu_OnlineHelp", "Online &Help", QKeySequence(Qt::Key_F1), false},
    };
    std::map<QString, std::vector<QString>> menus;
    std::vector<QImage> pictures;
    for (const auto& expected : items) {
        SCOPED_TRACE(expected.name);
        QAction* action = item(expected.name);
        ASSERT_NE(action, nullptr);
        if (expected.menu != nullptr)
            menus[expected.menu].push_back(expected.name);
        EXPECT_EQ(action->text(), expected.text);
        EXPECT_EQ(action->shortcut(), expected.key);
        EXPECT_EQ(!action->icon().isNull(), expected.picture);
        // Icons have no comparison of their own, so each picture is drawn at 16 by 16 and kept as
        // an image for the check at the end.
        if (expected.picture)
            pictures.push_back(action->icon().pixmap(16, 16).toImage());
    }
    EXPECT_TRUE(item("Menu_File_N1")->isSeparator());
    // The whole list is compared, not just the rows known here: an item added to one of these
    // menus, or moved within it, fails until the table follows.
    for (const auto& [menuName, names] : menus) {
        SCOPED_TRACE(menuName.toStdString());
        std::vector<QString> listed;
        // The separator of the File menu has a row of its own in the table. Separators in other
        // menus have none and are passed over, so they may be added or moved freely.
        for (QAction* action : find<QMenu>(menuName.toLatin1().constData())->actions())
            if (!action->isSeparator() || menuName == "Menu_File")
                listed.push_back(action->objectName());
        EXPECT_EQ(listed, names);
    }
    // Five rows of the table ask for a picture, which makes ten pairs, each compared once as the
    // inner loop starts at i + 1. This also holds the two Open items and the two Save items apart,
    // so the script's commands cannot be mistaken for those of the INI file.
    ASSERT_EQ(pictures.size(), 5u);
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j]) << "pictures " << i << " and " << j;
}

// Ctrl+N, Ctrl+O and Ctrl+S act on the file of the tab shown: the INI file on the ini File tab,
// the script on every other tab. Exactly one item owns each key at any time.
TEST_F(MainWindowTest, FileKeysActOnTheFileOfTheTabShown) {
    const struct {
        const char* tab;
        bool ini;
    } tabs[] = {{"TabSheet_sql", false},
                {"TabSheet_ini", true},
                {"TabSheet_LongNames", false},
                {"TabSheet_About", false}};
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.tab);
        // Written anew for each tab, because the Ctrl+S of the pass before has changed one of the
        // two files.
        folder.Write("tersify.ini", "[LongStrings]\r\nA = B\r\n");
        folder.Write("out.sql", "old");
        open();
        showActive();
        auto* pages = find<QTabWidget>("PageControl1");
        pages->setCurrentWidget(find<QWidget>(tab.tab));
        // Only names the file and does not load it: the script holds just what is typed next, and
        // out.sql stays "old" until something is saved.
        form().kxFile_IO_sql->SetFilename(folder.File("out.sql"));
        typeInto(editor("RichEdit_sql_file"), "select 1;");
        // Both texts now have unsaved changes. A key that reached the wrong file would therefore
        // show in the contents compared below.
        typeInto(editor("RichEdit_ini"), "C = D\r\n");

        for (const QKeySequence& key :
             {QKeySequence(Qt::CTRL | Qt::Key_N), QKeySequence(Qt::CTRL | Qt::Key_O),
              QKeySequence(Qt::CTRL | Qt::Key_S)}) {
            int owners = 0;
            // The actions of all menus are counted, whether or not the menu is open, since a
            // shortcut works without its menu being shown. No owner would leave the key dead, and
            // two would make it ambiguous.
            for (QAction* action : window->findChildren<QAction*>())
                owners += action->shortcut() == key ? 1 : 0;
            EXPECT_EQ(owners, 1) << key.toString().toStdString();
        }

        // Right after the edits, before any idle update: the key still finds Save enabled.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        // Either file is checked on each tab: the one that belongs to the tab must have the new
        // text, the other must be untouched.
        EXPECT_EQ(folder.Read("out.sql"), tab.ini ? "old" : "select 1;");
        EXPECT_EQ(folder.Read("tersify.ini"),
                  tab.ini ? "[LongStrings]\r\nA = B\r\nC = D\r\n" : "[LongStrings]\r\nA = B\r\n");

        // Cancel keeps both texts for the step after this one. The filter recorded with the dialog
        // is enough to tell which of the two Open commands has run.
        dialogs.QueueFileCancel();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
        ASSERT_EQ(dialogs.FileDialogs().size(), 1u);
        EXPECT_EQ(dialogs.FileDialogs()[0].filter,
                  tab.ini ? "*.ini|*.ini|All files (*)|*"
                          : "SQL scripts (*.sql)|*.sql|All files (*)|*");

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        // New on the ini File tab drops the INI file's name and leaves the script. On the other
        // tabs it empties the script and the INI file stays tersify.ini.
        EXPECT_EQ(form().kxINI_File1->Filename(), tab.ini ? "" : "tersify.ini");
        EXPECT_EQ(form().RichEdit_sql_file->Text(), tab.ini ? "select 1;" : "");
        EXPECT_TRUE(dialogs.AllAnswersUsed());
        // Assigned to the same object, the one the platform was built with, so the next window
        // talks to it as well. The dialogs recorded so far are dropped, and the counts of the next
        // pass start from zero.
        dialogs = ScriptedDialogs();
        window.reset();
    }
}

TEST_F(MainWindowTest, TheFocusGoesIntoTheEditorOfTheTabShown) {
    open();
    showActive();
    auto* pages = find<QTabWidget>("PageControl1");
    const char* contents[] = {"RichEdit_sql_file", "RichEdit_ini", "RichEdit_LongNames", "Memo2",
                              "Memo1"};
    // The indexes are those of the tabs. Tab 1 is the one shown at the start, so it comes last:
    // selecting it first would change nothing and could not show that the focus moves.
    for (int i : {0, 2, 3, 4, 1}) {
        SCOPED_TRACE(contents[i]);
        pages->setCurrentIndex(i);
        EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(contents[i]));
    }
}

// Keys are sent to whichever widget has the focus at that moment. The commands change the tab, and
// so the focus, which means each key is also tried from the place where the command before it has
// left the user.
TEST_F(MainWindowTest, MnemonicsOpenTheMenusAndFunctionKeysRunTheCommands) {
    // One long name translated, one for Parse SQL! to find.
    folder.Write("in.sql", "select \"OrderLineItemsWithAVeryLongNameIndeed\", "
                           "\"CustomerAddressWithAVeryLongNameIndeed\";");
    folder.Write("tersify.ini",
                 "[LongStrings]\r\nCustomerAddressWithAVeryLongNameIndeed = CustAddr\r\n");
    open({"/i", folder.File("in.sql")});
    showActive();
    auto* pages = find<QTabWidget>("PageControl1");
    auto* result = find<QLabel>("StatusResult");

    // The table translates one of the two long names, so only the other one is new. Run! then
    // replaces the one that the table has.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_EQ(result->text(), "Parse SQL!: 1 new name");
    EXPECT_EQ(pages->currentWidget()->objectName(), "TabSheet_LongNames");
    // The name Parse SQL! found is left too long: Run! asks each time.
    dialogs.QueueAnswer(TModalResult::mrYes);
    // One answer is for F5 just below, the other for Alt+R further down. The message count at the
    // end confirms that nothing else has asked.
    dialogs.QueueAnswer(TModalResult::mrYes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    EXPECT_EQ(result->text(), "Run!: 1 name replaced");
    EXPECT_EQ(pages->currentWidget()->objectName(), "TabSheet_sql");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(application.OpenedURLs().size(), 1u);

    // Alt and a letter: the bar commands run, the menus open.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
    // The name without a translation is still in the script, but it was found before and does not
    // count as new a second time.
    EXPECT_EQ(result->text(), "Parse SQL!: 0 new names");
    EXPECT_EQ(pages->currentWidget()->objectName(), "TabSheet_LongNames");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(result->text(), "Run!: 0 names replaced") << "a converted script stays as it is";
    EXPECT_EQ(pages->currentWidget()->objectName(), "TabSheet_sql");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(application.OpenedURLs().size(), 2u);
    for (const auto& [key, menu] :
         {std::pair{Qt::Key_F, "Menu_File"}, std::pair{Qt::Key_I, "Menu_ini_File"},
          std::pair{Qt::Key_E, "Menu_Edit"}}) {
        SCOPED_TRACE(menu);
        QTest::keyClick(window.get(), key, Qt::AltModifier);
        // The menu may appear only after further events, so it is waited for, two seconds at most.
        // It is hidden again before the next round, because an open popup would take the next key
        // for itself.
        QMenu* opened = find<QMenu>(menu);
        EXPECT_TRUE(QTest::qWaitFor([opened] { return opened->isVisible(); }, 2000));
        opened->hide();
    }
    EXPECT_TRUE(dialogs.AllAnswersUsed());
    EXPECT_EQ(dialogs.Messages().size(), 2u);
}

TEST_F(MainWindowTest, CloseWithUnsavedChangesAsksAndCancelKeepsTheWindowOpen) {
    const struct {
        const char* name;
        bool exitItem; // Exit, else the window's close box
        TModalResult answer;
        bool closes;
    } cases[] = {
        {"close box, Cancel", false, TModalResult::mrCancel, false},
        {"close box, No", false, TModalResult::mrNo, true},
        {"Exit, Cancel", true, TModalResult::mrCancel, false},
        {"Exit, Yes", true, TModalResult::mrYes, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("out.sql", "old");
        open();
        window->show();
        // With a file name set, the question can name the file, and Yes can save without a file
        // dialog, for which no answer is queued.
        form().kxFile_IO_sql->SetFilename(folder.File("out.sql"));
        typeInto(editor("RichEdit_sql_file"), "new");
        dialogs.QueueAnswer(c.answer);
        if (c.exitItem)
            item("Menu_FileExit")->trigger();
        else
            window->close();
        // Closing only hides the window here. The fixture still owns the object, so it can be
        // asked about its state until the reset below.
        EXPECT_EQ(window->isVisible(), !c.closes);
        // Exit asks about changes and closes the window, and closing asks by itself when the close
        // box is used. A count of 2 would mean that one way out went through both questions.
        ASSERT_EQ(dialogs.Messages().size(), 1u) << "asked once";
        EXPECT_EQ(dialogs.Messages()[0].text, "Save the changes to out.sql?");
        // Only Yes writes the file. No closes with the old contents on disk, and Cancel leaves the
        // disk alone as well.
        EXPECT_EQ(folder.Read("out.sql"), c.answer == TModalResult::mrYes ? "new" : "old");
        EXPECT_TRUE(dialogs.AllAnswersUsed());
        dialogs = ScriptedDialogs();
        window.reset();
    }
}

TEST_F(MainWindowTest, TitleAndStatusBarTellTheFilesTheCaretAndWhatHappened) {
    folder.Write("orders.sql", "select 1;\nselect \"OrderLineItemsWithALongName\";\n");
    folder.Write("orders.ini", "[LongStrings]\r\nOrderLineItemsWithALongName = OLI\r\n");
    open({"/ini", folder.File("orders.ini"), "/i", folder.File("orders.sql")});
    showActive();
    EXPECT_EQ(window->windowTitle(), "orders.sql - Tersify");
    EXPECT_EQ(find<QLabel>("StatusScript")->text(), "Script: orders.sql");
    EXPECT_EQ(find<QLabel>("StatusIni")->text(), "INI: orders.ini");

    find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    QsciScintilla* sql = editor("RichEdit_sql_file");
    // The editor counts lines and columns from 0 and the status bar counts from 1, so (1, 7) is
    // shown as Ln 2, Col 8. The label need not follow at once, hence the wait.
    sql->setCursorPosition(1, 7);
    auto* caret = find<QLabel>("StatusCaret");
    EXPECT_TRUE(QTest::qWaitFor([caret] { return caret->text() == "Ln 2, Col 8"; }, 2000))
        << caret->text().toStdString();

    // The script's only long name is in the table and the INI text has no unsaved edits yet, so
    // Run! has nothing to ask. The conversion is itself a change to the script, which puts the
    // star into both the title and the status bar.
    item("Menu_Run")->trigger();
    EXPECT_EQ(window->windowTitle(), "orders.sql* - Tersify");
    EXPECT_EQ(find<QLabel>("StatusScript")->text(), "Script: orders.sql*");
    EXPECT_EQ(find<QLabel>("StatusResult")->text(), "Run!: 1 name replaced");

    typeInto(editor("RichEdit_ini"), "; note\r\n");
    EXPECT_EQ(find<QLabel>("StatusIni")->text(), "INI: orders.ini*");

    // The /i script saves to its own file, the previous one kept.
    emit find<QMenu>("Menu_File")->aboutToShow();
    // The signal before this line stands in for opening the menu, which triggering an item from
    // code does not do.
    item("Menu_FileSave")->trigger();
    EXPECT_EQ(window->windowTitle(), "orders.sql - Tersify");
    EXPECT_EQ(find<QLabel>("StatusResult")->text(),
              "Saved orders.sql (previous kept as orders.bak)");
    EXPECT_TRUE(dialogs.FileDialogs().empty());

    // File / New: the title names no script.
    item("Menu_FileNew")->trigger();
    EXPECT_EQ(window->windowTitle(), "Tersify");
    EXPECT_EQ(find<QLabel>("StatusScript")->text(), "Script: none");
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(MainWindowTest, StartUpFindingsAreInTheStatusBar) {
    // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
    // the \x7f escape. The length of 7 is given because the text holds NUL bytes, at the first of
    // which a plain C string would end: one escape, three letters, two NULs and a final 1.
    folder.Write("binary.sql", std::string("\x7f"
                                           "ELF\0\0\1",
                                           7));
    open({"/ini", folder.File("missing.ini"), "/i", folder.File("binary.sql")});
    window->show();
    // Two things are wrong at once, the script and the INI file. Both must be found in the one
    // label, so the later finding must not replace the earlier one.
    const QString shown = find<QLabel>("StatusResult")->text();
    EXPECT_TRUE(shown.contains("binary.sql holds NUL bytes")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("ini file not found")) << shown.toStdString();
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(MainWindowTest, ACommandRunsUnderTheBusyCursorAndItsDialogsUnderTheNormalOne) {
    open();
    showActive();
    std::vector<Qt::CursorShape> seen;
    // The window's own handler is kept and called from the new one, so the status bar goes on
    // working. The result is reported while the command still runs, which makes this the place to
    // see the cursor in use at that time.
    const auto previous = form().OnResult;
    form().OnResult = [&](const std::string& result) {
        // Null means that no override is set. It is recorded as the arrow, so a command without
        // the busy cursor gives a clear mismatch instead of a crash.
        const QCursor* cursor = QApplication::overrideCursor();
        seen.push_back(cursor == nullptr ? Qt::ArrowCursor : cursor->shape());
        previous(result);
    };
    item("Menu_ParseSQL")->trigger();
    EXPECT_EQ(seen, std::vector<Qt::CursorShape>{Qt::WaitCursor});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "restored afterwards";

    // Undoing Run! takes as long as Run!: the script returns to its save point under the busy
    // cursor, by the key and by the Edit menu.
    QsciScintilla* sql = editor("RichEdit_sql_file");
    form().RichEdit_sql_file->SetText("select CustomerAddress;");
    // Gives Run! a translation to apply, so that there is a change to undo.
    form().kxINI_File1->WriteString("LongStrings", "CustomerAddress", "CA");
    std::vector<Qt::CursorShape> atSavePoint;
    // The signal arrives with false when undo has brought the text back to its save point. The
    // cursor read here is therefore the one shown during the undo. The true that comes with the
    // conversion itself is ignored.
    QObject::connect(sql, &QsciScintilla::modificationChanged, [&](bool modified) {
        const QCursor* cursor = QApplication::overrideCursor();
        if (!modified)
            atSavePoint.push_back(cursor == nullptr ? Qt::ArrowCursor : cursor->shape());
    });
    find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    // The undo of the first pass returns the script to its text before Run!, so the second pass
    // can convert the same text again.
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "Ctrl+Z" : "Edit / Undo");
        atSavePoint.clear();
        item("Menu_Run")->trigger();
        // Without this change the undo would have no save point to come back to, and the signal
        // awaited below would not be sent.
        ASSERT_TRUE(form().RichEdit_sql_file->Modified());
        if (byKey)
            QTest::keyClick(sql, Qt::Key_Z, Qt::ControlModifier);
        else
            item("Menu_EditUndo")->trigger();
        EXPECT_EQ(form().RichEdit_sql_file->Text(), "select CustomerAddress;");
        EXPECT_EQ(atSavePoint, std::vector<Qt::CursorShape>{Qt::WaitCursor});
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(MainWindowTest, TheEditMenuActsOnTheEditorShown) {
    folder.Write("tersify.ini", "[LongStrings]\r\n");
    open();
    showActive();
    auto* pages = find<QTabWidget>("PageControl1");
    QsciScintilla* sql = editor("RichEdit_sql_file");
    QsciScintilla* ini = editor("RichEdit_ini");
    pages->setCurrentIndex(0);
    typeInto(sql, "select 1;\nselect 2;\nselect 3;\n");

    item("Menu_EditSelectAll")->trigger();
    EXPECT_EQ(sql->selectedText(), "select 1;\nselect 2;\nselect 3;\n");
    EXPECT_FALSE(ini->hasSelectedText());
    // Copying leaves the selection in place, so Cut can act on the same text right after. That
    // text is also what the paste into the INI editor uses.
    item("Menu_EditCopy")->trigger();
    item("Menu_EditCut")->trigger();
    EXPECT_EQ(sql->text(), "");
    item("Menu_EditUndo")->trigger();
    EXPECT_EQ(sql->text(), "select 1;\nselect 2;\nselect 3;\n");
    item("Menu_EditRedo")->trigger();
    EXPECT_EQ(sql->text(), "");
    // Leaves the script with its three lines again. They show later that the paste has not touched
    // this editor, and they give Go to Line its range.
    item("Menu_EditUndo")->trigger();

    pages->setCurrentWidget(find<QWidget>("TabSheet_ini"));
    ini->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    item("Menu_EditPaste")->trigger();
    EXPECT_EQ(ini->text().toStdString(), "[LongStrings]\r\nselect 1;\r\nselect 2;\r\nselect 3;\r\n")
        << "pasted in the line ends of the text it joins";
    EXPECT_EQ(sql->text(), "select 1;\nselect 2;\nselect 3;\n") << "the other editor as it was";

    // Go to Line asks for a line of the editor shown and puts the caret at its start.
    pages->setCurrentIndex(0);
    // The input dialog runs an event loop of its own, so the key press below does not return until
    // it is answered. The answer has to be scheduled beforehand: the zero timer fires once that
    // loop handles events. The script's last line end opens an empty fourth line, which is why the
    // range is 1 to 4.
    QTimer::singleShot(0, [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* ask = qobject_cast<QInputDialog*>(top); ask != nullptr && ask->isVisible()) {
                EXPECT_EQ(ask->labelText(), "Line (1 to 4):");
                ask->setIntValue(3);
                ask->accept();
            }
    });
    QTest::keyClick(sql, Qt::Key_G, Qt::ControlModifier);
    int line = 0, index = 0;
    sql->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(index, 0);

    pages->setCurrentWidget(find<QWidget>("TabSheet_About"));
    for (const char* name : {"Menu_EditUndo", "Menu_EditPaste", "Menu_EditGoToLine"})
        EXPECT_FALSE(item(name)->isEnabled()) << name << ": the About text has no editor";
    EXPECT_TRUE(dialogs.Messages().empty());
}

// Check! shows its report on a tab the user reads but cannot type into; a Check! whose question
// about unsaved INI edits is cancelled leaves the tab shown and the report as they were.
TEST_F(MainWindowTest, CheckShowsAReadOnlyReportAndACancelledCheckShowsNothing) {
    folder.Write("in.sql", "select \"CustomerAddress\";\n");
    folder.Write("tersify.ini", "[LongStrings]\r\nCustomerAddress = CA\r\n");
    open({"/i", folder.File("in.sql")});
    showActive();
    auto* pages = find<QTabWidget>("PageControl1");
    auto* result = find<QLabel>("StatusResult");

    // With unsaved INI edits Check! has a question to ask before it reads the table.
    typeInto(editor("RichEdit_ini"), "; edited\r\n");
    pages->setCurrentIndex(0);
    dialogs.QueueAnswer(TModalResult::mrCancel);
    item("Menu_Check")->trigger();
    EXPECT_EQ(pages->currentWidget()->objectName(), "TabSheet_sql");
    EXPECT_EQ(form().RichEdit_Check->Text(), "");
    EXPECT_FALSE(result->text().startsWith("Check!"));

    // The cancelled question has saved nothing, so the same edits make Check! ask again. This time
    // OK lets it go on.
    dialogs.QueueAnswer(TModalResult::mrOk);
    item("Menu_Check")->trigger();
    EXPECT_EQ(pages->currentWidget()->objectName(), "TabSheet_Check");
    EXPECT_EQ(result->text(), "Check!: 0 errors, 0 warnings");
    QsciScintilla* report = editor("RichEdit_Check");
    const QString shown = report->text();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(report->isReadOnly());
    // Real key presses are used here and not typeInto, because this is about what a user can do.
    // Inserting and deleting are both tried.
    QTest::keyClicks(report, "typed");
    QTest::keyClick(report, Qt::Key_Delete);
    EXPECT_EQ(report->text(), shown);
    EXPECT_TRUE(dialogs.AllAnswersUsed());
}

// A dropped .sql file opens as File / Open does, an .ini file as ini File / Open does; each
// asks first about the unsaved changes it would replace. Dropped on an editor, the file's name
// does not become text.
TEST_F(MainWindowTest, DroppedFilesOpenInTheEditorOfTheirKind) {
    folder.Write("tersify.ini", "[LongStrings]\r\n");
    folder.Write("work/in.sql", "select \"CustomerAddress\";\n");
    folder.Write("work/table.ini", "[LongStrings]\r\nCustomerAddress = CA\r\n");
    open();
    showActive();
    auto* pages = find<QTabWidget>("PageControl1");
    // Plays a drag as Qt delivers it: first the enter event, then the drop. Both must be accepted,
    // since a widget that refuses the enter is not offered the drop. The events only point to the
    // mime data, and sendEvent handles them before it returns, so a local object lives long
    // enough.
    const auto dropOn = [](QWidget* target, const std::string& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        EXPECT_TRUE(drop.isAccepted());
    };
    // The cases share one window and build on each other. The script opened by the first stays for
    // the other two. The INI edit typed for the second is kept by Cancel and is still there in the
    // third, where No gives it up. Changing their order changes the expected texts. For an editor
    // the target is the viewport, the child widget on which drops arrive.
    struct {
        const char* name;
        QWidget* target;
        std::string file;
        std::vector<TModalResult> answers;
        const char* expectTab;
        std::string expectSql;
        std::string expectIni;
    } cases[] = {
        {"a script on the INI editor",
         editor("RichEdit_ini")->viewport(),
         folder.File("work/in.sql"),
         {},
         "TabSheet_sql",
         "select \"CustomerAddress\";\n",
         "[LongStrings]\r\n"},
        {"a table on the window, its changes kept",
         window.get(),
         folder.File("work/table.ini"),
         {TModalResult::mrCancel},
         "TabSheet_ini",
         "select \"CustomerAddress\";\n",
         "[LongStrings]\r\n; edited\r\n"},
        {"a table on the script, its changes given up",
         editor("RichEdit_sql_file")->viewport(),
         folder.File("work/table.ini"),
         {TModalResult::mrNo},
         "TabSheet_ini",
         "select \"CustomerAddress\";\n",
         "[LongStrings]\r\nCustomerAddress = CA\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from the ini File tab lets the first case show that opening a script also
        // brings its tab to the front.
        pages->setCurrentWidget(find<QWidget>("TabSheet_ini"));
        // Edits are typed only for a case that expects a question, and only if none are pending.
        // The third case finds those of the second, so "; edited" is not added twice.
        if (!c.answers.empty() && !form().kxFile_IO_ini->GetModified())
            typeInto(editor("RichEdit_ini"), "; edited\r\n");
        for (TModalResult answer : c.answers)
            dialogs.QueueAnswer(answer);
        dropOn(c.target, c.file);
        EXPECT_TRUE(dialogs.AllAnswersUsed());
        EXPECT_EQ(pages->currentWidget()->objectName(), c.expectTab);
        EXPECT_EQ(form().RichEdit_sql_file->Text(), c.expectSql);
        EXPECT_EQ(form().RichEdit_ini->Text(), c.expectIni);
    }
    // make_preferred turns the slash inside "work/in.sql" into the platform's own separator, which
    // is the form FullPath() returns.
    EXPECT_EQ(form().kxFile_IO_sql->FullPath(),
              std::filesystem::path(folder.File("work/in.sql")).make_preferred().string());
    EXPECT_EQ(form().kxINI_File1->ReadString("LongStrings", "CustomerAddress"), "CA")
        << "the dropped table is the one Run! uses";
    EXPECT_EQ(find<QLabel>("StatusIni")->text(), "INI: table.ini");
}

TEST_F(MainWindowTest, FindFindNextAndReplaceInTheEditorShown) {
    open();
    showActive();
    find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    QsciScintilla* sql = editor("RichEdit_sql_file");
    typeInto(sql, "select a from t;\nselect b from t;\n");
    sql->setCursorPosition(0, 0);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    auto* dialog = find<QDialog>("FindDialog");
    // The key press returns while the dialog is still open, so the dialog does not block the
    // window. The test can go back to the editor and press F3 with the dialog still there.
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_FALSE(find<QLineEdit>("ReplaceText")->isVisible());
    find<QLineEdit>("FindText")->setText("SELECT");
    sql->setFocus();
    QTest::keyClick(sql, Qt::Key_F3);
    EXPECT_EQ(sql->selectedText(), "select");
    int line = 0, index = 0;
    sql->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 0);
    QTest::keyClick(sql, Qt::Key_F3);
    sql->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 1);
    QTest::keyClick(sql, Qt::Key_F3);
    sql->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 0) << "wraps around";

    // The text has select only in small letters, so with the case respected there is no match, not
    // even after starting again from the top.
    find<QCheckBox>("MatchCase")->setChecked(true);
    QTest::keyClick(sql, Qt::Key_F3);
    EXPECT_EQ(find<QLabel>("StatusResult")->text(), "Not found: SELECT");
    find<QCheckBox>("MatchCase")->setChecked(false);

    QTest::keyClick(sql, Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(find<QLineEdit>("ReplaceText")->isVisible());
    // Tab goes through the fields as the user fills them in, then the buttons.
    QStringList tabOrder;
    // The focus chain is a ring through the widgets, including hidden ones and those that Tab
    // passes over, so only visible ones that take Tab focus are listed. The walk ends at five
    // names. With fewer fields it would come round to FindText again, and the lists would differ.
    for (QWidget* next = find<QLineEdit>("FindText"); tabOrder.size() < 5;
         next = next->nextInFocusChain())
        if (next->isVisible() && (next->focusPolicy() & Qt::TabFocus) != 0)
            tabOrder << next->objectName();
    EXPECT_EQ(tabOrder,
              QStringList({"FindText", "ReplaceText", "MatchCase", "WholeWord", "FindNextButton"}));
    find<QLineEdit>("FindText")->setText("from t");
    find<QLineEdit>("ReplaceText")->setText("FROM orders");
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == "Replace &All")
            button->click();
    EXPECT_EQ(form().RichEdit_sql_file->Text(), "select a FROM orders;\nselect b FROM orders;\n");
    EXPECT_EQ(find<QLabel>("StatusResult")->text(), "Replaced 2 occurrences of from t");
    sql->undo();
    EXPECT_EQ(form().RichEdit_sql_file->Text(), "select a from t;\nselect b from t;\n")
        << "one undo step";

    find<QTabWidget>("PageControl1")->setCurrentIndex(4);
    EXPECT_FALSE(item("Menu_EditFind")->isEnabled()) << "the About text has no editor";
}

// One menu item serves whichever editor is shown. The wrapping itself belongs to each editor, so
// the tick has to be set anew at every change of tab.
TEST_F(MainWindowTest, WrappingIsTurnedOnForTheEditorShown) {
    open();
    window->show();
    auto* pages = find<QTabWidget>("PageControl1");
    QAction* wrap = item("Menu_EditWrap");
    pages->setCurrentIndex(0);
    EXPECT_FALSE(wrap->isChecked());
    wrap->trigger();
    EXPECT_EQ(editor("RichEdit_sql_file")->wrapMode(), QsciScintilla::WrapWord);
    pages->setCurrentIndex(2);
    EXPECT_FALSE(wrap->isChecked()) << "the Long Names keep their own setting";
    EXPECT_EQ(editor("RichEdit_LongNames")->wrapMode(), QsciScintilla::WrapNone);
    pages->setCurrentIndex(0);
    EXPECT_TRUE(wrap->isChecked());
    wrap->trigger();
    EXPECT_EQ(editor("RichEdit_sql_file")->wrapMode(), QsciScintilla::WrapNone);
}

TEST_F(MainWindowTest, SaveIsEnabledWhileTheScriptHasChangesAndAsksForAMissingName) {
    open();
    window->show();
    find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    QAction* save = item("Menu_FileSave");
    auto* fileMenu = find<QMenu>("Menu_File");
    EXPECT_FALSE(save->isEnabled());

    typeInto(editor("RichEdit_sql_file"), "x");
    // Emitted by hand, as triggering an item from code does not open the menu that brings the item
    // states up to date. A disabled action ignores trigger(), so Save would do nothing if its
    // state were stale.
    emit fileMenu->aboutToShow();
    EXPECT_TRUE(save->isEnabled()) << "changes, though no file name yet";
    // With no name known, Save has to ask for one. The name is kept: the second Save below writes
    // to the same file, and the count at the end stays at one file dialog.
    dialogs.QueueFileChoice(folder.File("out.sql"));
    save->trigger();
    EXPECT_EQ(folder.Read("out.sql"), "x");
    // No menu is opened in between, so it is the save itself that must turn the item off.
    EXPECT_FALSE(save->isEnabled()) << "saved: no changes left";

    typeInto(editor("RichEdit_sql_file"), "y");
    emit fileMenu->aboutToShow();
    save->trigger();
    EXPECT_EQ(folder.Read("out.sql"), "xy");
    EXPECT_EQ(dialogs.FileDialogs().size(), 1u);
}

TEST_F(MainWindowTest, ACommandsErrorIsShownAndTheProgramGoesOn) {
    open();
    window->show();

    // Run! offers to save unsaved INI edits; the INI editor has no file yet, so Save As asks
    // for one, the name chosen lies in a folder that does not exist, and nothing is converted.
    typeInto(editor("RichEdit_ini"), "X = Y\r\n");
    typeInto(editor("RichEdit_sql_file"), "select X;");
    // OK agrees to save the INI edits first, which leads to the file dialog answered by the next
    // line.
    dialogs.QueueAnswer(TModalResult::mrOk);
    dialogs.QueueFileChoice(folder.File("missing/table.ini"));
    item("Menu_Run")->trigger();
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages()[0].text, TersifyTexts::kRunQuestion);
    EXPECT_EQ(dialogs.Messages()[1].kind, ScriptedDialogs::MessageKind::ShowError);
    EXPECT_EQ(form().RichEdit_sql_file->Text(), "select X;");

    // A file action's error: saving into a folder that does not exist.
    form().kxFile_IO_sql->SetFilename(folder.File("missing/out.sql"));
    emit find<QMenu>("Menu_File")->aboutToShow();
    item("Menu_FileSave")->trigger();
    // Messages are collected over the whole test, so the count goes from 2 to 3 and the new error
    // is the one at index 2.
    ASSERT_EQ(dialogs.Messages().size(), 3u);
    EXPECT_EQ(dialogs.Messages()[2].kind, ScriptedDialogs::MessageKind::ShowError);
    // The message must name the folder, so that the user can tell which path could not be written.
    EXPECT_NE(dialogs.Messages()[2].text.find(folder.File("missing/")), std::string::npos)
        << dialogs.Messages()[2].text;
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(form().Closed());
}

TEST_F(MainWindowTest, BarCommandsRunTheFormsHandlers) {
    const std::string source = TERSIFY_SOURCE_DIR;
    // The example script is copied into the test's folder, so that anything written beside it
    // stays out of the source tree.
    folder.Write("orders.sql", DiskFileSystem().ReadAll(source + "/examples/orders.sql"));
    // One name left out of the table, for Parse SQL! to find.
    folder.Write("orders.ini", "[LongStrings]\r\n"
                               "PreferredShippingMethodForCustomer = PrefShippingMethod\r\n"
                               "CustomerLoyaltyProgramEnrollmentDate = LoyaltyEnrollDate\r\n"
                               "OrderDetailsWithExtendedPricingInformation = OrderDetailsExt\r\n");
    open({"/ini", folder.File("orders.ini"), "/i", folder.File("orders.sql")});
    window->show();

    item("Menu_ParseSQL")->trigger();
    // One line for the ruler and one for the single name that the table lacks.
    EXPECT_EQ(form().RichEdit_LongNames->LineCount(), 2);
    EXPECT_EQ(form().RichEdit_LongNames->Text().find(fromView(TersifyTexts::kRuler) +
                                                     "\nUnitPriceBeforeSeasonalDiscountApplied"),
              0u);

    // Check! reports the name left out; a double-click on its line shows it in the script.
    item("Menu_Check")->trigger();
    auto* pages = find<QTabWidget>("PageControl1");
    EXPECT_EQ(pages->tabText(pages->currentIndex()), "Check");
    const std::string report = form().RichEdit_Check->Text();
    // A position of 0 means that the report begins with this line, which the double-click below
    // relies on.
    EXPECT_EQ(report.find("untranslated 13:4 UnitPriceBeforeSeasonalDiscountApplied"), 0u)
        << report;
    QsciScintilla* reportEditor = editor("RichEdit_Check");
    emit reportEditor->SCN_DOUBLECLICK(0, 0, 0);
    EXPECT_EQ(pages->tabText(pages->currentIndex()), "sql File");
    int line = 0, index = 0;
    editor("RichEdit_sql_file")->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 12);
    EXPECT_EQ(index, 3);

    // Suggest fills the Long Names tab with the ruler and a proposal for that name.
    item("Menu_Suggest")->trigger();
    EXPECT_EQ(pages->tabText(pages->currentIndex()), "Long Names");
    // Compared to the character, blanks before the equals sign included. The name of 38 characters
    // is proposed with 31, its Discount written as Disc, as the abbreviation in the line above it
    // says.
    const std::string proposal =
        "UnitPriceBeforeSeasonalDiscountApplied     = UnitPriceBeforeSeasnlDiscApplid";
    EXPECT_EQ(form().RichEdit_LongNames->Text(), fromView(TersifyTexts::kRuler) + "\r\n" +
                                                     "; [Abbreviations] DISCOUNT = Disc\r\n" +
                                                     proposal + "\r\n");

    // Add to Table, offered in the status bar, puts the lines under [LongStrings] of the INI
    // text in one edit and shows it; one undo takes them away again.
    const std::string iniBefore = form().RichEdit_ini->Text();
    auto* result = find<QLabel>("StatusResult");
    ASSERT_TRUE(result->text().contains("Add to Table</a>")) << result->text().toStdString();
    // Stands for a click on the link in the status bar. The label passes the link's target along
    // as the argument.
    emit result->linkActivated(QStringLiteral("offer"));
    EXPECT_EQ(pages->tabText(pages->currentIndex()), "ini File");
    // [LongStrings] is the only section of this INI text, so lines added to it come at the very
    // end.
    EXPECT_EQ(form().RichEdit_ini->Text(),
              iniBefore + "; [Abbreviations] DISCOUNT = Disc\r\n" + proposal + "\r\n");
    EXPECT_TRUE(form().RichEdit_ini->Modified());
    editor("RichEdit_ini")->undo();
    EXPECT_EQ(form().RichEdit_ini->Text(), iniBefore);
    // Added once: the menu command now only reports.
    item("Menu_ini_FileAddToTable")->trigger();
    EXPECT_EQ(form().RichEdit_ini->Text(), iniBefore);
    // After the undo the lines are no longer in the INI text, and still there is nothing to add:
    // the offer is used up once it is taken, and an undo does not bring it back.
    EXPECT_EQ(form().LastResult(), fromView(TersifyTexts::kNothingToAdd));

    const std::string original = form().RichEdit_sql_file->Text();
    dialogs.QueueAnswer(TModalResult::mrYes); // the name left out is too long: run anyway
    item("Menu_Run")->trigger();
    const std::string converted = form().RichEdit_sql_file->Text();
    // A converted name keeps its long form in a comment beside it. One name from the table is
    // enough to show that Run! went through the script.
    EXPECT_NE(converted.find("\"PrefShippingMethod\" /* shortened from - "
                             "PreferredShippingMethodForCustomer */"),
              std::string::npos);

    // Restore! gives the script back as it was before Run!.
    item("Menu_Restore")->trigger();
    EXPECT_EQ(pages->tabText(pages->currentIndex()), "sql File");
    // Compared with the text taken from the editor just before Run!, so the script must come back
    // exactly.
    EXPECT_EQ(form().RichEdit_sql_file->Text(), original);

    item("Menu_OnlineHelp")->trigger();
    EXPECT_EQ(application.OpenedURLs().size(), 1u);
    EXPECT_TRUE(dialogs.AllAnswersUsed());
    // The one message is the question of Run!. Parse SQL!, Check!, Suggest, Add to Table and
    // Restore! have all run without asking anything.
    EXPECT_EQ(dialogs.Messages().size(), 1u);
}

} // namespace
