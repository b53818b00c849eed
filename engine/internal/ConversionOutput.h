// Internal to the engine; elsewhere include engine/NameConversion.h.
// Where the conversion writes its text: straight into one string, or in blocks to a sink.
#pragma once

#include <string>
#include <string_view>

#include "engine/NameConversion.h"

inline constexpr std::string_view kCommentOpen = " /* shortened from - ";
inline constexpr std::string_view kCommentClose = " */";

class TStringOut {
public:
    explicit TStringOut(std::string& text) : text_(text) {}
    void Put(std::string_view piece) { text_.append(piece); }
    size_t Size() const { return text_.size(); }
    void Finish() {}

private:
    std::string& text_;
};

// Gathers the small pieces of the output into blocks of about a megabyte for the sink; a long
// unchanged stretch goes to it as it stands.
class TSinkOut {
public:
    static constexpr size_t kBlockSize = size_t{1} << 20;

    explicit TSinkOut(TTextSink& sink) : sink_(sink) { block_.reserve(kBlockSize); }
    void Put(std::string_view piece) {
        if (block_.size() + piece.size() > kBlockSize) {
            Flush();
            if (piece.size() >= kBlockSize) {
                sink_.Write(piece);
                written_ += piece.size();
                return;
            }
        }
        block_.append(piece);
    }
    size_t Size() const { return written_ + block_.size(); }
    void Finish() { Flush(); }

private:
    void Flush() {
        if (block_.empty())
            return;
        sink_.Write(block_);
        written_ += block_.size();
        block_.clear();
    }

    TTextSink& sink_;
    std::string block_;
    size_t written_ = 0;
};

template <class Out> void PutComment(Out& out, std::string_view replaced) {
    out.Put(kCommentOpen);
    out.Put(replaced);
    out.Put(kCommentClose);
}

inline bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// What follows a replaced name's value: the character that came after the name (`next`, empty at
// the end of the text) and the comment, in the order they stand. The comment goes before a CR or
// LF, so that it stays on the name's line, and after any other character.
template <class PutNext, class PutComment>
void PlaceComment(std::string_view next, PutNext&& putNext, PutComment&& putComment) {
    if (!next.empty() && IsLineBreak(next.front())) {
        putComment();
        putNext();
    } else {
        putNext();
        putComment();
    }
}

inline void AppendComment(std::string& text, std::string_view replaced) {
    TStringOut out(text);
    PutComment(out, replaced);
}
