#include "platform/qt/QtApplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(QtApplicationTest, ArgumentsAreTheBytesAfterTheProgramsPath) {
    const char* argv[] = {"/usr/bin/tersify", "/i", "caf\xe9.sql", "/q"};
    QtApplication application(4, argv);
    EXPECT_EQ(application.Arguments(), (std::vector<std::string>{"/i", "caf\xe9.sql", "/q"}));
}

TEST(QtApplicationTest, ExeNameIsTheRunningProgram) {
    QtApplication application(0, nullptr);
    EXPECT_EQ(application.ExeName(), std::filesystem::read_symlink("/proc/self/exe").string());
}

TEST(QtApplicationTest, TerminateBeforeTheEventLoopEndsIt) {
    QtApplication application(0, nullptr);
    EXPECT_FALSE(application.Terminated());
    application.Terminate();
    EXPECT_TRUE(application.Terminated());

    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(10000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST(QtApplicationTest, PathsBecomeFileUrls) {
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
