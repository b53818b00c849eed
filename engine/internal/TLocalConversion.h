// Internal to the engine; elsewhere include engine/NameConversion.h.
// One window of the text converted on its own, key by key in table order as the whole text would
// be: for the windows where names meet (a later key inside a value or a comment, or a match that
// could span a join the conversion creates), meet a conversion comment, or lie in a piece of the
// script (a string literal, a quoted name, a comment) whose end their comments go after. The window
// holds every conversion comment it touches whole, and starts where the script can be read from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SqlDialect.h"
#include "engine/internal/ConversionComments.h"
#include "engine/internal/TNameKeys.h"
#include "engine/internal/TPieceCursor.h"

// The edges of a window that a match could cross, so that the window has to grow that way.
struct TReach {
    bool Left = false;
    bool Right = false;
    bool Any() const { return Left || Right; }
};

class TLocalConversion {
public:
    TLocalConversion(const TNameKeys& keys, const TReadRules& rules) : keys_(keys), rules_(rules) {}

    // Converts whole[begin, end). Nothing reached means the window is converted: its text is
    // Text(). Otherwise the window has to grow across the edges reached.
    TReach Convert(std::string_view whole, size_t begin, size_t end);

    const std::string& Text() const { return text_; }
    // After the window's last comment, relative to the window.
    size_t Caret() const { return caret_; }
    // The last key that replaced anything, or kNoKey.
    uint32_t LastKey() const { return lastKey_; }
    // Whether a replacement changed how the script is cut into pieces (a value, a key or the
    // bytes an empty value joins hold a quote or a comment's delimiter), so that the text after
    // the window may read differently too.
    bool Rereads() const { return rereads_; }

private:
    // One occurrence the rewrite replaces, and where its comment goes (in the text before it).
    struct TOccurrence {
        size_t Begin;
        size_t CommentAt;
        bool AtPlace; // the comment goes where the specified rule puts it
    };
    void QueueKey(uint32_t key);
    void QueueKeysIn(std::string_view text, uint32_t after);
    // The smallest key queued, or kNoKey.
    uint32_t TakeKey();
    TReach ReplaceAll(const TNameKey& key);
    struct TOccurrences {
        TReach Reach;
        bool Disturbing = false; // the last one may change the comments or pieces around it
        bool Rereading = false;  // the last one changes the pieces: its comment is placed after
    };
    TOccurrences FindOccurrences(const TNameKey& key, size_t from);
    bool Disturbs(const TNameKey& key, size_t start, size_t from) const;
    bool ChangesPieces(const TNameKey& key, size_t start) const;
    bool InString(size_t start, size_t length);
    // Whether `at` lies inside a conversion comment of text_.
    bool IntoComment(size_t at) const;
    TReach PlaceComment(size_t place, TOccurrence& occurrence);
    void Rewrite(const TNameKey& key, bool placeLastAfter);
    void InsertComment(const TNameKey& key, const TOccurrence& occurrence);
    TReach QueueKeysAcrossJoins(uint32_t key);
    void FindComments();
    TReach CommentsReachingRight() const;

    const TNameKeys& keys_;
    const TReadRules rules_;
    std::string_view whole_;
    size_t end_ = 0; // of the window in the whole text
    bool hasLeft_ = false;
    bool hasRight_ = false;
    char after_ = 0; // the character after the window, when it has one
    std::string text_;
    std::string rewritten_;
    std::vector<uint32_t> queued_;         // a min-heap of the keys that may occur here
    std::vector<TOccurrence> occurrences_; // those of the key being replaced
    std::vector<size_t> commentOrder_;     // their comments, in the order they are written
    std::optional<TPieceCursor> pieces_;   // of text_ as it reads now
    size_t resume_ = 0;                    // where the search goes on after them
    std::vector<TCommentSpan> comments_;
    std::vector<size_t> joins_; // where the rewrite put pieces side by side
    size_t caret_ = 0;
    uint32_t lastKey_ = TNameKeys::kNoKey;
    bool rereads_ = false;
};
