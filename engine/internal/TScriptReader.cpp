#include "engine/internal/TScriptReader.h"

#include <algorithm>
#include <cstring>

#include "engine/SqlLexer.h"
#include "engine/internal/ConversionComments.h"
#include "engine/internal/NameRuns.h"

void TReadBlock::clear() {
    Words.clear();
    Spanning.clear();
    ConversionComments.clear();
    Recorded.clear();
    Replayed.clear();
}

TScriptReader::TScriptReader(std::string_view script, size_t begin, size_t end,
                             const TPreparedTable& table, TReadSettings settings,
                             const std::vector<TSpanningOccurrence>& spanning, TLineHeads* heads)
    : script_(script), end_(end), table_(table), settings_(settings),
      syntax_(SyntaxOf(settings.Dialect)), spanning_(spanning),
      nextSpanning_(
          static_cast<size_t>(std::lower_bound(spanning.begin(), spanning.end(), begin,
                                               [](const TSpanningOccurrence& o, size_t at) {
                                                   return o.Position < at;
                                               }) -
                              spanning.begin())),
      heads_(spanning.empty() ? heads : nullptr), lineEnd_(heads_ ? begin : end), next_(begin) {}

// Keeps what the surveyor needs to see: most names of a script are short and surely no short
// name of the table. The word is built in the list's own room: built apart, its flags would be
// read back as a whole right after being written one by one, which stalls the processor on every
// name of a script.
inline void TScriptReader::Keep(size_t position, size_t length, TPlace place, bool asWord,
                                bool asName, TReadBlock& block) {
    if (asName && length <= settings_.MaxLen) {
        if (table_.MayBeShortName(script_.substr(position, length))) {
            // Whether it clashes depends on what follows the name: a head ends before it.
            if (recording_ != TLineHeads::kNone)
                StopRecording(block);
        } else if (!settings_.CollectShortNames && place != TPlace::QuotedName) {
            // A whole quoted name stays one: the survey notes the keys quoted whole.
            asName = false;
        }
    }
    if (!asWord && !asName)
        return;
    TWordAt& word = block.Words.emplace_back();
    word.Position = position;
    word.Length = length;
    word.Place = place;
    word.AsWord = asWord;
    word.AsName = asName;
}

// In code each run is a name too, unless it is a number.
inline void TScriptReader::KeepRun(size_t start, size_t stop, TPlace place, TReadBlock& block,
                                   bool wholeQuotedName) {
    const size_t length = stop - start;
    const bool asName =
        place == TPlace::Code ? !(script_[start] >= '0' && script_[start] <= '9') : wholeQuotedName;
    const bool asWord = length >= table_.ShortestNameKey();
    if (asName || asWord)
        Keep(start, length, place, asWord, asName, block);
}

void TScriptReader::Read(size_t to, TReadBlock& block) {
    to = std::min(to, end_);
    while (next_ < to) {
        // The processor's own prefetching stops at the end of each page: asked for the bytes a
        // kilobyte on, memory keeps up with the reading.
        __builtin_prefetch(script_.data() + std::min(next_ + 1024, script_.size() - 1));
        if (heads_ && next_ >= lineEnd_ && PassRepeatedHead(block))
            continue;
        if (recording_ != TLineHeads::kNone)
            NoteRestart(next_, block);
        if (!OpensPiece(script_, next_, syntax_)) {
            // A stretch ends at a line start, where no name goes on: its code is cut there. With
            // heads recorded, so is the code at each line's end, where the next head starts.
            const size_t begin = next_;
            next_ = ForEachNameRunInCode(script_, begin, lineEnd_, syntax_,
                                         [&](size_t start, size_t stop) {
                                             KeepRun(start, stop, TPlace::Code, block);
                                             // After a name the code could start afresh: a head of
                                             // unquoted names is one piece of code up to the first
                                             // string literal.
                                             if (recording_ != TLineHeads::kNone)
                                                 NoteRestart(stop, block);
                                         });
            if (nextSpanning_ < spanning_.size())
                ReadSpanningKeys({TSqlPieceKind::Code, begin, next_}, false, block);
            continue;
        }
        if (TQuoting quoting; QuotingAt(script_, next_, syntax_, quoting)) {
            next_ = ReadQuoted(next_, quoting, block);
            continue;
        }
        // What is left is a comment or a dollar-quoted string, and a head ends before it: a
        // conversion comment counts where it stands.
        if (recording_ != TLineHeads::kNone)
            StopRecording(block);
        TSqlPiece piece;
        TSqlLexer(script_, next_, settings_.Dialect).Next(piece);
        next_ = piece.End;
        if (piece.Kind == TSqlPieceKind::String)
            ReadDollarQuoted(piece, block);
        else if (piece.Executable)
            ReadExecutable(piece, block);
        else
            ReadComment(piece, block);
    }
    // The survey takes the block's words before the next block is read.
    if (recording_ != TLineHeads::kNone)
        StopRecording(block);
}

// At the first piece start of a line: passes over what the line repeats of an earlier line's
// head, or starts recording its head. True when it passed over some of it.
bool TScriptReader::PassRepeatedHead(TReadBlock& block) {
    if (recording_ != TLineHeads::kNone) {
        NoteRestart(next_, block);
        StopRecording(block);
    }
    const void* lineFeed = std::memchr(script_.data() + next_, '\n', end_ - next_);
    lineEnd_ = lineFeed
                   ? static_cast<size_t>(static_cast<const char*>(lineFeed) - script_.data()) + 1
                   : end_;
    const TLineHeads::TLookUp found = heads_->LookUp(script_, next_, lineEnd_, end_);
    if (found.Skip > 0) {
        block.Replayed.push_back({found.Head, found.Words});
        next_ += found.Skip;
        return true;
    }
    if (found.Record) {
        recording_ = found.Head;
        block.Recorded.push_back({found.Head, block.Words.size(), block.Words.size()});
    }
    return false;
}

void TScriptReader::NoteRestart(size_t at, TReadBlock& block) {
    TLineHeads::THead& head = heads_->Head(recording_);
    const size_t offset = at - head.Start;
    if (offset > TLineHeads::kMostBytes) {
        StopRecording(block);
        return;
    }
    if (offset > 0 && (head.Restarts.empty() || head.Restarts.back().first < offset))
        head.Restarts.emplace_back(offset, block.Words.size() - block.Recorded.back().Begin);
}

// The head's words end with its last restart: the words kept after it are no part of it.
void TScriptReader::StopRecording(TReadBlock& block) {
    const TLineHeads::THead& head = heads_->Head(recording_);
    TRecordedWords& recorded = block.Recorded.back();
    recorded.End = recorded.Begin + (head.Restarts.empty() ? 0 : head.Restarts.back().second);
    recording_ = TLineHeads::kNone;
}

// A string literal or quoted name read in one pass, its end found with its names; returns where
// it ends.
size_t TScriptReader::ReadQuoted(size_t begin, const TQuoting& quoting, TReadBlock& block) {
    const bool name = quoting.Kind == TSqlPieceKind::QuotedName;
    if (!name && table_.ShortestNameKey() >= kLongRun)
        return ReadString(begin, quoting, block);
    const TPlace place = name ? TPlace::QuotedName : TPlace::String;
    const size_t from = begin + 1;
    // The first run is held back until it is known whether it is the whole quoted name.
    size_t runs = 0, firstStart = 0, firstStop = 0;
    const size_t contentEnd = ForEachNameRunInQuoted(
        script_, from, quoting.Close, quoting.Backslash, [&](size_t start, size_t stop) {
            if (++runs == 1) {
                firstStart = start;
                firstStop = stop;
                return;
            }
            if (runs == 2)
                KeepRun(firstStart, firstStop, place, block);
            KeepRun(start, stop, place, block);
        });
    const bool whole = name && runs == 1 && firstStart == from && firstStop == contentEnd;
    if (runs == 1)
        KeepRun(firstStart, firstStop, place, block, whole);
    if (name && !whole && contentEnd > from)
        Keep(from, contentEnd - from, TPlace::QuotedName, false, true, block);
    return QuotedEnd(begin, contentEnd, name ? TSqlPieceKind::QuotedName : TSqlPieceKind::String,
                     block);
}

// A string literal holds no name, and only the keys occur in it: when every key is longer than a
// step of the run finder, its short words are passed over.
size_t TScriptReader::ReadString(size_t begin, const TQuoting& quoting, TReadBlock& block) {
    const size_t contentEnd = ForEachLongNameRunInQuoted(
        script_, begin + 1, quoting.Close, quoting.Backslash,
        [&](size_t start, size_t stop) { KeepRun(start, stop, TPlace::String, block); });
    return QuotedEnd(begin, contentEnd, TSqlPieceKind::String, block);
}

void TScriptReader::ReadDollarQuoted(const TSqlPiece& piece, TReadBlock& block) {
    const std::string_view content = PieceContent(script_, piece);
    const size_t from = piece.Begin + piece.Delimiter;
    ForEachNameRun(script_, from, from + content.size(),
                   [&](size_t start, size_t stop) { KeepRun(start, stop, TPlace::String, block); });
    if (nextSpanning_ < spanning_.size())
        ReadSpanningKeys(piece, false, block);
}

// The code inside is read as a stretch of its own that ends where the comment's "*/" starts, so
// that nothing in it runs past the comment.
void TScriptReader::ReadExecutable(const TSqlPiece& piece, TReadBlock& block) {
    size_t begin = 0, end = 0;
    ExecutableCode(script_, piece, begin, end);
    TScriptReader inside(script_.substr(0, end), begin, end, table_, settings_, spanning_, nullptr);
    inside.Read(end, block);
    while (nextSpanning_ < spanning_.size() && spanning_[nextSpanning_].Position < piece.End)
        ++nextSpanning_;
}

// Where the quoted piece that starts at `begin` ends, past its closing delimiter, once its
// content is read; the spanning keys in it are read too.
size_t TScriptReader::QuotedEnd(size_t begin, size_t contentEnd, TSqlPieceKind kind,
                                TReadBlock& block) {
    const size_t end = contentEnd < script_.size() ? contentEnd + 1 : contentEnd;
    if (nextSpanning_ < spanning_.size())
        ReadSpanningKeys({kind, begin, end}, false, block);
    return end;
}

void TScriptReader::ReadComment(const TSqlPiece& piece, TReadBlock& block) {
    const bool conversionComment = piece.Kind == TSqlPieceKind::BlockComment &&
                                   script_.substr(piece.Begin).starts_with(kCommentStart);
    if (nextSpanning_ < spanning_.size())
        ReadSpanningKeys(piece, conversionComment, block);
    if (conversionComment) {
        block.ConversionComments.push_back(piece.Begin);
        return;
    }
    // In a comment only a key's occurrence counts, and most comments are shorter than any key.
    if (piece.End - piece.Begin < table_.ShortestNameKey())
        return;
    const TPlace place =
        piece.Kind == TSqlPieceKind::BlockComment ? TPlace::BlockComment : TPlace::Comment;
    ForEachNameRun(script_, piece.Begin, piece.End,
                   [&](size_t start, size_t stop) { KeepRun(start, stop, place, block); });
}

void TScriptReader::ReadSpanningKeys(const TSqlPiece& piece, bool conversionComment,
                                     TReadBlock& block) {
    for (; nextSpanning_ < spanning_.size() && spanning_[nextSpanning_].Position < piece.End;
         ++nextSpanning_) {
        if (conversionComment)
            continue;
        const TSpanningOccurrence occurrence = spanning_[nextSpanning_];
        const size_t begin = occurrence.Position;
        const size_t end = begin + table_.Key(occurrence.Entry).size();
        const bool before = begin > 0 && IsNameByte(script_[begin - 1]);
        const bool after = end < script_.size() && IsNameByte(script_[end]);
        TPlace place = TPlace::Code;
        if (piece.Kind == TSqlPieceKind::String)
            place = TPlace::String;
        else if (piece.Kind == TSqlPieceKind::LineComment)
            place = TPlace::Comment;
        else if (piece.Kind == TSqlPieceKind::BlockComment)
            place = TPlace::BlockComment;
        size_t nameBegin = begin, nameEnd = end;
        while (nameBegin > 0 && IsNameByte(script_[nameBegin - 1]))
            --nameBegin;
        while (nameEnd < script_.size() && IsNameByte(script_[nameEnd]))
            ++nameEnd;
        block.Spanning.push_back({occurrence, place, !before && !after, nameBegin, nameEnd});
    }
}
