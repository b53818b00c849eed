/*
 * Keeps the text as raw bytes and the caret as a byte offset into them. Setting, clearing or
 * loading the text returns the caret to 0; of the methods here only ReplaceAllAsEdit sets the
 * modified flag.
 */
#include "platform/TMemoryMemo.h"

#include <algorithm>

void TMemoryMemo::SetText(std::string_view text) {
    text_.assign(text);
    caret_ = 0;
}

int TMemoryMemo::LineCount() const {
    int lines = 0;
    const size_t n = text_.size();
    for (size_t i = 0; i < n; ++i) {
        if (text_[i] == '\r') {
            ++lines;
            // CR LF is one break: "a\r\nb" counts 1 here and 1 more below for its unended last
            // line.
            if (i + 1 < n && text_[i + 1] == '\n')
                ++i;
        } else if (text_[i] == '\n') {
            ++lines;
        }
    }
    if (n > 0 && text_.back() != '\r' && text_.back() != '\n')
        ++lines;
    return lines;
}

void TMemoryMemo::AppendLine(std::string_view line) {
    // An unended last line is closed first, or the new line would run on into it.
    if (!text_.empty() && text_.back() != '\r' && text_.back() != '\n')
        text_ += "\r\n";
    text_ += line;
    text_ += "\r\n";
}

void TMemoryMemo::Clear() {
    text_.clear();
    caret_ = 0;
}

void TMemoryMemo::LoadFromFile(const std::string& path) {
    text_ = fileSystem_.ReadAll(path);
    caret_ = 0;
}

void TMemoryMemo::SaveToFile(TFileWriter& file) {
    file.Write(text_);
}

void TMemoryMemo::ReplaceAllAsEdit(std::string text, size_t caret) {
    text_ = std::move(text);
    caret_ = std::min(caret, text_.size());
    modified_ = true;
    ++editCount_;
}
