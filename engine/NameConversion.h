// The rewrite behind "Run!": long names become their short names, each followed by a comment that
// records the text it replaced.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/SqlDialect.h"

struct TConversionResult {
    std::string Text;
    size_t Caret;
    bool Changed;
};

// Applies the translate table to text, one key after the other in table order. Each occurrence of
// a key (the letters a to z compared without regard to case, inside longer words too), searched
// from the start of the text as the earlier keys left it, is replaced by the key's value and
// followed, after the one character that comes next, by " /* shortened from - ", the replaced
// text as written, and " */". When that next character is a CR or LF the comment goes before it,
// so it stays on the name's line, and so it does when that character is the first of the two
// dashes that open a line comment. When that place lies inside a string literal, a quoted name or
// a block comment, as the text reads at that moment by the rules' dialect, the comment goes right
// after that piece instead, after the conversion comments that stand there already: a comment
// never nests and never enters data (but for a key that holds "*/", whose comment ends early and
// so stays where the specified rule puts it).
// The search for the same key resumes after that next character (and after the comment when it
// follows there). Text inside a conversion comment (from "/* shortened from - " up to and
// including the next "*/", or to the end of the text), whether the text held it already or an
// earlier replacement wrote it, is never searched: an occurrence overlapping one is passed over,
// so converting a converted text again with the same table changes nothing. With
// rules.KeepStrings an occurrence overlapping a string literal is passed over too. Empty keys and
// keys of blanks alone are skipped, and so are keys whose value equals them without regard to
// case. Caret is the position
// after the last comment inserted, or the given caret when nothing was replaced; Changed tells
// whether anything was.
//
// Example: with the table {{"LongName", "LN"}}, the text "(LongName)" becomes
// "(LN) /* shortened from - LongName */", and converting that again leaves it as it is; the text
// "'LongName.sql'" becomes "'LN.sql' /* shortened from - LongName */".
TConversionResult ConvertNames(std::string_view text,
                               const std::vector<std::pair<std::string, std::string>>& table,
                               size_t caret, const TReadRules& rules = {});

// Receives a converted text in order, piece by piece.
class TTextSink {
public:
    virtual ~TTextSink() = default;
    virtual void Write(std::string_view piece) = 0;
    // Everything written so far is to be dropped: the text comes again from its start.
    virtual void Restart() = 0;
};

// How far the conversion works ahead of what it has handed to a sink: names are searched for
// Block bytes at a time, and once Batch windows around names are converted, those that end
// HoldBack bytes before the first name not yet converted are handed on. In the rare script where a
// later name's conversion reaches back further, the sink is restarted and gets the text converted
// as a whole.
// A text of at least two Chunks is converted a chunk at a time on several threads at once, where
// the table lets the chunks stand on their own; a Chunk of 0 never.
struct TStreamLimits {
    size_t Block = size_t{1} << 20;
    size_t HoldBack = size_t{64} << 10;
    size_t Batch = 4096;
    size_t Chunk = size_t{1} << 20;
};

// The same conversion, handed to sink in pieces of about a megabyte instead of returned in Text
// (which stays empty), so that a large script is never held twice in memory.
TConversionResult ConvertNames(std::string_view text,
                               const std::vector<std::pair<std::string, std::string>>& table,
                               size_t caret, TTextSink& sink, const TReadRules& rules = {},
                               const TStreamLimits& limits = {});
