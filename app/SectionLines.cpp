/*
 * Finds where a section's content ends in an INI text and inserts there. The text is cut into
 * lines held as offsets, which are searched for the header and then for the last line with
 * content. Whatever has to go in, a new header or a missing break included, gathers in one string,
 * so the caret is simply the insertion point plus its length.
 */
#include "app/SectionLines.h"

#include "components/kxINI_File_lines.h"
#include "platform/AsciiText.h"

namespace {

struct TLine {
    size_t Begin;
    size_t End; // after the line's break, or the text's end
};

// The ranges follow each other without gaps: "a\nb" gives [0,2) and [2,3), an empty text none.
std::vector<TLine> Lines(std::string_view text) {
    std::vector<TLine> lines;
    for (size_t begin = 0; begin < text.size();) {
        const size_t feed = text.find('\n', begin);
        const size_t end = feed == std::string_view::npos ? text.size() : feed + 1;
        lines.push_back({begin, end});
        begin = end;
    }
    return lines;
}

} // namespace

std::string AddToSection(std::string_view text, std::string_view section,
                         const std::vector<std::string>& lines, size_t& caret) {
    const size_t firstFeed = text.find('\n');
    const std::string_view lineEnd =
        firstFeed != std::string_view::npos && firstFeed > 0 && text[firstFeed - 1] == '\r' ? "\r\n"
                                                                                            : "\n";
    std::string added;
    for (const std::string& line : lines)
        added.append(line).append(lineEnd);

    const std::vector<TLine> all = Lines(text);
    size_t insertAt = std::string_view::npos;
    for (size_t i = 0; i < all.size() && insertAt == std::string_view::npos; ++i) {
        const std::string_view line = text.substr(all[i].Begin, all[i].End - all[i].Begin);
        const TkxIniLineParts parts = SplitIniLine(line);
        if (parts.Kind != TkxIniLineParts::TKind::Header ||
            !AsciiEqualsIgnoreCase(parts.Name, section))
            continue;
        // Right after the header, so that a section without content takes the lines there; blank
        // lines before the next header end up below the added ones.
        insertAt = all[i].End;
        for (size_t k = i + 1; k < all.size(); ++k) {
            const std::string_view inside = text.substr(all[k].Begin, all[k].End - all[k].Begin);
            if (IsHeaderLine(inside))
                break;
            if (!Trim(inside).empty())
                insertAt = all[k].End;
        }
    }
    std::string result(text);
    if (insertAt == std::string_view::npos) {
        std::string header = "[" + std::string(section) + "]" + std::string(lineEnd);
        // Leaves a blank line above the new header. When the last line has no break, the step
        // further down adds one more, so "a=1" still gets its blank line.
        if (!result.empty())
            header.insert(0, lineEnd);
        added.insert(0, header);
        insertAt = result.size();
    }
    // A last line without its break gets one before anything follows it.
    if (insertAt > 0 && result[insertAt - 1] != '\n')
        added.insert(0, lineEnd);
    result.insert(insertAt, added);
    caret = insertAt + added.size();
    return result;
}
