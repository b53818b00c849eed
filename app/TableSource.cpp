#include "app/TableSource.h"

#include "components/kxINI_File_lines.h"
#include "engine/LongNameScan.h"
#include "platform/AsciiText.h"
#include "platform/TFileSystem.h"

// The scan and the check pass over names the reader would leave out of the table.
static_assert(kMaxKeyLength == kLongestName);

namespace {

// Enough of an over-long key to show it in the report.
constexpr size_t kKeptKeyBytes = 256;

// A byte-order mark, or an ASCII character with a NUL beside it: text in two-byte units.
bool LooksUtf16(std::string_view text) {
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
        return true;
    return text.size() >= 2 && (text[0] == '\0') != (text[1] == '\0');
}

} // namespace

TTableSource ReadTableSource(std::string_view iniText) {
    TTableSource source;
    source.KeyLimit = kMaxKeyLength;
    source.ValueLimit = kMaxValueLength;
    source.Utf16 = LooksUtf16(iniText);
    TTextLineCutter lines{std::string(iniText)};
    bool inTable = false;
    for (size_t number = 1; !lines.Eof(); ++number) {
        const std::string line = lines.ReadLine();
        std::string_view text = line;
        if (number == 1 && text.starts_with(kUtf8ByteOrderMark))
            text.remove_prefix(kUtf8ByteOrderMark.size());
        const TkxIniLineParts parts = SplitIniLine(text);
        if (parts.Kind == TkxIniLineParts::TKind::Header)
            inTable = AsciiEqualsIgnoreCase(parts.Name, "LongStrings");
        if (!inTable || parts.Kind != TkxIniLineParts::TKind::Entry)
            continue;
        const bool keyRead = parts.Name.size() <= kMaxKeyLength;
        source.Lines.push_back(
            {std::string(keyRead ? parts.Name : parts.Name.substr(0, kKeptKeyBytes)),
             std::string(TrimmedView(parts.Value.substr(0, kMaxValueLength))), number,
             parts.Name.size(), parts.Value.size()});
    }
    return source;
}
