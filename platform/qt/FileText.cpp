/*
 * Detects how a file's bytes are encoded and which line end prevails, and converts the text to
 * UTF-8 and back. The encoding detected on loading has to be passed to both conversions, or the
 * bytes change. Both Windows-1252 directions use one table, so they mirror each other. Encoding
 * back stops at the first character without a byte, and only then is the text walked again to find
 * its line.
 */
#include "platform/qt/FileText.h"

#include <QString>
#include <QStringDecoder>
#include <array>
#include <cstdio>

#include "platform/Exceptions.h"

namespace {

const char* const windows1252Name = "windows-1252";

QByteArrayView viewOf(std::string_view bytes) {
    return QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Windows-1252 from its own table: the converters Qt looks up by name need ICU, which the
// Windows build's Qt is built without. Bytes 0x80-0x9F; the five the code page leaves undefined
// stand for the control characters of their own value, so that every file reads back byte for
// byte. The other bytes are their own code points.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Byte 0x80 takes entry 0, U+20AC, and 0x9F takes entry 31, U+0178; 0xE9 stays U+00E9.
char16_t decodeWindows1252(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : char16_t{byte};
}

// The byte that holds `codePoint` in Windows-1252; -1 for none.
int encodeWindows1252(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<int>(codePoint);
    // U+0081 is found at index 1 and becomes byte 0x81 again, while U+0080 is not in the table and
    // gives -1.
    for (size_t i = 0; i < kWindows1252High.size(); ++i)
        if (kWindows1252High[i] == codePoint)
            return static_cast<int>(0x80 + i);
    return -1;
}

bool fitsWindows1252(char32_t codePoint) {
    return encodeWindows1252(codePoint) >= 0;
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
        // A surrogate pair is joined so that the message shows the whole character and its real
        // code point.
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
    // The function may not return, so it raises even if the walk finds nothing to name.
    throw EConvertError("The text cannot be written in the file's encoding Windows-1252");
}

} // namespace

FileEncoding detectEncoding(std::string_view bytes) {
    // Stateless makes a sequence cut off at the end an error instead of a wait for more input.
    // Empty and plain ASCII text count as UTF-8.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // Decoding happens when the result becomes a QString, so hasError() means something only after
    // this line.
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
                // Skips the LF, which would otherwise be counted a second time on its own.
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
    // Each byte becomes exactly one UTF-16 unit, so the size is known and the loop fills every
    // place left uninitialized.
    QString decoded(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    for (size_t i = 0; i < bytes.size(); ++i)
        decoded[static_cast<qsizetype>(i)] =
            QChar(decodeWindows1252(static_cast<unsigned char>(bytes[i])));
    return decoded.toUtf8();
}

std::string fromEditorText(std::string_view utf8, FileEncoding encoding) {
    if (encoding == FileEncoding::utf8)
        return std::string(utf8);
    const QString text = QString::fromUtf8(viewOf(utf8));
    std::string encoded(static_cast<size_t>(text.size()), '\0');
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate belongs to a character above U+FFFF, which has no byte here. Without
        // surrogates one unit gives one byte, so `encoded` has the right size from the start.
        const int byte = text[i].isSurrogate() ? -1 : encodeWindows1252(text[i].unicode());
        if (byte < 0)
            raiseUnencodable(text);
        encoded[static_cast<size_t>(i)] = static_cast<char>(byte);
    }
    return encoded;
}
