/*
 * Walks the script's tokens once and lets the model itself remember which names are done.
 */
#include "app/LongNameScan.h"

#include "components/kxCommon.h"
#include "components/kxINI_File.h"

std::vector<std::string> ScanLongNames(std::string_view sqlText, TkxINI_File& model) {
    const int limit = model.ReadInteger("General", "Max_Len");
    const int width = model.ReadInteger("General", "spacing");

    std::vector<std::string> lines;
    TTokenizer tokens(sqlText, kSqlTokenDelimiters);
    std::string_view token;
    while (tokens.Next(token)) {
        // Compared in a wide type: a token may be longer than any int.
        if (static_cast<long long>(token.size()) <= static_cast<long long>(limit))
            continue;
        // The write below goes to the section read here, so a token that comes again finds its
        // entry and gives no second line.
        if (!model.ReadString("LongStrings", token).empty())
            continue;
        model.WriteString("LongStrings", token, token);

        // Signed, since a token may be wider than the column: 35 characters with a spacing of 30
        // give -5, and no blanks are added.
        const long long padding =
            static_cast<long long>(width) - static_cast<long long>(token.size());
        std::string line;
        line.reserve(token.size() * 2 + 3 + static_cast<size_t>(padding > 0 ? padding : 0));
        line += token;
        if (padding > 0)
            line.append(static_cast<size_t>(padding), ' ');
        line += " = ";
        line += token;
        lines.push_back(std::move(line));
    }
    return lines;
}
