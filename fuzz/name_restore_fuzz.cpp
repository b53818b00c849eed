// Any text and table: the restore gives the plain reference's text, count and report. The text is
// first converted with the table by the reference conversion when the input asks for it and every
// entry shortens its name, so that the restore meets the comments it is made for, stacked after
// pieces and written twice.
//
// Input: two bytes (the dialect; whether the text is converted first, once or twice), the table as
// key and value fields separated by 0x1F, then 0x1E and the text.
#include <algorithm>

#include "engine/NameConversion_reference.h"
#include "engine/NameRestore.h"
#include "engine/NameRestore_reference.h"
#include "fuzz/FuzzInput.h"

namespace {

// The reference conversion and the reference restore read their text again at every step: a text
// is converted only while it is short, and one that a conversion took past the second bound is
// not restored.
constexpr size_t kMostConvertedBytes = 1024;
constexpr size_t kMostRestoredBytes = 8192;

// Whether every entry shortens its name, as a translate table does. Converted by a table that
// lengthens, a text may grow by the product of the entries' growths (each entry reads what the
// earlier ones wrote); converted by one that shortens, it grows only by the comments, which no
// later entry reads.
bool Shortens(const std::vector<std::pair<std::string, std::string>>& table) {
    return std::all_of(table.begin(), table.end(),
                       [](const auto& entry) { return entry.second.size() <= entry.first.size(); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input = AsText(data, size);
    TReadRules rules;
    rules.Dialect = static_cast<TSqlDialect>(TakeByte(input, 6));
    const size_t conversions = TakeByte(input, 3);

    std::vector<std::pair<std::string, std::string>> table;
    std::string_view textPart;
    if (!TakeTableAndText(input, table, textPart))
        return 0;
    std::string text(textPart);
    for (size_t i = 0; i < conversions && Shortens(table) && text.size() <= kMostConvertedBytes;
         ++i)
        text = reference::ConvertNames(text, table, 0, rules).Text;
    if (text.size() > std::max(kMostRestoredBytes, textPart.size()))
        return 0;

    const TRestoreResult fast = RestoreNames(text, table, rules.Dialect);
    const TRestoreResult plain = reference::RestoreNames(text, table, rules.Dialect);
    if (fast.Text != plain.Text)
        FailProperty("the restored text differs from the reference's");
    if (fast.Restored != plain.Restored || RestoreReportLines(fast) != RestoreReportLines(plain))
        FailProperty("the count or the report differs from the reference's");
    return 0;
}
