/*
 * Cuts SQL text into consecutive pieces by the switches that SyntaxOf sets for a dialect. Next
 * looks at the byte at position_, decides the kind of piece and lets one of the private methods
 * find its end. That end becomes both the piece's End and the next position_, so pieces neither
 * overlap nor leave gaps. An unclosed quote or comment is no error: it runs to the end of the text
 * with Closed false. PieceContent and ExecutableCode work on the offsets of a finished piece, so
 * they need the same text the lexer was given.
 */
#include "engine/SqlLexer.h"

#include <cstdint>

#include "engine/internal/NameRuns.h"

TSqlSyntax SyntaxOf(TSqlDialect dialect) {
    // Every switch starts out false, so each case names only what its dialect adds.
    TSqlSyntax syntax;
    switch (dialect) {
    case TSqlDialect::Standard: // a script without marks may come from SQL Server too
    case TSqlDialect::SqlServer:
        syntax.BracketNames = true;
        break;
    case TSqlDialect::MySql:
        syntax.BacktickNames = true;
        syntax.DoubleQuoteStrings = true;
        syntax.BackslashEscapes = true;
        syntax.ExecutableComments = true;
        syntax.HashComments = true;
        break;
    case TSqlDialect::PostgreSql:
        syntax.EscapeStrings = true;
        syntax.DollarQuotes = true;
        syntax.NestedComments = true;
        break;
    case TSqlDialect::Firebird:
    case TSqlDialect::Oracle:
        // Brackets there are array bounds or mean nothing: they are code.
        break;
    }
    return syntax;
}

namespace {

// Keeps a parameter such as "$1" from being read as the start of a tag.
bool IsTagStart(char c) {
    return IsNameByte(c) && !(c >= '0' && c <= '9');
}

} // namespace

// Expects text[at] to be "$" and does not check it. "$$" gives 2, "$tag$" gives 5, and "$tag"
// without its second "$" gives 0.
size_t DollarQuoteLength(std::string_view text, size_t at) {
    if (at > 0 && (IsNameByte(text[at - 1]) || text[at - 1] == '$'))
        return 0;
    size_t end = at + 1;
    if (end < text.size() && IsTagStart(text[end]))
        while (end < text.size() && IsNameByte(text[end]))
            ++end;
    return end < text.size() && text[end] == '$' ? end + 1 - at : 0;
}

// Only a true result makes `quoting` meaningful: for "[" and "`" it is filled in even when the
// dialect does not quote with them.
bool QuotingAt(std::string_view text, size_t at, const TSqlSyntax& syntax, TQuoting& quoting) {
    switch (text[at]) {
    case '\'': {
        // E'...' takes escapes when the E stands alone, not as the end of a word such as a type.
        const bool escapeString = syntax.EscapeStrings && at > 0 &&
                                  (text[at - 1] == 'E' || text[at - 1] == 'e') &&
                                  (at < 2 || !IsNameByte(text[at - 2]));
        quoting = {TSqlPieceKind::String, '\'', syntax.BackslashEscapes || escapeString};
        return true;
    }
    case '"':
        quoting = syntax.DoubleQuoteStrings
                      ? TQuoting{TSqlPieceKind::String, '"', syntax.BackslashEscapes}
                      : TQuoting{TSqlPieceKind::QuotedName, '"', false};
        return true;
    case '[':
        quoting = {TSqlPieceKind::QuotedName, ']', false};
        return syntax.BracketNames;
    case '`':
        quoting = {TSqlPieceKind::QuotedName, '`', false};
        return syntax.BacktickNames;
    default:
        return false;
    }
}

bool TSqlLexer::Next(TSqlPiece& piece) {
    const size_t begin = position_;
    if (begin >= text_.size())
        return false;
    bool closed = true;
    // Callers may pass the same piece again, so what an earlier call left in these fields must be
    // cleared; the branches below set them only where they differ.
    piece.Delimiter = 1;
    piece.Executable = false;
    const char first = text_[begin];
    const char second = begin + 1 < text_.size() ? text_[begin + 1] : '\0';
    TQuoting quoting{};
    size_t dollar = 0;
    if (QuotingAt(text_, begin, syntax_, quoting)) {
        piece.Kind = quoting.Kind;
        position_ = QuotedEnd(begin + 1, quoting, closed);
    } else if (first == '$' && syntax_.DollarQuotes &&
               (dollar = DollarQuoteLength(text_, begin)) > 0) {
        piece.Kind = TSqlPieceKind::String;
        piece.Delimiter = dollar;
        position_ = DollarQuotedEnd(begin, dollar, closed);
    } else if (first == '-' && second == '-') {
        piece.Kind = TSqlPieceKind::LineComment;
        piece.Delimiter = 2;
        position_ = LineCommentEnd(begin + 2);
    } else if (first == '#' && syntax_.HashComments) {
        piece.Kind = TSqlPieceKind::LineComment;
        position_ = LineCommentEnd(begin + 1);
    } else if (first == '/' && second == '*') {
        piece.Kind = TSqlPieceKind::BlockComment;
        piece.Executable =
            syntax_.ExecutableComments && begin + 2 < text_.size() && text_[begin + 2] == '!';
        position_ = BlockCommentEnd(begin + 2, syntax_.NestedComments, closed);
    } else {
        piece.Kind = TSqlPieceKind::Code;
        // The first byte opened no other piece, so it is code whatever follows. Starting one byte
        // later also means that each call moves forward.
        position_ = CodeEnd(begin + 1);
    }
    piece.Begin = begin;
    piece.End = position_;
    piece.Closed = closed;
    return true;
}

size_t TSqlLexer::CodeEnd(size_t from) const {
    return ForEachNameRunInCode(text_, from, text_.size(), syntax_, TNoRuns{});
}

size_t TSqlLexer::QuotedEnd(size_t from, const TQuoting& quoting, bool& closed) const {
    const size_t end =
        ForEachNameRunInQuoted(text_, from, quoting.Close, quoting.Backslash, TNoRuns{});
    // The scan gives the position of the closing delimiter, or the size of the text when there is
    // none; only a delimiter that was found is added to the piece.
    closed = end < text_.size();
    return closed ? end + 1 : end;
}

// Looks for the exact opening delimiter, tag included, so other dollar quotes inside are content:
// in "$a$ $b$ $a$" the match is at 8 and the end is 11. `closed` is written only on failure, so
// the caller must set it to true beforehand.
size_t TSqlLexer::DollarQuotedEnd(size_t from, size_t length, bool& closed) const {
    const size_t found = text_.find(text_.substr(from, length), from + length);
    if (found == std::string_view::npos) {
        closed = false;
        return text_.size();
    }
    return found + length;
}

size_t TSqlLexer::LineCommentEnd(size_t from) const {
    // Stops before the break, whether "\r" or "\n", so the break starts the next piece.
    const size_t found = text_.find_first_of("\r\n", from);
    return found == std::string_view::npos ? text_.size() : found;
}

size_t TSqlLexer::BlockCommentEnd(size_t from, bool nested, bool& closed) const {
    size_t depth = 1;
    for (size_t at = from;;) {
        const size_t found = nested ? text_.find_first_of("*/", at) : text_.find("*/", at);
        if (found == std::string_view::npos || found + 1 >= text_.size()) {
            closed = false;
            return text_.size();
        }
        if (text_[found] == '*' && text_[found + 1] == '/') {
            if (--depth == 0)
                return found + 2;
            at = found + 2;
        } else if (text_[found] == '/' && text_[found + 1] == '*') {
            ++depth;
            at = found + 2;
        } else {
            at = found + 1;
        }
    }
}

std::string_view PieceContent(std::string_view text, const TSqlPiece& piece) {
    std::string_view whole = text.substr(piece.Begin, piece.End - piece.Begin);
    if (piece.Kind != TSqlPieceKind::String && piece.Kind != TSqlPieceKind::QuotedName)
        return whole;
    whole.remove_prefix(piece.Delimiter);
    // An unclosed piece has no closing delimiter to remove; cutting there would take bytes of the
    // content.
    if (piece.Closed)
        whole.remove_suffix(piece.Delimiter);
    return whole;
}

void ExecutableCode(std::string_view text, const TSqlPiece& piece, size_t& begin, size_t& end) {
    begin = piece.Begin + 3;
    while (begin < piece.End && text[begin] >= '0' && text[begin] <= '9')
        ++begin;
    end = piece.Closed ? piece.End - 2 : piece.End;
    if (end < begin)
        end = begin;
}
