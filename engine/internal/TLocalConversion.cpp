#include "engine/internal/TLocalConversion.h"

#include <algorithm>
#include <functional>

#include "engine/internal/ConversionOutput.h"
#include "engine/internal/KeyCase.h"
#include "engine/internal/TPieceCursor.h"

namespace {

constexpr uint32_t kNoKey = TNameKeys::kNoKey;

size_t FindIgnoringCase(std::string_view text, std::string_view upper, size_t from) {
    for (size_t i = from; i + upper.size() <= text.size(); ++i) {
        if (KeyUpper(text[i]) != upper[0])
            continue;
        size_t j = 1;
        while (j < upper.size() && KeyUpper(text[i + j]) == upper[j])
            ++j;
        if (j == upper.size())
            return i;
    }
    return std::string_view::npos;
}

} // namespace

TReach TLocalConversion::Convert(std::string_view whole, size_t begin, size_t end) {
    whole_ = whole;
    end_ = end;
    hasLeft_ = begin > 0;
    hasRight_ = end < whole.size();
    after_ = hasRight_ ? whole[end] : 0;
    rereads_ = false;
    // A comment that starts before the window and could be completed inside it is out of sight.
    if (hasLeft_ && CommentStartBefore(whole, begin + 1) > 1)
        return {true, false};
    text_.assign(whole.substr(begin, end - begin));
    FindComments();
    caret_ = 0;
    lastKey_ = kNoKey;
    queued_.clear();
    QueueKeysIn(text_, 0);
    for (uint32_t k = TakeKey(); k != kNoKey; k = TakeKey()) {
        const TNameKey& key = keys_[k];
        joins_.clear();
        if (const TReach reach = ReplaceAll(key); reach.Any())
            return reach;
        if (joins_.empty())
            continue;
        lastKey_ = k;
        if (const TReach reach = QueueKeysAcrossJoins(k); reach.Any())
            return reach;
        for (uint32_t later : key.Inner)
            QueueKey(later);
    }
    return {};
}

void TLocalConversion::QueueKey(uint32_t key) {
    queued_.push_back(key);
    std::push_heap(queued_.begin(), queued_.end(), std::greater<>());
}

// Queues the keys found in text from key `after` on (0 for all of them).
void TLocalConversion::QueueKeysIn(std::string_view text, uint32_t after) {
    keys_.Matcher().ScanAll(text, [&](uint32_t pattern, size_t) {
        for (uint32_t key : keys_.KeysOf(pattern))
            if (key >= after)
                QueueKey(key);
    });
}

uint32_t TLocalConversion::TakeKey() {
    if (queued_.empty())
        return kNoKey;
    const uint32_t key = queued_.front();
    while (!queued_.empty() && queued_.front() == key) {
        std::pop_heap(queued_.begin(), queued_.end(), std::greater<>());
        queued_.pop_back();
    }
    return key;
}

// Replaces every occurrence of the key the step-by-step rewrite meets. Replacements that leave
// the comments and pieces as they were (but for their own comments) are made in one rewrite;
// after one that may have changed them (see Disturbs) the comments are found again before the
// search goes on.
TReach TLocalConversion::ReplaceAll(const TNameKey& key) {
    for (size_t from = 0;;) {
        const TOccurrences found = FindOccurrences(key, from);
        if (found.Reach.Any())
            return found.Reach;
        if (occurrences_.empty())
            break;
        Rewrite(key, found.Rereading);
        if (found.Rereading) {
            rereads_ = true;
            pieces_.emplace(text_, rules_.Dialect);
            TOccurrence& last = occurrences_.back();
            last.CommentAt = SpecifiedCommentPlace(text_, resume_);
            // A comment that holds "*/" ends early: it stays at its specified place (see
            // ConvertNames).
            if (key.Upper.find("*/") == std::string::npos)
                if (const TReach reach = PlaceComment(last.CommentAt, last); reach.Any())
                    return reach;
            InsertComment(key, last);
        }
        FindComments();
        if (!found.Disturbing)
            break;
        from = resume_;
    }
    return CommentsReachingRight();
}

// The occurrences from `from` on that the step-by-step rewrite meets: one overlapping a comment
// (or, with strings kept, a string literal) is passed over, and after a replacement the search
// resumes after the character that follows it. Stops after an occurrence whose replacement
// disturbs the comments or the pieces. One at an edge may be part of a longer match there.
TLocalConversion::TOccurrences TLocalConversion::FindOccurrences(const TNameKey& key, size_t from) {
    TOccurrences found;
    TReach& reach = found.Reach;
    const size_t length = key.Upper.size();
    occurrences_.clear();
    pieces_.emplace(text_, rules_.Dialect);
    auto comment = comments_.begin();
    for (size_t p = from, b; (b = FindIgnoringCase(text_, key.Upper, p)) != std::string::npos;) {
        while (comment != comments_.end() && comment->End <= b)
            ++comment;
        if ((comment != comments_.end() && comment->Begin < b + length) ||
            (rules_.KeepStrings && InString(b, length))) {
            p = b + 1;
            continue;
        }
        if (hasLeft_ && b == 0)
            reach.Left = true;
        if (hasRight_ && b + length >= text_.size())
            reach.Right = true;
        TOccurrence occurrence{b, SpecifiedCommentPlace(text_, b + length), true};
        const bool rereading = ChangesPieces(key, b);
        if (!rereading && key.Upper.find("*/") == std::string::npos) {
            const TReach placing =
                PlaceComment(SpecifiedCommentPlace(text_, b + length), occurrence);
            reach.Left |= placing.Left;
            reach.Right |= placing.Right;
        }
        occurrences_.push_back(occurrence);
        if (!rereading && occurrence.CommentAt < text_.size() &&
            IntoComment(occurrence.CommentAt)) {
            // Written inside a conversion comment, the comment's end closes that one early, so
            // that text after it is searched again: the whole text has to see that.
            rereads_ = true;
            found.Disturbing = true;
            break;
        }
        // A key that ends in a blank may match again into the blank that opens a comment moved
        // ahead of the search.
        if (rereading || Disturbs(key, b, p) || (!occurrence.AtPlace && key.Upper.back() == ' ')) {
            found.Disturbing = true;
            found.Rereading = rereading;
            break;
        }
        p = b + length + 1;
    }
    return found;
}

// Whether replacing the occurrence at `start` may change where comments stand, other than by
// adding its own: its key or value holds a "/" or "*", the character after it may start a
// comment that its own would then cut, or a "/*" just before it (after `from`, where the text is
// as it was) may begin a comment its value completes.
bool TLocalConversion::Disturbs(const TNameKey& key, size_t start, size_t from) const {
    const size_t after = start + key.Upper.size();
    return !key.Plain || (after < text_.size() && text_[after] == '/') ||
           HoldsCommentOpening(text_, std::max(from, start - std::min(start, kCommentStart.size())),
                               start);
}

// Whether replacing the occurrence at `start` may change how the text is cut into pieces.
bool TLocalConversion::ChangesPieces(const TNameKey& key, size_t start) const {
    if (!key.Neutral)
        return true;
    if (!key.Value.empty())
        return false;
    const size_t after = start + key.Upper.size();
    const char next = after < text_.size() ? text_[after] : after_;
    return (start > 0 && IsLexicalByte(text_[start - 1])) ||
           ((after < text_.size() || hasRight_) && IsLexicalByte(next));
}

bool TLocalConversion::IntoComment(size_t at) const {
    return std::any_of(comments_.begin(), comments_.end(), [&](const TCommentSpan& comment) {
        return comment.Begin < at && at < comment.End;
    });
}

bool TLocalConversion::InString(size_t start, size_t length) {
    for (size_t at = start; at < start + length;) {
        const TSqlPiece& piece = pieces_->Holding(at);
        if (piece.Kind == TSqlPieceKind::String)
            return true;
        at = piece.End;
    }
    return false;
}

// Where the comment meant for `place` goes in text_: there, or after the piece that holds it and
// the conversion comments standing right after that piece. Reaches right when the window ends
// before that is known.
TReach TLocalConversion::PlaceComment(size_t place, TOccurrence& occurrence) {
    occurrence.CommentAt = place;
    occurrence.AtPlace = true;
    if (place >= text_.size()) {
        // At the end of the text, after a piece left open, the comment follows those moved there.
        if (!hasRight_ && !text_.empty() && MovesComment(pieces_->Holding(place - 1), place))
            occurrence.AtPlace = false;
        return {};
    }
    const TSqlPiece& piece = pieces_->Holding(place);
    if (!MovesComment(piece, place))
        return {};
    if (piece.Kind == TSqlPieceKind::LineComment) {
        // Before the dashes, as before a line break.
        occurrence.CommentAt = place - 1;
        return {};
    }
    if (hasRight_ && !piece.Closed)
        return {false, true};
    size_t at = piece.End;
    for (;;) {
        if (hasRight_ && at + kCommentOpen.size() > text_.size()) {
            const std::string follows =
                text_.substr(at) + std::string(whole_.substr(end_, kCommentOpen.size()));
            if (follows.compare(0, kCommentOpen.size(), kCommentOpen) == 0)
                return {false, true};
            break;
        }
        const size_t end = ConversionCommentEndAt(text_, at);
        if (end == std::string_view::npos)
            break;
        if (hasRight_ && end == text_.size() && text_.compare(end - 2, 2, "*/") != 0)
            return {false, true};
        at = end;
    }
    occurrence.CommentAt = at;
    occurrence.AtPlace = false;
    return {};
}

// Replaces the occurrences found and writes their comments, in text order: a comment at its
// specified place goes before the comments moved to the same spot, which keep the order of their
// names. With placeLastAfter the last occurrence's comment is left out, to be placed once the
// text is read again.
void TLocalConversion::Rewrite(const TNameKey& key, bool placeLastAfter) {
    const size_t length = key.Upper.size();
    const size_t last = occurrences_.size() - 1;
    const size_t lastEnd = occurrences_[last].Begin + length;
    // After the last name's next character: where the search goes on, unless its comment follows.
    const size_t resumeAt = std::min(text_.size(), lastEnd + 1);
    std::vector<size_t>& comments = commentOrder_;
    comments.clear();
    for (size_t i = 0; i < occurrences_.size(); ++i)
        if (i != last || !placeLastAfter)
            comments.push_back(i);
    std::stable_sort(comments.begin(), comments.end(), [&](size_t a, size_t b) {
        const TOccurrence &x = occurrences_[a], &y = occurrences_[b];
        return x.CommentAt != y.CommentAt ? x.CommentAt < y.CommentAt : x.AtPlace > y.AtPlace;
    });
    rewritten_.clear();
    size_t from = 0;
    bool resumeSet = false;
    auto copyTo = [&](size_t to) {
        if (!resumeSet && from <= resumeAt && resumeAt <= to && from >= lastEnd) {
            resume_ = rewritten_.size() + (resumeAt - from);
            resumeSet = true;
        }
        rewritten_.append(text_, from, to - from);
        from = to;
    };
    size_t r = 0, c = 0;
    while (r < occurrences_.size() || c < comments.size()) {
        if (c < comments.size() && (r == occurrences_.size() ||
                                    occurrences_[comments[c]].CommentAt <= occurrences_[r].Begin)) {
            const size_t i = comments[c++];
            const TOccurrence& occurrence = occurrences_[i];
            copyTo(occurrence.CommentAt);
            if (joins_.empty() || joins_.back() != rewritten_.size())
                joins_.push_back(rewritten_.size());
            AppendComment(rewritten_, std::string_view(text_).substr(occurrence.Begin, length));
            joins_.push_back(rewritten_.size());
            if (i == last) {
                caret_ = rewritten_.size();
                if (occurrence.AtPlace && occurrence.CommentAt == resumeAt)
                    resume_ = rewritten_.size();
            }
        } else {
            const TOccurrence& occurrence = occurrences_[r++];
            copyTo(occurrence.Begin);
            joins_.push_back(rewritten_.size());
            rewritten_.append(key.Value);
            joins_.push_back(rewritten_.size());
            from = occurrence.Begin + length;
            if (r - 1 == last && placeLastAfter) {
                resume_ = rewritten_.size(); // the value's end, for the placing that follows
                resumeSet = true;
            }
        }
    }
    copyTo(text_.size());
    text_.swap(rewritten_);
}

// Writes the comment of the last occurrence, whose value is in text_ and ends at resume_, at the
// spot PlaceComment found in the text as it reads now.
void TLocalConversion::InsertComment(const TNameKey& key, const TOccurrence& occurrence) {
    const size_t valueEnd = resume_;
    const size_t afterNext = std::min(text_.size(), valueEnd + 1);
    std::string comment;
    AppendComment(comment, std::string_view(rewritten_).substr(occurrence.Begin, key.Upper.size()));
    const size_t at = occurrence.CommentAt;
    for (size_t& join : joins_)
        if (join > at)
            join += comment.size();
    joins_.push_back(at);
    joins_.push_back(at + comment.size());
    std::sort(joins_.begin(), joins_.end());
    joins_.erase(std::unique(joins_.begin(), joins_.end()), joins_.end());
    text_.insert(at, comment);
    caret_ = at + comment.size();
    resume_ = at <= afterNext ? afterNext + comment.size() : afterNext;
}

void TLocalConversion::FindComments() {
    comments_.clear();
    for (TCommentSpan comment = NextComment(text_, 0); comment.Begin != std::string::npos;
         comment = NextComment(text_, comment.End))
        comments_.push_back(comment);
}

// A comment left open at the window's end, or the beginning of one there, would reach into the
// text after the window.
TReach TLocalConversion::CommentsReachingRight() const {
    if (!hasRight_)
        return {};
    if (!comments_.empty() && !comments_.back().Closed)
        return {false, true};
    const size_t open = CommentStartBefore(text_, text_.size());
    const bool insideComment = !comments_.empty() && comments_.back().End > text_.size() - open;
    return {false, open > 0 && !insideComment};
}

// A later key may now match across a join; it is queued when it does. A match that could reach
// past an edge of the window means the window has to grow.
TReach TLocalConversion::QueueKeysAcrossJoins(uint32_t key) {
    TReach reach;
    const size_t reachBack = keys_.MaxLength() - 1;
    for (size_t q : joins_) {
        if (q == 0 || q > text_.size())
            continue;
        if (q == text_.size()) {
            if (hasRight_ && keys_.Joinable(text_.back(), after_))
                reach.Right = true;
            continue;
        }
        if (!keys_.Joinable(text_[q - 1], text_[q]))
            continue;
        if (hasLeft_ && q + 1 < keys_.MaxLength())
            reach.Left = true;
        if (hasRight_ && q + reachBack > text_.size())
            reach.Right = true;
        if (reach.Any())
            return reach;
        const size_t from = q - std::min(q, reachBack);
        const size_t to = std::min(text_.size(), q + reachBack);
        QueueKeysIn(std::string_view(text_).substr(from, to - from), key + 1);
    }
    return reach;
}
