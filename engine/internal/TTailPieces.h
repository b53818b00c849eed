// Internal to the engine; elsewhere include engine/NameRestore.h.
// The piece that ends a text being written: the text grows at its end and is changed only near
// it, and the answer is the last piece a lexer reading the text from a given start by the rules
// of a dialect would give, without that whole reading at every question. A piece's end hangs on
// a few bytes after it (two, or a dollar quote's opening), and the inside of a string, quoted
// name or comment left open on little before its end but its opening delimiter: a pending
// backslash escape, the part of a dollar quote's closing already written; a nested comment's
// depth is not kept, so one left open is read again from its start.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SqlLexer.h"

class TTailPieces {
public:
    TTailPieces(std::string& text, TSqlDialect dialect)
        : text_(text), dialect_(dialect), syntax_(SyntaxOf(dialect)) {}

    // The pieces start at text[from]; what stands before it counts no more.
    void StartAt(size_t from);
    // Replaces text[at, at + removed) with `with`.
    void Replace(size_t at, size_t removed, std::string_view with);
    // The last piece of text[from, size): a code piece from `from` to it when that is empty.
    const TSqlPiece& Last();

private:
    bool KeepsPieces(size_t at, size_t removed, std::string_view with,
                     const TSqlPiece& holding) const;
    bool Settled(const TSqlPiece& piece, size_t changed) const;
    size_t ReadOnFrom(const TSqlPiece& piece, size_t changed);
    size_t ReadOnInside(const TSqlPiece& piece, size_t changed);
    void ReadFrom(size_t at);
    void Add(const TSqlPiece& piece);

    // The pieces kept once a reading has gone on: the text changes near its end, so only the
    // last ones are asked again. Keeping them all took 8 GB to restore a 1 GB script.
    static constexpr size_t kKeptPieces = 4096;

    std::string& text_;
    TSqlDialect dialect_;
    TSqlSyntax syntax_;
    size_t origin_ = 0;             // as StartAt gave it
    size_t from_ = 0;               // where the first piece kept starts
    std::vector<TSqlPiece> pieces_; // the text as read when it was lexedSize_ bytes long
    size_t lexedSize_ = 0;
    size_t changed_ = std::string::npos; // the first byte changed since
    TSqlPiece empty_{TSqlPieceKind::Code, 0, 0};
};
