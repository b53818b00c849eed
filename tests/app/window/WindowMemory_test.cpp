// What the window remembers across a restart, offscreen, with its settings in a temporary
// folder.
#include "app/window/WindowMemory.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSettings>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

#include "app/Tersify_frm.h"
#include "app/window/MainWindow.h"
#include "support/FakeApplication.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

namespace {

// The tests compare the editor's text with this constant, so the carriage return has to come
// through loading unchanged.
constexpr const char* kScript = "SELECT 1;\r\n";
constexpr const char* kTable = "[LongStrings]\r\n";

class WindowMemoryTest : public ::testing::Test {
protected:
    WindowMemoryTest() : application(folder.File("tersify")) {
        // setPath affects only QSettings objects created later, so it runs before any window
        // exists.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(folder.File("config")));
        // Windows keeps what the window remembers in the registry, which no folder isolates.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tersify"),
                  QStringLiteral("window"))
            .clear();
    }

    // The old window is destroyed before the new one is built, so the two never exist together. A
    // reference returned earlier dangles after the next call.
    MainWindow& open(std::vector<std::string> arguments = {}) {
        window.reset();
        application.SetArguments(std::move(arguments));
        window = std::make_unique<MainWindow>(platform);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }
    // Closes the window as the user does, then starts the program again.
    MainWindow& restart(std::vector<std::string> arguments = {}) {
        // Destroying a widget sends it no close event, so without this line the window's own
        // closing code would not run before open() deletes it.
        window->close();
        return open(std::move(arguments));
    }
    // The paths Open Recent offers, in order.
    QStringList recentItems() const {
        auto* menu = window->findChild<QAction*>(QStringLiteral("Menu_FileRecent"))->menu();
        // The menu is never popped up here, so the signal is sent by hand to let whatever fills
        // the menu on opening run first.
        emit menu->aboutToShow();
        QStringList paths;
        for (QAction* item : menu->actions())
            if (!item->isSeparator())
                paths << item->data().toString();
        return paths;
    }
    // Matches on the item's data, not its visible text, and gives nullptr when no item carries the
    // path.
    QAction* recentItem(const QString& path) const {
        auto* menu = window->findChild<QAction*>(QStringLiteral("Menu_FileRecent"))->menu();
        emit menu->aboutToShow();
        for (QAction* item : menu->actions())
            if (item->data().toString() == path)
                return item;
        return nullptr;
    }
    QString path(const char* name) const { return QString::fromStdString(folder.File(name)); }

    // The order of these members matters: `application` is built from a path in `folder`,
    // `platform` from `dialogs` and `application`. `window` comes last, so it is destroyed while
    // everything it was built on still exists.
    TempFolder folder;
    ScriptedDialogs dialogs;
    FakeApplication application;
    TPlatform platform{DiskFileSystem(), dialogs, application};
    std::unique_ptr<MainWindow> window;
};

TEST_F(WindowMemoryTest, SizePlaceAndMaximizedStateSurviveARestart) {
    open().setGeometry(QRect(60, 50, 600, 420));
    // The geometry is read back because the window system or the layout may not grant exactly the
    // size and place asked for.
    const QRect placed = window->geometry();
    // restart() replaces what `window` points to, so the checks after it look at the new window.
    EXPECT_EQ(restart().geometry(), placed);
    EXPECT_FALSE(window->isMaximized());

    window->showMaximized();
    // Some window systems maximize only after a round trip through the event loop, so the state is
    // awaited before the restart.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMaximized(); }));
    EXPECT_TRUE(restart().isMaximized());
    EXPECT_EQ(window->normalGeometry(), placed) << "the size to return to is kept too";
}

TEST_F(WindowMemoryTest, RecentScriptsAndIniFilesSurviveARestartAndOpenAgain) {
    folder.Write("tersify.ini", kTable);
    folder.Write("first.sql", kScript);
    folder.Write("second.sql", "SELECT 2;\r\n");
    // The bare /i is expected to bring in tersify.ini, which lies beside the application's path
    // and shares its name.
    open({"/i", folder.File("first.sql")});
    EXPECT_EQ(window->memory().recentScripts(), QStringList{path("first.sql")});
    EXPECT_EQ(window->memory().recentIniFiles(), QStringList{path("tersify.ini")});

    // The answer is queued first because the dialog is asked for while trigger() runs.
    dialogs.QueueFileChoice(folder.File("second.sql"));
    window->findChild<QAction*>(QStringLiteral("Menu_FileOpen"))->trigger();
    EXPECT_EQ(window->form().RichEdit_sql_file->Text(), "SELECT 2;\r\n");

    restart();
    // Scripts come before ini files, and the script opened last leads its group.
    EXPECT_EQ(recentItems(),
              (QStringList{path("second.sql"), path("first.sql"), path("tersify.ini")}));
    recentItem(path("first.sql"))->trigger();
    EXPECT_EQ(window->form().RichEdit_sql_file->Text(), kScript);
    EXPECT_EQ(window->form().kxFile_IO_sql->FullPath(), folder.File("first.sql"));
    // Opening a file already listed moves it to the front: second, first becomes first, second.
    EXPECT_EQ(window->memory().recentScripts().first(), path("first.sql"));
}

TEST_F(WindowMemoryTest, TheListsStayShortAndAFileThatVanishedLeavesThem) {
    open();
    // Two files too many are opened. The names below rely on kRecentCount being 6: s0 to s7 are
    // opened, s0 and s1 drop out, and s7 leads.
    for (int i = 0; i < WindowMemory::kRecentCount + 2; ++i) {
        const std::string name = "s" + std::to_string(i) + ".sql";
        folder.Write(name, kScript);
        window->form().RunCommand(
            [&] { window->form().kxFile_IO_sql->OpenFile(folder.File(name)); });
        // The file was opened directly on the component, so the memory is told of it explicitly.
        window->memory().noteOpenFiles();
    }
    ASSERT_EQ(window->memory().recentScripts().size(), WindowMemory::kRecentCount);
    EXPECT_EQ(window->memory().recentScripts().first(), path("s7.sql"));

    std::filesystem::remove(folder.File("s5.sql"));
    recentItem(path("s5.sql"))->trigger();
    EXPECT_FALSE(dialogs.Messages().empty()) << "the missing file is reported";
    EXPECT_FALSE(window->memory().recentScripts().contains(path("s5.sql")));
    // The entry must be gone from the stored list too, not only from the one in this window.
    EXPECT_FALSE(restart().memory().recentScripts().contains(path("s5.sql")));
}

TEST_F(WindowMemoryTest, EachFileMenuStartsWhereItWasLastAndAFileFromTheCommandLineStays) {
    folder.Write("scripts/a.sql", kScript);
    folder.Write("tables/t.ini", kTable);
    open();
    window->form().kxFile_IO_sql->SetDirectory(folder.File("scripts/"));
    window->form().kxFile_IO_ini->SetDirectory(folder.File("tables/"));

    restart();
    EXPECT_EQ(window->form().kxFile_IO_sql->Directory(), folder.File("scripts/"));
    EXPECT_EQ(window->form().kxFile_IO_ini->Directory(), folder.File("tables/"));

    // Restoring the remembered folder in the same start must not displace the file named by the
    // arguments.
    restart({"/ini", folder.File("tables/t.ini")});
    EXPECT_EQ(window->form().kxFile_IO_ini->FullPath(), folder.File("tables/t.ini"));
    // The folder goes while the window is still open, so only the next start can find it missing.
    // The directory is then expected to be the one that holds the application.
    std::filesystem::remove_all(folder.File("scripts"));
    restart();
    EXPECT_EQ(window->form().kxFile_IO_sql->Directory(),
              folder.Path() + static_cast<char>(std::filesystem::path::preferred_separator))
        << "a vanished folder is forgotten";
}

TEST_F(WindowMemoryTest, AFirstStartShowsThatTheMenuHasNothingRecent) {
    // The fixture's constructor cleared the stored settings, so this window starts with empty
    // lists.
    open();
    EXPECT_FALSE(window->findChild<QAction*>(QStringLiteral("Menu_FileRecent"))->isEnabled());
}

} // namespace
