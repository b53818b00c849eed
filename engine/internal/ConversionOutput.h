// Where the conversion writes its text: straight into one string, or in blocks to a sink.
#pragma once

#include <string>
#include <string_view>

#include "engine/NameConversion.h"

inline constexpr std::string_view CommentOpen = " /* shortened from - ";
inline constexpr std::string_view CommentClose = " */";

class TStringOut {
public:
    explicit TStringOut(std::string& text) : Text(text) {}
    void Put(std::string_view piece) { Text.append(piece); }
    size_t Size() const { return Text.size(); }
    void Finish() {}

private:
    std::string& Text;
};

// Gathers the small pieces of the output into blocks of about a megabyte for the sink; a long
// unchanged stretch goes to it as it stands.
class TSinkOut {
public:
    static constexpr size_t BlockSize = size_t{1} << 20;

    explicit TSinkOut(TTextSink& sink) : Sink(sink) { Block.reserve(BlockSize); }
    void Put(std::string_view piece) {
        if (Block.size() + piece.size() > BlockSize) {
            Flush();
            if (piece.size() >= BlockSize) {
                Sink.Write(piece);
                Written += piece.size();
                return;
            }
        }
        Block.append(piece);
    }
    size_t Size() const { return Written + Block.size(); }
    void Finish() { Flush(); }

private:
    void Flush() {
        if (Block.empty())
            return;
        Sink.Write(Block);
        Written += Block.size();
        Block.clear();
    }

    TTextSink& Sink;
    std::string Block;
    size_t Written = 0;
};

template <class Out> void PutComment(Out& out, std::string_view replaced) {
    out.Put(CommentOpen);
    out.Put(replaced);
    out.Put(CommentClose);
}

inline void AppendComment(std::string& text, std::string_view replaced) {
    TStringOut out(text);
    PutComment(out, replaced);
}
