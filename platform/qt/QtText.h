// Crossing between the program's byte strings and Qt's strings. Paths go through the file
// system's encoding so that a name that is not valid text still reaches the same file.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>
#include <string_view>

inline QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string toStdString(const QString& text) {
    return text.toStdString();
}

inline QString pathToQString(std::string_view path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

inline std::string pathToStdString(const QString& path) {
    return QFile::encodeName(path).toStdString();
}
