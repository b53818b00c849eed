#include "platform/qt/QtApplication.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <filesystem>
#include <system_error>

#include "platform/qt/QtText.h"

QtApplication::QtApplication(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i)
        arguments_.emplace_back(argv[i]);
}

std::string QtApplication::ExeName() const {
    if (QCoreApplication::instance() != nullptr)
        return pathToStdString(QCoreApplication::applicationFilePath());
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

void QtApplication::Terminate() {
    terminated_ = true;
    if (QCoreApplication::instance() != nullptr)
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
}

void QtApplication::OpenURL(const std::string& url) {
    QDesktopServices::openUrl(urlFromText(url));
}

QUrl QtApplication::urlFromText(const std::string& url) {
    const QString text = toQString(url);
    if (text.startsWith(u'/'))
        return QUrl::fromLocalFile(pathToQString(url));
    return QUrl::fromUserInput(text, QDir::currentPath(), QUrl::AssumeLocalFile);
}
