#include "engine/ScriptSurvey.h"

#include <algorithm>
#include <bitset>
#include <functional>
#include <unordered_map>

#include "engine/SqlLexer.h"
#include "engine/internal/ConversionComments.h"
#include "engine/internal/KeyCase.h"

namespace {

struct TViewHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

template <class Value>
using TUpperMap = std::unordered_map<std::string, Value, TViewHash, std::equal_to<>>;

// Reuses the target's room: the survey upper-cases many names.
void AssignUpper(std::string& target, std::string_view text) {
    target.assign(text);
    for (char& c : target)
        c = KeyUpper(c);
}

bool IsNameText(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsNameByte);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view upperPrefix) {
    if (text.size() < upperPrefix.size())
        return false;
    for (size_t i = 0; i < upperPrefix.size(); ++i)
        if (KeyUpper(text[i]) != upperPrefix[i])
            return false;
    return true;
}

// A key found inside some text: which entry, and where in that text.
struct TKeyAt {
    size_t Entry;
    size_t Offset;
};

// The keys that occur inside a text, found once per distinct text.
struct TTextKeys {
    std::vector<TKeyAt> Keys;
    bool IsEffectiveKey = false;    // the whole text is a key that shortens something
    bool HoldsEffectiveKey = false; // some key that shortens something occurs in it
};

// The table prepared for lookups: keys and short names by their upper case, and the lengths of
// the keys, so that the keys inside a text are found by looking up its pieces of those lengths
// instead of searching for every key.
class TPreparedTable {
public:
    explicit TPreparedTable(const TTranslateTable& table) : table_(table) {
        for (size_t i = 0; i < table.size(); ++i) {
            const std::string& key = table[i].first;
            const bool effective = IsEffectiveEntry(table[i]);
            effective_.push_back(effective);
            nameOnly_.push_back(IsNameText(key));
            upperKeys_.push_back(KeyUpperCase(key));
            if (key.empty())
                continue;
            if (keys_.emplace(upperKeys_.back(), i).second) {
                keyLengths_.push_back(key.size());
                if (nameOnly_.back())
                    shortestNameKey_ = std::min(shortestNameKey_, key.size());
            }
            if (effective && !table[i].second.empty()) {
                values_[KeyUpperCase(table[i].second)].push_back(i);
                shortNameSketch_.set(SketchIndex(table[i].second));
                longestValue_ = std::max(longestValue_, table[i].second.size());
            }
        }
        std::sort(keyLengths_.begin(), keyLengths_.end());
        keyLengths_.erase(std::unique(keyLengths_.begin(), keyLengths_.end()), keyLengths_.end());
    }

    size_t Size() const { return table_.size(); }
    bool Effective(size_t entry) const { return effective_[entry]; }
    bool NameOnly(size_t entry) const { return nameOnly_[entry]; }
    const std::string& Key(size_t entry) const { return table_[entry].first; }
    const std::string& UpperKey(size_t entry) const { return upperKeys_[entry]; }
    size_t ShortestNameKey() const { return shortestNameKey_; }

    // Every occurrence of every key inside the upper-case text.
    TTextKeys KeysInside(std::string_view upper) const {
        TTextKeys found;
        for (size_t start = 0; start < upper.size(); ++start)
            for (size_t length : keyLengths_) {
                if (start + length > upper.size())
                    break;
                const auto key = keys_.find(upper.substr(start, length));
                if (key == keys_.end())
                    continue;
                found.Keys.push_back({key->second, start});
                if (effective_[key->second]) {
                    found.HoldsEffectiveKey = true;
                    found.IsEffectiveKey |= length == upper.size();
                }
            }
        return found;
    }

    // False when the name is surely no short name of the table; a cheap test that spares most
    // names of a script the upper-casing and the lookup.
    bool MayBeShortName(std::string_view name) const {
        return shortNameSketch_.test(SketchIndex(name));
    }

    // The entries whose short name is the upper-case name.
    const std::vector<size_t>* EntriesShortenedTo(std::string_view upper) const {
        if (upper.size() > longestValue_)
            return nullptr;
        const auto found = values_.find(upper);
        return found == values_.end() ? nullptr : &found->second;
    }

private:
    // The length and the first and last letters, without regard to case.
    static size_t SketchIndex(std::string_view name) {
        if (name.empty())
            return 0;
        return (name.size() & 63) << 12 | (KeyUpper(name.front()) & 63) << 6 |
               (KeyUpper(name.back()) & 63);
    }

    const TTranslateTable& table_;
    std::bitset<size_t{1} << 18> shortNameSketch_;
    std::vector<bool> effective_;
    std::vector<bool> nameOnly_;
    std::vector<std::string> upperKeys_;
    TUpperMap<size_t> keys_; // the first entry of each key
    TUpperMap<std::vector<size_t>> values_;
    std::vector<size_t> keyLengths_;
    size_t shortestNameKey_ = std::string_view::npos;
    size_t longestValue_ = 0;
};

// An occurrence of a key that holds more than name bytes (a qualified name, a name with a comma):
// such a key can span pieces and names, so it is searched for in the whole text.
struct TSpanningOccurrence {
    size_t Position;
    size_t Entry;
};

// Where a spanning key's longest run of name bytes stands in it.
struct TAnchor {
    size_t Entry;
    size_t Offset;
};

// Finds the spanning keys in one walk over the runs of name bytes: each key is looked for where
// its anchor (its longest run of name bytes) occurs, which is always inside such a run. Keys
// without a name byte are searched for byte by byte.
class TSpanningKeySearch {
public:
    TSpanningKeySearch(std::string_view script, const TPreparedTable& table)
        : script_(script), table_(table) {
        for (size_t entry = 0; entry < table.Size(); ++entry) {
            const std::string& upper = table.UpperKey(entry);
            if (upper.empty() || table.NameOnly(entry))
                continue;
            const auto [offset, length] = LongestNameRun(upper);
            if (length == 0) {
                bytesOnly_.push_back(entry);
                continue;
            }
            auto& anchored = anchors_[upper.substr(offset, length)];
            if (anchored.empty())
                anchorLengths_.push_back(length);
            anchored.push_back({entry, offset});
        }
        std::sort(anchorLengths_.begin(), anchorLengths_.end());
        anchorLengths_.erase(std::unique(anchorLengths_.begin(), anchorLengths_.end()),
                             anchorLengths_.end());
    }

    std::vector<TSpanningOccurrence> Run() {
        if (!anchors_.empty())
            FindAnchored();
        for (size_t entry : bytesOnly_)
            for (size_t at = 0; at < script_.size(); ++at)
                Verify(entry, at);
        std::sort(found_.begin(), found_.end(), [](const auto& a, const auto& b) {
            return a.Entry < b.Entry || (a.Entry == b.Entry && a.Position < b.Position);
        });
        // The conversion resumes after an occurrence: overlapping ones of the same key are one.
        std::vector<TSpanningOccurrence> kept;
        for (const TSpanningOccurrence& occurrence : found_)
            if (kept.empty() || kept.back().Entry != occurrence.Entry ||
                occurrence.Position >= kept.back().Position + table_.Key(occurrence.Entry).size())
                kept.push_back(occurrence);
        std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
            return a.Position < b.Position || (a.Position == b.Position && a.Entry < b.Entry);
        });
        return kept;
    }

private:
    static std::pair<size_t, size_t> LongestNameRun(std::string_view text) {
        size_t bestOffset = 0, bestLength = 0;
        for (size_t i = 0; i < text.size();) {
            const size_t start = i;
            while (i < text.size() && IsNameByte(text[i]))
                ++i;
            if (i - start > bestLength) {
                bestOffset = start;
                bestLength = i - start;
            }
            if (i == start)
                ++i;
        }
        return {bestOffset, bestLength};
    }

    void FindAnchored() {
        const size_t shortest = anchorLengths_.front();
        for (size_t i = 0; i < script_.size();) {
            if (!IsNameByte(script_[i])) {
                ++i;
                continue;
            }
            const size_t start = i;
            while (i < script_.size() && IsNameByte(script_[i]))
                ++i;
            if (i - start >= shortest)
                FindInRun(start, i - start);
        }
    }

    void FindInRun(size_t position, size_t length) {
        AssignUpper(upper_, script_.substr(position, length));
        auto hits = hitsByRun_.find(upper_);
        if (hits == hitsByRun_.end())
            hits = hitsByRun_.emplace(upper_, AnchorsInside(upper_)).first;
        for (const auto& [start, anchored] : hits->second)
            for (const TAnchor& anchor : *anchored)
                if (position + start >= anchor.Offset)
                    Verify(anchor.Entry, position + start - anchor.Offset);
    }

    // Each anchor inside the upper-case run, with where it starts there.
    std::vector<std::pair<size_t, const std::vector<TAnchor>*>>
    AnchorsInside(std::string_view upper) const {
        std::vector<std::pair<size_t, const std::vector<TAnchor>*>> hits;
        for (size_t start = 0; start < upper.size(); ++start)
            for (size_t anchorLength : anchorLengths_) {
                if (start + anchorLength > upper.size())
                    break;
                const auto found = anchors_.find(upper.substr(start, anchorLength));
                if (found != anchors_.end())
                    hits.emplace_back(start, &found->second);
            }
        return hits;
    }

    void Verify(size_t entry, size_t at) {
        if (StartsWithIgnoringCase(script_.substr(at), table_.UpperKey(entry)))
            found_.push_back({at, entry});
    }

    std::string_view script_;
    const TPreparedTable& table_;
    TUpperMap<std::vector<TAnchor>> anchors_;
    std::vector<size_t> anchorLengths_;
    std::vector<size_t> bytesOnly_;
    std::vector<TSpanningOccurrence> found_;
    TUpperMap<std::vector<std::pair<size_t, const std::vector<TAnchor>*>>> hitsByRun_;
    std::string upper_;
};

enum class TPlace { Code, QuotedName, String, Comment };

class TSurveyor {
public:
    TSurveyor(std::string_view script, const TTranslateTable& table, size_t maxLen,
              bool collectShortNames)
        : script_(script), table_(table), maxLen_(maxLen), collectShortNames_(collectShortNames),
          spanning_(TSpanningKeySearch(script, table_).Run()) {
        result_.Keys.resize(table.size());
        for (const TSpanningOccurrence& occurrence : spanning_)
            longestSpanning_ = std::max(longestSpanning_, table_.Key(occurrence.Entry).size());
    }

    TScriptSurvey Run() {
        FindKeysInsideKeys();
        TSqlLexer lexer(script_);
        TSqlPiece piece;
        while (lexer.Next(piece)) {
            const bool conversionComment = piece.Kind == TSqlPieceKind::BlockComment &&
                                           script_.substr(piece.Begin).starts_with(CommentStart);
            VisitSpanningKeys(piece, conversionComment);
            switch (piece.Kind) {
            case TSqlPieceKind::Code:
                VisitWords(piece.Begin, piece.End, TPlace::Code);
                break;
            case TSqlPieceKind::QuotedName: {
                const std::string_view content = PieceContent(script_, piece);
                const size_t begin = piece.Begin + 1;
                quotedNameKeys_ = nullptr;
                VisitWords(begin, begin + content.size(), TPlace::QuotedName);
                if (!content.empty())
                    VisitName(begin, content.size(), quotedNameKeys_);
                break;
            }
            case TSqlPieceKind::String:
                VisitWords(piece.Begin, piece.End, TPlace::String);
                break;
            case TSqlPieceKind::LineComment:
            case TSqlPieceKind::BlockComment:
                if (conversionComment)
                    result_.ConversionComments.Add(piece.Begin);
                else
                    VisitWords(piece.Begin, piece.End, TPlace::Comment);
                break;
            }
        }
        return std::move(result_);
    }

private:
    void FindKeysInsideKeys() {
        for (size_t later = 0; later < table_.Size(); ++later) {
            if (!table_.Effective(later))
                continue;
            for (const TKeyAt& inside : table_.KeysInside(table_.UpperKey(later)).Keys) {
                const size_t earlier = inside.Entry;
                const auto pair = std::make_pair(earlier, later);
                if (earlier < later && table_.Effective(earlier) &&
                    std::find(result_.KeysInsideKeys.begin(), result_.KeysInsideKeys.end(), pair) ==
                        result_.KeysInsideKeys.end())
                    result_.KeysInsideKeys.push_back(pair);
            }
        }
    }

    const TTextKeys& KeysInside(std::string_view text) {
        AssignUpper(upper_, text);
        auto found = textKeys_.find(upper_);
        if (found == textKeys_.end())
            found = textKeys_.emplace(upper_, table_.KeysInside(upper_)).first;
        return found->second;
    }

    // The runs of name bytes in [begin, end): in code each is a name too.
    void VisitWords(size_t begin, size_t end, TPlace place) {
        for (size_t i = begin; i < end;) {
            if (!IsNameByte(script_[i])) {
                ++i;
                continue;
            }
            const size_t start = i;
            while (i < end && IsNameByte(script_[i]))
                ++i;
            const TTextKeys* keys = VisitWord(start, i - start, place);
            const char first = script_[start];
            if (place == TPlace::Code && !(first >= '0' && first <= '9'))
                VisitName(start, i - start, keys);
            else if (place == TPlace::QuotedName && start == begin && i == end)
                quotedNameKeys_ = keys; // the whole quoted name is this one word
        }
    }

    // Records the keys found in the word; returns them, or nullptr when no key that holds only
    // name bytes is short enough to occur in it.
    const TTextKeys* VisitWord(size_t position, size_t length, TPlace place) {
        if (length < table_.ShortestNameKey())
            return nullptr;
        const std::string_view word = script_.substr(position, length);
        const TTextKeys& inside = KeysInside(word);
        for (const TKeyAt& key : inside.Keys) {
            if (!table_.NameOnly(key.Entry))
                continue; // found by the search over the whole text
            const bool whole = key.Offset == 0 && table_.Key(key.Entry).size() == length;
            // The conversion rewrites a word that is a key as a whole: keys inside it are then
            // gone, or they come earlier and are reported as a key inside a key.
            if (inside.IsEffectiveKey && !whole)
                continue;
            Record(key.Entry, position + key.Offset, place, whole, word);
        }
        return &inside;
    }

    void Record(size_t entry, size_t position, TPlace place, bool whole, std::string_view name) {
        TKeyFindings& findings = result_.Keys[entry];
        findings.Uses.Add(position);
        if (!table_.Effective(entry))
            return;
        if (place == TPlace::String)
            findings.InsideString.Add(position);
        else if (!whole && place != TPlace::Comment)
            findings.InsideName.Add(position, name);
    }

    void VisitSpanningKeys(const TSqlPiece& piece, bool conversionComment) {
        for (; nextSpanning_ < spanning_.size() && spanning_[nextSpanning_].Position < piece.End;
             ++nextSpanning_) {
            if (conversionComment)
                continue;
            const auto [position, entry] = spanning_[nextSpanning_];
            const size_t end = position + table_.Key(entry).size();
            const bool before = position > 0 && IsNameByte(script_[position - 1]);
            const bool after = end < script_.size() && IsNameByte(script_[end]);
            TPlace place = TPlace::Code;
            if (piece.Kind == TSqlPieceKind::String)
                place = TPlace::String;
            else if (piece.Kind == TSqlPieceKind::LineComment ||
                     piece.Kind == TSqlPieceKind::BlockComment)
                place = TPlace::Comment;
            Record(entry, position, place, !before && !after, NameAround(position, end));
        }
    }

    std::string_view NameAround(size_t begin, size_t end) const {
        while (begin > 0 && IsNameByte(script_[begin - 1]))
            --begin;
        while (end < script_.size() && IsNameByte(script_[end]))
            ++end;
        return script_.substr(begin, end - begin);
    }

    // keys: what KeysInside gave for the name, or nullptr when it was not asked.
    void VisitName(size_t position, size_t length, const TTextKeys* keys) {
        const std::string_view name = script_.substr(position, length);
        if (length > maxLen_) {
            if (!keys)
                keys = &KeysInside(name);
            if (!Shortened(*keys, position, length)) {
                AssignUpper(upper_, name);
                if (untranslated_.emplace(upper_, result_.Untranslated.size()).second)
                    result_.Untranslated.push_back({std::string(name), position});
            }
            return;
        }
        if (!collectShortNames_ && !table_.MayBeShortName(name))
            return;
        AssignUpper(upper_, name);
        if (collectShortNames_)
            result_.ShortNames.insert(upper_);
        if (const std::vector<size_t>* entries = table_.EntriesShortenedTo(upper_))
            for (size_t entry : *entries)
                if (!IsOwnConversion(position + length, entry))
                    result_.Keys[entry].Clash.Add(position, name);
    }

    // Whether a key occurs in the name (keys: those found inside it), or a key that spans names
    // covers part of it.
    bool Shortened(const TTextKeys& keys, size_t position, size_t length) const {
        if (keys.HoldsEffectiveKey)
            return true;
        const size_t from = position > longestSpanning_ ? position - longestSpanning_ : 0;
        const auto first = std::lower_bound(
            spanning_.begin(), spanning_.end(), from,
            [](const TSpanningOccurrence& o, size_t at) { return o.Position < at; });
        for (auto occurrence = first; occurrence != spanning_.end(); ++occurrence) {
            if (occurrence->Position >= position + length)
                break;
            if (table_.Effective(occurrence->Entry) &&
                occurrence->Position + table_.Key(occurrence->Entry).size() > position)
                return true;
        }
        return false;
    }

    // Whether the short name ending at `end` was written by an earlier run for this entry: its
    // conversion comment follows, right away or after one character, and records the entry's key.
    bool IsOwnConversion(size_t end, size_t entry) const {
        for (size_t at : {end, end + 1}) {
            if (at >= script_.size() || script_[at] != ' ' ||
                !script_.substr(at + 1).starts_with(CommentStart))
                continue;
            const size_t recorded = at + 1 + CommentStart.size();
            const size_t close = script_.find(CommentClose, recorded);
            if (close == std::string_view::npos)
                return false;
            const std::string_view text = script_.substr(recorded, close - recorded);
            return text.size() == table_.UpperKey(entry).size() &&
                   StartsWithIgnoringCase(text, table_.UpperKey(entry));
        }
        return false;
    }

    std::string_view script_;
    TPreparedTable table_;
    size_t maxLen_;
    bool collectShortNames_;
    std::vector<TSpanningOccurrence> spanning_;
    size_t nextSpanning_ = 0;
    size_t longestSpanning_ = 0;
    TUpperMap<TTextKeys> textKeys_;
    TUpperMap<size_t> untranslated_;
    const TTextKeys* quotedNameKeys_ = nullptr;
    std::string upper_;
    TScriptSurvey result_;
};

} // namespace

bool IsEffectiveEntry(const std::pair<std::string, std::string>& entry) {
    const auto& [key, value] = entry;
    return !key.empty() &&
           !(key.size() == value.size() && StartsWithIgnoringCase(value, KeyUpperCase(key)));
}

void TFinding::Add(size_t position, std::string_view example) {
    if (Count++ == 0) {
        Position = position;
        Example = example;
    }
}

TScriptSurvey SurveyScript(std::string_view script, const TTranslateTable& table, size_t maxLen,
                           bool collectShortNames) {
    return TSurveyor(script, table, maxLen, collectShortNames).Run();
}
