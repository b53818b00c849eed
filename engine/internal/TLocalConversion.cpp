#include "engine/internal/TLocalConversion.h"

#include <algorithm>
#include <functional>

#include "engine/internal/ConversionOutput.h"
#include "engine/internal/KeyCase.h"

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
    hasLeft_ = begin > 0;
    hasRight_ = end < whole.size();
    after_ = hasRight_ ? whole[end] : 0;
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
// the comments as they were (but for their own) are made in one rewrite; after one that may have
// changed them (see Disturbs) the comments are found again before the search goes on.
TReach TLocalConversion::ReplaceAll(const TNameKey& key) {
    for (size_t from = 0;;) {
        const TOccurrences found = FindOccurrences(key, from);
        if (found.Reach.Any())
            return found.Reach;
        if (starts_.empty())
            break;
        Rewrite(key);
        FindComments();
        if (!found.Disturbing)
            break;
        from = resume_;
    }
    return CommentsReachingRight();
}

// The occurrences from `from` on that the step-by-step rewrite meets: one overlapping a comment
// is passed over, and after a replacement the search resumes after the character that follows
// it. Stops after an occurrence whose replacement disturbs the comments. One at an edge may be
// part of a longer match there.
TLocalConversion::TOccurrences TLocalConversion::FindOccurrences(const TNameKey& key, size_t from) {
    TOccurrences found;
    TReach& reach = found.Reach;
    const size_t length = key.Upper.size();
    starts_.clear();
    auto comment = comments_.begin();
    for (size_t p = from, b; (b = FindIgnoringCase(text_, key.Upper, p)) != std::string::npos;) {
        while (comment != comments_.end() && comment->End <= b)
            ++comment;
        if (comment != comments_.end() && comment->Begin < b + length) {
            p = b + 1;
            continue;
        }
        if (hasLeft_ && b == 0)
            reach.Left = true;
        if (hasRight_ && b + length >= text_.size())
            reach.Right = true;
        starts_.push_back(b);
        if (Disturbs(key, b, p)) {
            found.Disturbing = true;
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

void TLocalConversion::Rewrite(const TNameKey& key) {
    const size_t length = key.Upper.size();
    rewritten_.clear();
    size_t from = 0;
    for (size_t b : starts_) {
        rewritten_.append(text_, from, b - from);
        const std::string_view replaced(text_.data() + b, length);
        joins_.push_back(rewritten_.size());
        rewritten_.append(key.Value);
        joins_.push_back(rewritten_.size());
        from = b + length;
        const std::string_view next = std::string_view(text_).substr(from, 1);
        PlaceComment(
            next, [&] { rewritten_ += next; },
            [&] {
                if (joins_.back() != rewritten_.size())
                    joins_.push_back(rewritten_.size());
                AppendComment(rewritten_, replaced);
                caret_ = rewritten_.size();
                joins_.push_back(caret_);
            });
        from += next.size();
        resume_ = rewritten_.size();
    }
    rewritten_.append(text_, from);
    text_.swap(rewritten_);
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
