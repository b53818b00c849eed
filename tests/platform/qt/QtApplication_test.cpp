/*
 * Checks what the program's application object takes from its surroundings: arguments, its own
 * path, the end of the event loop and the opening of help pages. The event loop belongs to Qt's
 * single application, so each test can make a QtApplication of its own. A help page goes to a
 * launcher first and to a window of the program only if that fails.
 */
#include "platform/qt/QtApplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

#include "platform/RunningProcess.h"

namespace {

TEST(QtApplicationTest, ArgumentsAreTheBytesAfterTheProgramsPath) {
    // E9 alone is not valid UTF-8, so this argument shows that the bytes are passed on without
    // conversion.
    const char* argv[] = {"/usr/bin/tersify", "/i", "caf\xe9.sql", "/q"};
    QtApplication application(4, argv);
    EXPECT_EQ(application.Arguments(), (std::vector<std::string>{"/i", "caf\xe9.sql", "/q"}));
}

TEST(QtApplicationTest, ExeNameIsTheRunningProgram) {
    QtApplication application(0, nullptr);
    EXPECT_EQ(application.ExeName(), RunningProgramPath());
}

TEST(QtApplicationTest, TerminateBeforeTheEventLoopEndsIt) {
    QtApplication application(0, nullptr);
    EXPECT_FALSE(application.Terminated());
    application.Terminate();
    EXPECT_TRUE(application.Terminated());

    QTimer guard;
    guard.setSingleShot(true);
    // If the request to end were lost, the loop would run forever; the guard ends it after 10
    // seconds with code 1, which fails the check below.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(10000);
    // Qt ignores a request to exit made before the loop runs, so Terminate has to make it take
    // effect once the loop has started.
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

// Where no browser can be started the page opens in the program's own help window; where the
// launcher starts, nothing else opens.
TEST(QtApplicationTest, HelpOpensInTheProgramsOwnWindowWhenNoBrowserStarts) {
    QTemporaryDir folder;
    const QString page = folder.filePath("help.html");
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><head><title>Tersify help</title></head><body><h1>Help</h1></body></html>");
    file.close();

    const struct {
        const char* name;
        QString launcher;
        bool ownWindow;
    } cases[] = {
        {"the launcher fails", QStringLiteral("false"), true},
        {"no such launcher", folder.filePath("no-such-launcher"), true},
#ifndef _WIN32
        // Windows has no command that takes the page and ends at once, as true does.
        {"the launcher starts the browser", QStringLiteral("true"), false},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QtApplication application(0, nullptr);
        application.setLauncher(c.launcher);
        application.OpenURL(page.toStdString());
        if (c.ownWindow) {
            // The launcher's failure may show only later, so the test waits; the ASSERT also
            // protects the use of the pointer below.
            ASSERT_TRUE(QTest::qWaitFor([&] { return application.helpWindow() != nullptr; }, 5000));
            QTextBrowser* help = application.helpWindow();
            EXPECT_TRUE(help->isVisible());
            EXPECT_EQ(help->windowTitle(), "Tersify help");
            EXPECT_TRUE(help->toPlainText().contains("Help"));
            // An open help window must not keep the program running after its main window has
            // closed.
            EXPECT_FALSE(help->testAttribute(Qt::WA_QuitOnClose));
        } else {
            // That nothing opens cannot be waited for, so the window gets half a second in which
            // it could wrongly appear.
            QTest::qWait(500);
            EXPECT_EQ(application.helpWindow(), nullptr);
        }
    }
}

TEST(QtApplicationTest, PathsBecomeFileUrls) {
    // A relative path is completed from the current folder, while text that already has a scheme
    // stays as it is.
    const struct {
        const char* text;
        QUrl expected;
    } cases[] = {
        {"/opt/tersify/docs/help page.html",
         QUrl::fromLocalFile("/opt/tersify/docs/help page.html")},
        {"docs/help.html", QUrl::fromLocalFile(QDir::currentPath() + "/docs/help.html")},
        {"https://example.org/help.html", QUrl("https://example.org/help.html")},
        {"file:///opt/help.html", QUrl("file:///opt/help.html")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QtApplication::urlFromText(c.text), c.expected);
    }
}

} // namespace
