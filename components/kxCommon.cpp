/*
 * Splits, searches and cuts byte strings, and closes a form from a menu action. The searches go
 * through FindFrom, which works with 0-based offsets and npos; PosFrom turns its result into a
 * 1-based position with 0 for not found. SplitByChars drives the tokenizer and copies each token,
 * so its list does not depend on the text afterwards, while the tokenizer hands out views. A
 * tokenizer carries its position, so one object walks its text once.
 */
#include "components/kxCommon.h"

#include <algorithm>

#include "platform/AsciiText.h"
#include "platform/TForm.h"

// Fills a table with one flag per byte value, so Next tests a byte with a single lookup however
// long the set is. The set "x;" marks x, X and the semicolon.
TTokenizer::TTokenizer(std::string_view text, std::string_view delimiters) : text_(text) {
    for (char d : delimiters) {
        isDelimiter_[static_cast<unsigned char>(d)] = true;
        const char upper = AsciiUpper(d);
        if (upper >= 'A' && upper <= 'Z') {
            isDelimiter_[static_cast<unsigned char>(upper)] = true;
            isDelimiter_[static_cast<unsigned char>(upper + ('a' - 'A'))] = true;
        }
    }
}

bool TTokenizer::Next(std::string_view& token) {
    const size_t length = text_.size();
    while (position_ < length && isDelimiter_[static_cast<unsigned char>(text_[position_])])
        ++position_;
    if (position_ >= length)
        return false;
    const size_t start = position_;
    while (position_ < length && !isDelimiter_[static_cast<unsigned char>(text_[position_])])
        ++position_;
    token = text_.substr(start, position_ - start);
    return true;
}

TStringList SplitByChars(std::string_view text, std::string_view delimiters) {
    TStringList tokens;
    TTokenizer tokenizer(text, delimiters);
    std::string_view token;
    while (tokenizer.Next(token))
        tokens.Add(std::string(token));
    return tokens;
}

// For "abcdef" with 2 and 4 the offset is 1 and the count 3, which gives "bcd". A last of 0 is
// below the smallest possible from and so gives empty text.
std::string CopyRange(std::string_view text, int first, int last) {
    const long long length = static_cast<long long>(text.size());
    const long long from = first < 1 ? 1 : first;
    if (from > length)
        return {};
    const long long to = (last < 0 || last > length) ? length : last;
    if (to < from)
        return {};
    return std::string(
        text.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1)));
}

namespace {

// 0-based offset of the first occurrence of `needle` in `haystack` at or after `from`, or npos.
size_t FindFrom(std::string_view haystack, std::string_view needle, size_t from,
                bool caseSensitive) {
    // std::search would report an empty needle as found at once, and the start iterator below must
    // not pass the end, so both cases leave here.
    if (needle.empty() || from >= haystack.size())
        return std::string_view::npos;
    if (caseSensitive)
        return haystack.find(needle, from);
    const auto found = std::search(haystack.begin() + static_cast<std::ptrdiff_t>(from),
                                   haystack.end(), needle.begin(), needle.end(),
                                   [](char a, char b) { return AsciiUpper(a) == AsciiUpper(b); });
    return found == haystack.end() ? std::string_view::npos
                                   : static_cast<size_t>(found - haystack.begin());
}

} // namespace

// Looking for "=" in "a=b=c" from 3 starts at offset 2, finds offset 3 and returns 4.
int PosFrom(std::string_view text, std::string_view substring, int start, bool caseSensitive) {
    const size_t from = start < 1 ? 0 : static_cast<size_t>(start) - 1;
    const size_t found = FindFrom(text, substring, from, caseSensitive);
    return found == std::string_view::npos ? 0 : static_cast<int>(found + 1);
}

std::string LeftN(std::string_view text, int count) {
    if (count <= 0)
        return {};
    return std::string(text.substr(0, static_cast<size_t>(count)));
}

std::string TextBefore(std::string_view text, std::string_view separator, bool caseSensitive) {
    const size_t found = FindFrom(text, separator, 0, caseSensitive);
    if (found == std::string_view::npos)
        return {};
    return std::string(text.substr(0, found));
}

std::string TextAfter(std::string_view text, std::string_view separator, bool caseSensitive) {
    const size_t found = FindFrom(text, separator, 0, caseSensitive);
    if (found == std::string_view::npos)
        return {};
    return std::string(text.substr(found + separator.size()));
}

std::string Unquote(std::string_view text) {
    const std::string trimmed = Trim(text);
    if (trimmed.empty() || trimmed.front() != '"' || trimmed.back() != '"')
        return trimmed;
    // A lone quote is both the first and the last byte; it gives empty text, since its size minus
    // 2 would wrap around.
    const std::string_view inner = trimmed.size() < 2
                                       ? std::string_view()
                                       : std::string_view(trimmed).substr(1, trimmed.size() - 2);
    std::string result;
    result.reserve(inner.size());
    for (size_t i = 0; i < inner.size(); ++i) {
        // Keeps the first quote of a pair and skips the second, so a""b becomes a"b; an unpaired
        // quote stays.
        result += inner[i];
        if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"')
            ++i;
    }
    return Trim(result);
}

TAction_kxFileExit::TAction_kxFileExit(TComponent* owner) : TAction(owner) {
    SetCaption("E&xit");
}

bool TAction_kxFileExit::HandlesTarget(TComponent*) {
    return true;
}

void TAction_kxFileExit::ExecuteTarget(TComponent*) {
    // The cast also yields null when there is no owner, and then nothing happens.
    if (auto* form = dynamic_cast<TForm*>(Owner()))
        form->Close();
}
