#include "platform/qt/FileText.h"

#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <array>
#include <cstdio>

#include "platform/Exceptions.h"

namespace {

const char* const windows1252Name = "windows-1252";

QByteArrayView viewOf(std::string_view bytes) {
    return QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Every byte of Windows-1252 decodes to one character of the Basic Multilingual Plane, so the
// encodable characters are exactly the 256 decoded ones.
bool fitsWindows1252(char32_t codePoint) {
    static const std::array<char16_t, 256> decoded = [] {
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[i] = static_cast<char>(i);
        QStringDecoder decoder(windows1252Name);
        const QString text = decoder(all);
        std::array<char16_t, 256> table{};
        for (int i = 0; i < 256 && i < text.size(); ++i)
            table[static_cast<size_t>(i)] = text[i].unicode();
        return table;
    }();
    if (codePoint < 0x80)
        return true;
    for (char16_t c : decoded)
        if (c == codePoint)
            return true;
    return false;
}

[[noreturn]] void raiseUnencodable(const QString& text) {
    int line = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n' || (c == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n'))) {
            ++line;
            continue;
        }
        char32_t codePoint = c.unicode();
        qsizetype width = 1;
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(c, text[i + 1]);
            width = 2;
        }
        if (!fitsWindows1252(codePoint)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
            throw EConvertError("Line " + std::to_string(line) + " holds the character \"" +
                                text.mid(i, width).toStdString() + "\" (" + code +
                                "), which the file's encoding Windows-1252 cannot hold");
        }
        i += width - 1;
    }
    throw EConvertError("The text cannot be written in the file's encoding Windows-1252");
}

} // namespace

FileEncoding detectEncoding(std::string_view bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = decoder(viewOf(bytes));
    return decoder.hasError() ? FileEncoding::windows1252 : FileEncoding::utf8;
}

LineEnd dominantLineEnd(std::string_view bytes, LineEnd fallback) {
    size_t crLf = 0, lf = 0, cr = 0;
    const size_t n = bytes.size();
    for (size_t i = 0; i < n; ++i) {
        if (bytes[i] == '\n') {
            ++lf;
        } else if (bytes[i] == '\r') {
            if (i + 1 < n && bytes[i + 1] == '\n') {
                ++crLf;
                ++i;
            } else {
                ++cr;
            }
        }
    }
    if (crLf + lf + cr == 0)
        return fallback;
    if (crLf >= lf && crLf >= cr)
        return LineEnd::crLf;
    return lf >= cr ? LineEnd::lf : LineEnd::cr;
}

QByteArray toEditorText(std::string_view bytes, FileEncoding encoding) {
    if (encoding == FileEncoding::utf8)
        return QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QStringDecoder decoder(windows1252Name);
    const QString decoded = decoder(viewOf(bytes));
    return decoded.toUtf8();
}

std::string fromEditorText(std::string_view utf8, FileEncoding encoding) {
    if (encoding == FileEncoding::utf8)
        return std::string(utf8);
    const QString text = QString::fromUtf8(viewOf(utf8));
    QStringEncoder encoder(windows1252Name);
    const QByteArray encoded = encoder(text);
    if (encoder.hasError())
        raiseUnencodable(text);
    return encoded.toStdString();
}
