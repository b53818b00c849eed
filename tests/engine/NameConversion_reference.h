// The conversion done the slow, obvious way: an editor buffer driven step by step, one search per
// replacement, with the two mended rules: an entry whose value equals its key without regard to
// case is skipped, and an occurrence overlapping a conversion comment of the current text is
// passed over. The fast ConvertNames must give the same bytes and caret.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/NameConversion.h"
#include "platform/AsciiText.h"

namespace reference {

// The few editor operations the conversion uses, on a plain string.
class TBuffer {
public:
    explicit TBuffer(std::string text) : text_(std::move(text)) {}

    const std::string& WholeText() const { return text_; }
    // First occurrence of s starting at or after from, letters compared without case.
    long Find(const std::string& s, size_t from) const {
        for (size_t i = from; i + s.size() <= text_.size(); ++i)
            if (AsciiEqualsIgnoreCase(std::string_view(text_).substr(i, s.size()), s))
                return long(i);
        return -1;
    }
    void SetSelStart(size_t p) {
        selStart_ = p;
        selLength_ = 0;
    }
    void SetSelLength(size_t n) { selLength_ = std::min(n, text_.size() - selStart_); }
    size_t GetSelStart() const { return selStart_; }
    std::string SelText() const { return text_.substr(selStart_, selLength_); }
    void ReplaceSel(const std::string& s) {
        text_.replace(selStart_, selLength_, s);
        selStart_ += s.size();
        selLength_ = 0;
    }

private:
    std::string text_;
    size_t selStart_ = 0;
    size_t selLength_ = 0;
};

// Whether text[b, b + n) overlaps a conversion comment: from "/* shortened from - " up to and
// including the next "*/", or to the end of the text.
inline bool OverlapsComment(const std::string& text, size_t b, size_t n) {
    const std::string start = "/* shortened from - ";
    for (size_t open = text.find(start); open != std::string::npos && open < b + n;) {
        const size_t close = text.find("*/", open + start.size());
        const size_t end = close == std::string::npos ? text.size() : close + 2;
        if (end > b)
            return true;
        open = text.find(start, end);
    }
    return false;
}

inline TConversionResult ConvertNames(const std::string& text,
                                      const std::vector<std::pair<std::string, std::string>>& table,
                                      size_t caret) {
    TBuffer buffer(text);
    bool changed = false;
    for (const auto& [key, value] : table) {
        if (key.empty() || AsciiEqualsIgnoreCase(key, value))
            continue;
        size_t p = 0;
        for (;;) {
            long found = buffer.Find(key, p);
            if (found < 0)
                break;
            if (OverlapsComment(buffer.WholeText(), size_t(found), key.size())) {
                p = size_t(found) + 1;
                continue;
            }
            buffer.SetSelStart(size_t(found));
            buffer.SetSelLength(key.size());
            std::string replaced = buffer.SelText();
            std::string comment = " /* shortened from - " + replaced + " */";
            buffer.ReplaceSel(value);
            buffer.SetSelLength(1);
            std::string next = buffer.SelText();
            if (next == "\r" || next == "\n") {
                // The comment stays on the name's line, before its line break.
                buffer.ReplaceSel(comment + next);
                caret = buffer.GetSelStart() - 1;
            } else {
                buffer.ReplaceSel(next + comment);
                caret = buffer.GetSelStart();
            }
            changed = true;
            p = buffer.GetSelStart();
        }
    }
    return {buffer.WholeText(), caret, changed};
}

} // namespace reference
