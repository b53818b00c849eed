// How the editors hold a file's text: the widget always works in UTF-8, while the file keeps
// its own encoding (UTF-8 when its bytes are valid UTF-8, else Windows-1252) and its own line
// ends. These functions move bytes between the two and pick the line end new lines get.
#pragma once

#include <QByteArray>
#include <string>
#include <string_view>

enum class FileEncoding { utf8, windows1252 };
enum class LineEnd { crLf, lf, cr };

// UTF-8 when a strict decode reports no error, else Windows-1252.
FileEncoding detectEncoding(std::string_view bytes);

// The line end used most often in `bytes` (ties go to CR LF, then LF); `fallback` without any.
LineEnd dominantLineEnd(std::string_view bytes, LineEnd fallback);

// The file's bytes as the editor's UTF-8. For UTF-8 the result shares `bytes`' memory, so it
// must not outlive them.
QByteArray toEditorText(std::string_view bytes, FileEncoding encoding);

// The editor's UTF-8 as bytes in the file's encoding. Raises EConvertError naming the first
// character the encoding cannot hold and its line; nothing is ever dropped or replaced.
std::string fromEditorText(std::string_view utf8, FileEncoding encoding);
