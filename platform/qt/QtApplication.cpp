/*
 * Tells the components how the program was started, ends it through the event loop and opens
 * addresses for them. OpenURL turns the text into a URL and hands it to the launcher program, or
 * to QDesktopServices when there is no launcher; if either fails, the help window shows the
 * address. The launcher's result arrives later through signals, so it needs a running event loop
 * and this object still alive.
 */
#include "platform/qt/QtApplication.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBrowser>

#include "platform/RunningProcess.h"
#include "platform/qt/QtText.h"

QtApplication::QtApplication(int argc, const char* const* argv) : launcher_(defaultLauncher()) {
    // Starts at 1 because argv[0] names the program itself.
    for (int i = 1; i < argc; ++i)
        arguments_.emplace_back(argv[i]);
}

std::string QtApplication::RawCommandLine() const {
    return ProcessCommandLine();
}

std::string QtApplication::ExeName() const {
    // The system's own form of the path, as the console program gives it ("\\" on Windows).
    if (QCoreApplication::instance() != nullptr)
        return pathToStdString(QDir::toNativeSeparators(QCoreApplication::applicationFilePath()));
    // Qt knows the program's path only once an application object exists.
    return RunningProgramPath();
}

// The quit is queued because a direct call before the event loop starts would be lost. Without an
// application object, only the flag records the request.
void QtApplication::Terminate() {
    terminated_ = true;
    if (QCoreApplication::instance() != nullptr)
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
}

QtApplication::~QtApplication() {
    // The pointer is already null if the user closed the window, which deletes itself then.
    delete helpWindow_.data();
}

QString QtApplication::defaultLauncher() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The result is empty when the program is not on the search path, and OpenURL then uses
    // QDesktopServices.
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
#else
    return {};
#endif
}

void QtApplication::OpenURL(const std::string& url) {
    const QUrl address = urlFromText(url);
    if (launcher_.isEmpty()) {
        if (!QDesktopServices::openUrl(address))
            showHelpWindow(address);
        return;
    }
    // The launcher starts whatever handles the address, and fails when nothing does: only its
    // end tells. A launcher still running when the program ends is left running, with the
    // browser it started.
    auto* launch = new QProcess;
    launch->setProgram(launcher_);
    launch->setArguments({address.toString()});
    // Nobody reads the launcher's output, so it is discarded instead of being gathered in the
    // QProcess.
    launch->setStandardOutputFile(QProcess::nullDevice());
    launch->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(launch, &QProcess::errorOccurred, launch,
                     [this, launch, address](QProcess::ProcessError error) {
                         // A launcher that never started sends no finished signal, so the fallback
                         // and the cleanup happen here. A crash is followed by finished; handling
                         // it here too would show the window twice.
                         if (error != QProcess::FailedToStart)
                             return;
                         showHelpWindow(address);
                         launch->deleteLater();
                     });
    QObject::connect(launch, &QProcess::finished, launch,
                     [this, launch, address](int exitCode, QProcess::ExitStatus status) {
                         // A launcher that exits with a code other than 0, or that crashes, has
                         // not opened the address.
                         if (exitCode != 0 || status != QProcess::NormalExit)
                             showHelpWindow(address);
                         launch->deleteLater();
                     });
    launch->start();
}

void QtApplication::showHelpWindow(const QUrl& address) {
    // An open window is reused. Closing it clears the QPointer, so the next call builds a new one.
    if (helpWindow_ == nullptr) {
        auto* browser = new QTextBrowser;
        browser->setObjectName(QStringLiteral("HelpWindow"));
        browser->setAttribute(Qt::WA_DeleteOnClose);
        // Help left open does not keep the program running once its window is closed.
        browser->setAttribute(Qt::WA_QuitOnClose, false);
        browser->setOpenExternalLinks(true);
        browser->resize(720, 560);
        helpWindow_ = browser;
    }
    helpWindow_->setSource(address);
    // Read after setSource, so the title belongs to the page just loaded.
    helpWindow_->setWindowTitle(helpWindow_->documentTitle().isEmpty()
                                    ? QStringLiteral("Help")
                                    : helpWindow_->documentTitle());
    helpWindow_->show();
    helpWindow_->raise();
    helpWindow_->activateWindow();
}

// "/doc/a b.html" becomes a file URL at once. "help/index.html" is resolved against the current
// folder, and counts as a file even if none exists there.
QUrl QtApplication::urlFromText(const std::string& url) {
    const QString text = toQString(url);
    if (text.startsWith(u'/'))
        return QUrl::fromLocalFile(pathToQString(url));
    return QUrl::fromUserInput(text, QDir::currentPath(), QUrl::AssumeLocalFile);
}
