// The main window offscreen: layout, fixed texts, menus, pictures, keys, and commands whose
// errors are shown. Dialogs are scripted, so no test waits on a real modal box.
#include "app/window/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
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

std::string fromView(std::string_view text) {
    return std::string(text);
}

class MainWindowTest : public ::testing::Test {
protected:
    // The program lies in a fresh folder, so its default INI file is there only when a test
    // writes it; what the window remembers is kept there too, so each test starts afresh.
    MainWindowTest() : application(folder.File("tersify")) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(folder.File("config")));
    }

    MainWindow& open(std::vector<std::string> arguments = {}) {
        application.SetArguments(std::move(arguments));
        window = std::make_unique<MainWindow>(platform);
        return *window;
    }
    // Shows the window and makes it the active one, as keys need.
    void showActive() {
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    template <class T> T* find(const char* name) const {
        T* found = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QAction* item(const char* name) const { return find<QAction>(name); }
    QsciScintilla* editor(const char* name) const { return find<QsciScintilla>(name); }
    // Types at the end of an editor, as the user does.
    static void typeInto(QsciScintilla* editor, const char* text) {
        editor->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
        editor->SendScintilla(QsciScintilla::SCI_REPLACESEL, text);
    }
    // Presses a key in the SQL editor, where the user's focus usually is.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QsciScintilla* sql = editor("RichEdit_sql_file");
        sql->setFocus();
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    TForm1& form() const { return window->form(); }

    TempFolder folder;
    ScriptedDialogs dialogs;
    FakeApplication application;
    TPlatform platform{DiskFileSystem(), dialogs, application};
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowTest, LayoutAsTheWindowOpens) {
    open();
    showActive();
    EXPECT_EQ(window->windowTitle(), "Tersify");
    // The first start shows a typical script line whole, as far as the screen allows.
    QsciScintilla* shown = editor("RichEdit_ini");
    const int typicalLine =
        QFontMetrics(shown->font())
            .horizontalAdvance(QString(WindowMemory::kTypicalLineColumns, u'M'));
    const int screenLimit = window->screen()->availableGeometry().width() * 9 / 10;
    EXPECT_GE(shown->viewport()->width(), std::min(typicalLine, screenLimit - 60));

    auto* pages = find<QTabWidget>("PageControl1");
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(window->centralWidget(), pages);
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
    };
    ASSERT_EQ(pages->count(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(tabs[i].caption);
        EXPECT_EQ(pages->widget(i)->objectName(), tabs[i].page);
        EXPECT_EQ(pages->tabText(i), tabs[i].caption);
        EXPECT_TRUE(pages->tabIcon(i).isNull());
        auto* content = pages->widget(i)->findChild<QWidget*>(tabs[i].content);
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->parentWidget(), pages->widget(i));
    }
    EXPECT_EQ(pages->tabText(pages->currentIndex()), "ini File");

    for (const char* name : {"RichEdit_sql_file", "RichEdit_ini", "RichEdit_LongNames"}) {
        SCOPED_TRACE(name);
        QsciScintilla* edit = editor(name);
        EXPECT_EQ(edit->wrapMode(), QsciScintilla::WrapWord);
        EXPECT_FALSE(edit->isReadOnly());
        EXPECT_TRUE(edit->SendScintilla(QsciScintilla::SCI_GETHSCROLLBAR));
        EXPECT_TRUE(edit->SendScintilla(QsciScintilla::SCI_GETVSCROLLBAR));
        EXPECT_TRUE(edit->font().fixedPitch() || edit->font().styleHint() == QFont::TypeWriter);
    }
    EXPECT_EQ(form().RichEdit_LongNames->Text(), fromView(TersifyTexts::kRuler) + "\n");
    EXPECT_EQ(form().RichEdit_sql_file->Text(), "");
}

TEST_F(MainWindowTest, FormShowRunsOnceWhenTheWindowIsFirstShown) {
    open();
    EXPECT_EQ(form().RichEdit_ini->LineCount(), 0) << "not before the window is shown";
    window->show();
    EXPECT_EQ(form().RichEdit_ini->LineCount(), static_cast<int>(TersifyTexts::kIniDefault.size()));
    EXPECT_FALSE(form().RichEdit_ini->Modified());

    form().RichEdit_ini->Clear();
    window->hide();
    window->show();
    EXPECT_EQ(form().RichEdit_ini->LineCount(), 0);
}

template <size_t N>
void expectLines(const QPlainTextEdit* memo, const std::array<std::string_view, N>& lines) {
    const QTextDocument* document = memo->document();
    ASSERT_EQ(document->blockCount(), static_cast<int>(N));
    for (size_t i = 0; i < N; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(document->findBlockByNumber(static_cast<int>(i)).text().toStdString(), lines[i]);
    }
}

TEST_F(MainWindowTest, FixedTextsToTheCharacter) {
    open();
    window->show();
    auto* instructions = find<QPlainTextEdit>("Memo2");
    auto* about = find<QPlainTextEdit>("Memo1");
    ASSERT_TRUE(instructions && about);
    expectLines(instructions, TersifyTexts::kInstructions);
    expectLines(about, TersifyTexts::kAbout);

    EXPECT_EQ(instructions->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(instructions->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(about->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(about->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_FALSE(instructions->isReadOnly());
    EXPECT_FALSE(about->isReadOnly());
}

TEST_F(MainWindowTest, MenusCaptionsKeysAndPictures) {
    open();
    window->show();
    QStringList bar;
    for (QAction* action : window->menuBar()->actions())
        bar << action->text();
    EXPECT_EQ(bar, QStringList({"&File", "ini File", "Parse SQL!", "Run!", "Online Help"}));

    const QString ctrlO = QKeySequence(Qt::CTRL | Qt::Key_O).toString(QKeySequence::NativeText);
    const QString ctrlS = QKeySequence(Qt::CTRL | Qt::Key_S).toString(QKeySequence::NativeText);
    const struct {
        const char* menu;
        const char* name;
        QString text;
        QKeySequence key;
        bool picture;
    } items[] = {
        {"Menu_File", "Menu_FileOpen", "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O), true},
        {"Menu_File", "Menu_FileSave", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S), true},
        {"Menu_File", "Menu_FileSaveAs", "Save&As...", {}, false},
        {"Menu_File", "Menu_FileRecent", "Open &Recent", {}, false},
        {"Menu_File", "Menu_File_N1", "", {}, false},
        {"Menu_File", "Menu_FileExit", "E&xit", QKeySequence(Qt::ALT | Qt::Key_X), false},
        {"Menu_ini_File", "Menu_ini_FileNew", "&New", QKeySequence(Qt::CTRL | Qt::Key_N), true},
        {"Menu_ini_File", "Menu_ini_FileOpen", "&Open...\t" + ctrlO, {}, true},
        {"Menu_ini_File", "Menu_ini_FileSave", "&Save\t" + ctrlS, {}, true},
        {"Menu_ini_File", "Menu_ini_FileSaveAs", "Save&As...", {}, false},
        {nullptr, "Menu_ParseSQL", "Parse SQL!", {}, false},
        {nullptr, "Menu_Run", "Run!", {}, false},
        {nullptr, "Menu_OnlineHelp", "Online Help", {}, false},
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
        if (expected.picture)
            pictures.push_back(action->icon().pixmap(16, 16).toImage());
    }
    EXPECT_TRUE(item("Menu_File_N1")->isSeparator());
    for (const auto& [menuName, names] : menus) {
        SCOPED_TRACE(menuName.toStdString());
        std::vector<QString> shown;
        for (QAction* action : find<QMenu>(menuName.toLatin1().constData())->actions())
            shown.push_back(action->objectName());
        EXPECT_EQ(shown, names);
    }
    ASSERT_EQ(pictures.size(), 5u);
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j]) << "pictures " << i << " and " << j;
}

TEST_F(MainWindowTest, CtrlOAndCtrlSReachTheSqlFileNeverTheIni) {
    folder.Write("tersify.ini", "[LongStrings]\r\nA = B\r\n");
    open();
    showActive();
    dialogs.QueueFileCancel();
    press(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(dialogs.FileDialogs().size(), 1u);
    EXPECT_EQ(dialogs.FileDialogs()[0].filter, "*.sql|*.sql|*.*|*.*");

    // Both Save actions could run: each file has a name and changes.
    form().kxFile_IO_sql->SetFilename(folder.File("out.sql"));
    typeInto(editor("RichEdit_sql_file"), "select 1;");
    typeInto(editor("RichEdit_ini"), "C = D\r\n");

    // Right after the edits, before any idle update: the key still finds Save enabled.
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(folder.Read("out.sql"), "select 1;");
    EXPECT_EQ(folder.Read("tersify.ini"), "[LongStrings]\r\nA = B\r\n");
    EXPECT_TRUE(form().RichEdit_ini->Modified());
    EXPECT_TRUE(dialogs.AllAnswersUsed());
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(MainWindowTest, CtrlNRunsTheIniNewAndAltXExits) {
    folder.Write("tersify.ini", "[LongStrings]\r\nA = B\r\n");
    open();
    showActive();
    ASSERT_EQ(form().kxINI_File1->Filename(), "tersify.ini");
    press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(form().kxINI_File1->Filename(), "");
    EXPECT_EQ(form().kxFile_IO_ini->Filename(), "tersify.ini") << "the INI editor keeps its file";

    press(Qt::Key_X, Qt::AltModifier);
    EXPECT_TRUE(form().Closed());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(dialogs.Messages().empty()) << "closing asks nothing";
}

TEST_F(MainWindowTest, SaveIsEnabledWhileTheSqlFileHasANameAndChanges) {
    open();
    window->show();
    QAction* save = item("Menu_FileSave");
    auto* fileMenu = find<QMenu>("Menu_File");
    EXPECT_FALSE(save->isEnabled());

    typeInto(editor("RichEdit_sql_file"), "x");
    emit fileMenu->aboutToShow();
    EXPECT_FALSE(save->isEnabled()) << "changes, but no file name";

    form().kxFile_IO_sql->SetFilename(folder.File("out.sql"));
    emit fileMenu->aboutToShow();
    EXPECT_TRUE(save->isEnabled());

    save->trigger();
    EXPECT_EQ(folder.Read("out.sql"), "x");
    EXPECT_FALSE(save->isEnabled()) << "saved: no changes left";
}

TEST_F(MainWindowTest, ACommandsErrorIsShownAndTheProgramGoesOn) {
    open();
    window->show();

    // Run! offers to save unsaved INI edits; the INI editor has no file yet, so the save fails
    // and nothing is converted.
    typeInto(editor("RichEdit_ini"), "X = Y\r\n");
    typeInto(editor("RichEdit_sql_file"), "select X;");
    dialogs.QueueAnswer(TModalResult::mrOk);
    item("Menu_Run")->trigger();
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages()[0].text, TersifyTexts::kRunQuestion);
    EXPECT_EQ(dialogs.Messages()[1].kind, ScriptedDialogs::MessageKind::ShowError);
    EXPECT_EQ(form().RichEdit_sql_file->Text(), "select X;");

    // A file action's error: saving into a folder that does not exist.
    form().kxFile_IO_sql->SetFilename(folder.File("missing/out.sql"));
    emit find<QMenu>("Menu_File")->aboutToShow();
    item("Menu_FileSave")->trigger();
    ASSERT_EQ(dialogs.Messages().size(), 3u);
    EXPECT_EQ(dialogs.Messages()[2].kind, ScriptedDialogs::MessageKind::ShowError);
    EXPECT_NE(dialogs.Messages()[2].text.find(folder.File("missing/")), std::string::npos)
        << dialogs.Messages()[2].text;
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(form().Closed());
}

TEST_F(MainWindowTest, BarCommandsRunTheFormsHandlers) {
    const std::string source = TERSIFY_SOURCE_DIR;
    folder.Write("orders.sql", DiskFileSystem().ReadAll(source + "/examples/orders.sql"));
    // One name left out of the table, for Parse SQL! to find.
    folder.Write("orders.ini", "[LongStrings]\r\n"
                               "PreferredShippingMethodForCustomer = PrefShippingMethod\r\n"
                               "CustomerLoyaltyProgramEnrollmentDate = LoyaltyEnrollDate\r\n"
                               "OrderDetailsWithExtendedPricingInformation = OrderDetailsExt\r\n");
    open({"/ini", folder.File("orders.ini"), "/i", folder.File("orders.sql")});
    window->show();

    item("Menu_ParseSQL")->trigger();
    EXPECT_EQ(form().RichEdit_LongNames->LineCount(), 2);
    EXPECT_EQ(form().RichEdit_LongNames->Text().find(fromView(TersifyTexts::kRuler) +
                                                     "\nUnitPriceBeforeSeasonalDiscountApplied"),
              0u);

    item("Menu_Run")->trigger();
    const std::string converted = form().RichEdit_sql_file->Text();
    EXPECT_NE(converted.find("\"PrefShippingMethod\" /* shortened from - "
                             "PreferredShippingMethodForCustomer */"),
              std::string::npos);

    item("Menu_OnlineHelp")->trigger();
    EXPECT_EQ(application.OpenedURLs().size(), 1u);
    EXPECT_TRUE(dialogs.Messages().empty());
}

} // namespace
