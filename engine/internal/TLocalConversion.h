// Internal to the engine; elsewhere include engine/NameConversion.h.
// One window of the text converted on its own, key by key in table order as the whole text would
// be: for the windows where names meet (a later key inside a value or a comment, or a match that
// could span a join the conversion creates) or meet a conversion comment. The window holds every
// conversion comment it touches whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/internal/ConversionComments.h"
#include "engine/internal/TNameKeys.h"

// The edges of a window that a match could cross, so that the window has to grow that way.
struct TReach {
    bool Left = false;
    bool Right = false;
    bool Any() const { return Left || Right; }
};

class TLocalConversion {
public:
    explicit TLocalConversion(const TNameKeys& keys) : keys_(keys) {}

    // Converts whole[begin, end). Nothing reached means the window is converted: its text is
    // Text(). Otherwise the window has to grow across the edges reached.
    TReach Convert(std::string_view whole, size_t begin, size_t end);

    const std::string& Text() const { return text_; }
    // After the window's last comment, relative to the window.
    size_t Caret() const { return caret_; }
    // The last key that replaced anything, or kNoKey.
    uint32_t LastKey() const { return lastKey_; }

private:
    void QueueKey(uint32_t key);
    void QueueKeysIn(std::string_view text, uint32_t after);
    // The smallest key queued, or kNoKey.
    uint32_t TakeKey();
    TReach ReplaceAll(const TNameKey& key);
    struct TOccurrences {
        TReach Reach;
        bool Disturbing = false; // the last one may change the comments around it
    };
    TOccurrences FindOccurrences(const TNameKey& key, size_t from);
    bool Disturbs(const TNameKey& key, size_t start, size_t from) const;
    void Rewrite(const TNameKey& key);
    TReach QueueKeysAcrossJoins(uint32_t key);
    void FindComments();
    TReach CommentsReachingRight() const;

    const TNameKeys& keys_;
    bool hasLeft_ = false;
    bool hasRight_ = false;
    char after_ = 0; // the character after the window, when it has one
    std::string text_;
    std::string rewritten_;
    std::vector<uint32_t> queued_; // a min-heap of the keys that may occur here
    std::vector<size_t> starts_;   // the occurrences of the key being replaced
    size_t resume_ = 0;            // where the search goes on after them
    std::vector<TCommentSpan> comments_;
    std::vector<size_t> joins_; // where the rewrite put pieces side by side
    size_t caret_ = 0;
    uint32_t lastKey_ = TNameKeys::kNoKey;
};
