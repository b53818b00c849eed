/*
 * Cuts a text held in memory into lines, one for each ReadLine call, taking the first Ctrl-Z as
 * the end.
 */
#include "platform/TFileSystem.h"

TTextLineCutter::TTextLineCutter(std::string text) : text_(std::move(text)) {
    const size_t ctrlZ = text_.find('\x1a');
    end_ = ctrlZ == std::string::npos ? text_.size() : ctrlZ;
}

std::string TTextLineCutter::ReadLine() {
    size_t i = pos_;
    while (i < end_ && text_[i] != '\r' && text_[i] != '\n')
        ++i;
    std::string line = text_.substr(pos_, i - pos_);
    if (i < end_ && text_[i] == '\r' && i + 1 < end_ && text_[i + 1] == '\n')
        i += 2;
    else if (i < end_)
        ++i;
    // At the end the position stays put, so further calls return empty lines.
    pos_ = i;
    return line;
}
