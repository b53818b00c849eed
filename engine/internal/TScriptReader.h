// Internal to the engine; elsewhere include engine/ScriptSurvey.h.
// The first half of the survey of a script: cuts a stretch of it into pieces and the pieces into
// words, and keeps the words whose keys and names the survey must look up.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/SqlLexer.h"
#include "engine/internal/SpanningKeys.h"
#include "engine/internal/TLineHeads.h"
#include "engine/internal/TPreparedTable.h"

// Comment stands for a line comment; a block comment's keys are reported apart, as the conversion
// writes into it.
enum class TPlace : unsigned char { Code, QuotedName, String, Comment, BlockComment };

// A run of name bytes the survey looks at, or a whole quoted name.
struct TWordAt {
    size_t Position;
    size_t Length;
    TPlace Place;
    bool AsWord; // a key that holds only name bytes is short enough to occur in it
    bool AsName; // a name: a word in code that is no number, or a quoted name's content
};

// An occurrence of a spanning key, placed.
struct TSpanningAt {
    TSpanningOccurrence Occurrence;
    TPlace Place;
    bool Whole;
    size_t NameBegin; // the name around the occurrence
    size_t NameEnd;
};

// The words of a line head the reader records: Words[Begin, End) of the block.
struct TRecordedWords {
    uint32_t Head;
    size_t Begin;
    size_t End;
};

// A line that repeats a head: what the head's first Words words found counts again.
struct TRepeatedHead {
    uint32_t Head;
    size_t Words;
};

// What the reader found in one block of the script, in text order.
struct TReadBlock {
    std::vector<TWordAt> Words;
    std::vector<TSpanningAt> Spanning;
    std::vector<size_t> ConversionComments;
    std::vector<TRecordedWords> Recorded;
    std::vector<TRepeatedHead> Replayed;

    void clear();
};

struct TReadSettings {
    size_t MaxLen;
    bool CollectShortNames;
    TSqlDialect Dialect = TSqlDialect::Standard;
};

class TScriptReader {
public:
    // Reads the stretch [begin, end) of the script, where a piece starts at `begin`; records and
    // passes over repeated line heads in `heads` unless it is nullptr.
    TScriptReader(std::string_view script, size_t begin, size_t end, const TPreparedTable& table,
                  TReadSettings settings, const std::vector<TSpanningOccurrence>& spanning,
                  TLineHeads* heads);

    // Reads the pieces that start before `to` (at most the stretch's end), block after block. A
    // piece of code that runs past the stretch's end is cut there; any other piece that runs past
    // `to` is read whole.
    void Read(size_t to, TReadBlock& block);
    // Where the next piece starts: the stretch's end once it is read, or past it when a string
    // literal, quoted name or comment ran over it.
    size_t Reached() const { return next_; }

private:
    size_t ReadQuoted(size_t begin, const TQuoting& quoting, TReadBlock& block);
    size_t ReadString(size_t begin, const TQuoting& quoting, TReadBlock& block);
    void ReadDollarQuoted(const TSqlPiece& piece, TReadBlock& block);
    void ReadExecutable(const TSqlPiece& piece, TReadBlock& block);
    size_t QuotedEnd(size_t begin, size_t contentEnd, TSqlPieceKind kind, TReadBlock& block);
    void ReadComment(const TSqlPiece& piece, TReadBlock& block);
    void KeepRun(size_t start, size_t stop, TPlace place, TReadBlock& block,
                 bool wholeQuotedName = false);
    void Keep(size_t position, size_t length, TPlace place, bool asWord, bool asName,
              TReadBlock& block);
    bool PassRepeatedHead(TReadBlock& block);
    void NoteRestart(size_t at, TReadBlock& block);
    void StopRecording(TReadBlock& block);
    void ReadSpanningKeys(const TSqlPiece& piece, bool conversionComment, TReadBlock& block);

    std::string_view script_;
    size_t end_;
    const TPreparedTable& table_;
    TReadSettings settings_;
    TSqlSyntax syntax_;
    const std::vector<TSpanningOccurrence>& spanning_;
    size_t nextSpanning_;
    TLineHeads* heads_;
    // Where the line read ends, past its line feed; the stretch's end without heads.
    size_t lineEnd_;
    uint32_t recording_ = TLineHeads::kNone;
    size_t next_;
};
