#include "engine/NameRestore.h"

#include <algorithm>

namespace {

constexpr std::string_view kCommentStart = "/* shortened from - ";
constexpr std::string_view kCommentEnd = " */";
constexpr size_t kNone = std::string_view::npos;

bool IsNameByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
           u == '$' || u >= 128;
}

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string Plural(size_t n, std::string_view word) {
    return std::to_string(n) + " " + std::string(word) + (n == 1 ? "" : "s");
}

// A text for a report line: at most 60 bytes of it.
std::string Shown(std::string_view text) {
    return text.size() <= 60 ? std::string(text) : std::string(text.substr(0, 57)) + "...";
}

// The conversion puts the comment after the one character that follows the short name, or right
// after the short name when a line break or the end of the text follows; `text` is the restored
// text so far without the comment's blank, `after` tells what follows the comment.
struct TShortEnds {
    size_t BeforeBreak = kNone; // the short name ends the text
    size_t BeforeNext = kNone;  // one character follows the short name
};

TShortEnds PossibleEnds(const std::string& text, size_t floor, bool breakFollows) {
    TShortEnds ends;
    if (breakFollows)
        ends.BeforeBreak = text.size();
    if (text.size() > floor && !IsLineBreak(text.back()))
        ends.BeforeNext = text.size() - 1;
    return ends;
}

// Where the piece that ends the text begins when it is a string literal, a quoted name or a block
// comment (the conversion puts the comment of a name inside one after its end), or kNone.
size_t PieceStart(const std::string& text, size_t floor) {
    if (text.size() < floor + 2)
        return kNone;
    const char last = text.back();
    size_t open = kNone;
    if (last == '\'' || last == '"' || last == '`')
        open = text.rfind(last, text.size() - 2);
    else if (last == ']')
        open = text.rfind('[', text.size() - 2);
    else if (text.compare(text.size() - 2, 2, "*/") == 0 && text.size() >= floor + 4)
        open = text.rfind("/*", text.size() - 3);
    return open == kNone || open < floor ? kNone : open;
}

// Where the short name begins, or kNone: the first of the table's short names for `name` that
// ends at one of the possible ends (the end before a line break first), else the last of them
// inside the string literal, quoted name or block comment that ends there.
size_t TableStart(const std::string& text, size_t floor, const TShortEnds& ends,
                  const std::vector<std::string_view>& shorts, size_t& end) {
    for (const size_t candidate : {ends.BeforeBreak, ends.BeforeNext}) {
        if (candidate == kNone)
            continue;
        for (const std::string_view value : shorts)
            if (candidate - floor >= value.size() &&
                std::string_view(text).substr(candidate - value.size(), value.size()) == value) {
                end = candidate;
                return candidate - value.size();
            }
    }
    const size_t piece = PieceStart(text, floor);
    if (piece != kNone)
        for (const std::string_view value : shorts) {
            const size_t at = value.empty() ? kNone : text.rfind(value, text.size() - 2);
            if (at != kNone && at > piece) {
                end = at + value.size();
                return at;
            }
        }
    return kNone;
}

// Where the run of name bytes that ends at one of the possible ends begins, or kNone.
size_t WordStart(const std::string& text, size_t floor, const TShortEnds& ends, size_t& end) {
    for (const size_t candidate : {ends.BeforeBreak, ends.BeforeNext}) {
        if (candidate == kNone || candidate == floor || !IsNameByte(text[candidate - 1]))
            continue;
        size_t start = candidate;
        while (start > floor && IsNameByte(text[start - 1]))
            --start;
        end = candidate;
        return start;
    }
    return kNone;
}

// Line and column (1-based) of each offset of `at` (ascending) in text; CR LF, CR and LF end a
// line.
std::vector<std::pair<size_t, size_t>> Positions(std::string_view text,
                                                 const std::vector<size_t>& at) {
    std::vector<std::pair<size_t, size_t>> positions;
    size_t line = 1, lineStart = 0, i = 0;
    for (const size_t offset : at) {
        for (; i < offset; ++i)
            if (text[i] == '\n' ||
                (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
                ++line;
                lineStart = i + 1;
            }
        positions.emplace_back(line, offset - lineStart + 1);
    }
    return positions;
}

} // namespace

TRestoreResult RestoreNames(std::string_view text,
                            const std::vector<std::pair<std::string, std::string>>& table) {
    TRestoreResult result;
    std::string& out = result.Text;
    out.reserve(text.size());
    std::vector<size_t> keptAt;
    std::vector<std::string> keptWhy;
    // Nothing before floor belongs to a short name: it ends a comment that was kept.
    size_t floor = 0;
    size_t pos = 0;
    for (size_t open; (open = text.find(kCommentStart, pos)) != kNone;) {
        const size_t close = text.find("*/", open + kCommentStart.size());
        const size_t end = close == kNone ? text.size() : close + 2;
        out.append(text.substr(pos, open - pos));
        pos = end;
        const std::string_view comment = text.substr(open, end - open);
        const size_t nameBegin = open + kCommentStart.size();
        std::string why;
        if (close == kNone || close <= nameBegin || text[close - 1] != ' ' || out.size() <= floor ||
            out.back() != ' ') {
            why = "is no comment this program writes: " + Shown(comment);
        } else {
            const std::string_view name = text.substr(nameBegin, close - 1 - nameBegin);
            out.pop_back();
            const bool breakFollows = pos == text.size() || IsLineBreak(text[pos]);
            const TShortEnds ends = PossibleEnds(out, floor, breakFollows);
            std::vector<std::string_view> shorts;
            for (const auto& [key, value] : table)
                if (!key.empty() && EqualsIgnoringCase(key, name) &&
                    !EqualsIgnoringCase(key, value))
                    shorts.push_back(value);
            size_t shortEnd = kNone;
            const size_t start = shorts.empty() ? WordStart(out, floor, ends, shortEnd)
                                                : TableStart(out, floor, ends, shorts, shortEnd);
            if (start != kNone) {
                out.replace(start, shortEnd - start, name);
                ++result.Restored;
                continue;
            }
            out.push_back(' ');
            why = shorts.empty() ? "no short name before the comment for " + Shown(name)
                                 : "the table's short name " + Shown(shorts.front()) + " for " +
                                       Shown(name) + " is not before the comment: edited since?";
        }
        keptAt.push_back(out.size());
        keptWhy.push_back(std::move(why));
        out.append(comment);
        floor = out.size();
    }
    out.append(text.substr(pos));
    const auto positions = Positions(out, keptAt);
    for (size_t i = 0; i < keptAt.size(); ++i)
        result.Kept.push_back({positions[i].first, positions[i].second, std::move(keptWhy[i])});
    return result;
}

std::vector<std::string> RestoreReportLines(const TRestoreResult& result) {
    std::vector<std::string> lines;
    for (const TKeptComment& kept : result.Kept)
        lines.push_back("kept " + std::to_string(kept.Line) + ":" + std::to_string(kept.Column) +
                        " " + kept.Message);
    lines.push_back(Plural(result.Restored, "name") + " restored, " +
                    Plural(result.Kept.size(), "comment") + " kept");
    return lines;
}
