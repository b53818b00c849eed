#include "engine/LongNameScan.h"

#include <array>

namespace {

class TSqlTokens {
public:
    explicit TSqlTokens(std::string_view text) : text_(text) {
        for (char d : kSqlTokenDelimiters)
            isDelimiter_[static_cast<unsigned char>(d)] = true;
    }

    bool Next(std::string_view& token) {
        const size_t length = text_.size();
        while (position_ < length && IsDelimiter(text_[position_]))
            ++position_;
        if (position_ >= length)
            return false;
        const size_t start = position_;
        while (position_ < length && !IsDelimiter(text_[position_]))
            ++position_;
        token = text_.substr(start, position_ - start);
        return true;
    }

private:
    bool IsDelimiter(char c) const { return isDelimiter_[static_cast<unsigned char>(c)]; }

    std::string_view text_;
    size_t position_ = 0;
    std::array<bool, 256> isDelimiter_{};
};

std::string ListingLine(std::string_view token, int width) {
    // Compared in a wide type: a token may be longer than any int.
    const long long padding = static_cast<long long>(width) - static_cast<long long>(token.size());
    std::string line;
    line.reserve(token.size() * 2 + 3 + static_cast<size_t>(padding > 0 ? padding : 0));
    line += token;
    if (padding > 0)
        line.append(static_cast<size_t>(padding), ' ');
    line += " = ";
    line += token;
    return line;
}

} // namespace

std::vector<std::string> ScanLongNames(std::string_view sqlText, const TScanSettings& settings,
                                       TLongNameTable& table) {
    std::vector<std::string> lines;
    TSqlTokens tokens(sqlText);
    std::string_view token;
    while (tokens.Next(token)) {
        if (static_cast<long long>(token.size()) <= static_cast<long long>(settings.Limit))
            continue;
        if (table.IsTranslated(token))
            continue;
        table.RecordAsItself(token);
        lines.push_back(ListingLine(token, settings.Width));
    }
    return lines;
}
