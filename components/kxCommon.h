// Small stateless text helpers shared by the components and the window: a tokenizer that splits
// at a set of delimiter bytes, and substring and search helpers; and the Exit action. Text is
// bytes; positions are 1-based and 0 means "not found". Case-insensitive matching upper-cases a to
// z only (see platform/AsciiText.h). No helper raises: out-of-range positions and counts are
// clamped.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/TAction.h"
#include "platform/TStringList.h"

// Walks the tokens of a text without building a list: each maximal run of bytes that are not
// delimiters, in text order. A byte is a delimiter when it occurs in the delimiter set compared
// case-insensitively (a letter in the set matches both its cases). The text must outlive the
// tokenizer; the tokens are views into it.
class TTokenizer {
public:
    TTokenizer(std::string_view text, std::string_view delimiters);

    // Moves to the next token; false once the text is exhausted.
    bool Next(std::string_view& token);

private:
    std::string_view text_;
    size_t position_ = 0;
    std::array<bool, 256> isDelimiter_{};
};

// The tokens of `text` (see TTokenizer) as a new list; never an empty token.
TStringList SplitByChars(std::string_view text, std::string_view delimiters);

// The bytes from `first` to `last`, both included; first below 1 counts as 1, a negative last
// means the end, a last past the end is cut there, and last < first gives empty text.
std::string CopyRange(std::string_view text, int first, int last);

// Position of the first occurrence of `substring` at or after `start` (below 1 counts as 1),
// or 0; an empty substring is never found.
int PosFrom(std::string_view text, std::string_view substring, int start, bool caseSensitive);

// The first `count` bytes; empty for a count of 0 or less, the whole text for a count past it.
std::string LeftN(std::string_view text, int count);

// The text before the first occurrence of `separator`; empty when it is missing or empty.
std::string TextBefore(std::string_view text, std::string_view separator, bool caseSensitive);

// The text after the first occurrence of `separator`; empty when it is missing or empty.
std::string TextAfter(std::string_view text, std::string_view separator, bool caseSensitive);

// The text trimmed; when it is enclosed in double quotes, without them, with each doubled quote
// inside made single, and trimmed again.
std::string Unquote(std::string_view text);

// The Exit menu command: closes the form that owns it, asking nothing. Always handled and so
// always enabled. Caption "E&xit".
class TAction_kxFileExit : public TAction {
public:
    explicit TAction_kxFileExit(TComponent* owner);
    bool HandlesTarget(TComponent* target) override;
    // Closes the owner when it is a form; an owner of another kind is left alone.
    void ExecuteTarget(TComponent* target) override;
};
