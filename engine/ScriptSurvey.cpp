#include "engine/ScriptSurvey.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <thread>

#include "engine/LongNameScan.h"
#include "engine/internal/ConversionComments.h"
#include "engine/internal/KeyCase.h"
#include "engine/internal/SpanningKeys.h"
#include "engine/internal/SpeedTricks.h"
#include "engine/internal/SurveyStretches.h"
#include "engine/internal/TLineHeads.h"
#include "engine/internal/TPreparedTable.h"
#include "engine/internal/TScriptReader.h"
#include "engine/internal/TWordCache.h"

namespace {

constexpr size_t kReadBlockSize = size_t{1} << 20;
// A longer word is read in pieces of this size, its keys recorded as they are found, and kept (as
// an example or an untranslated name) only this far: no table holds such a key, and whole copies
// of a word of hundreds of megabytes would cost more memory than the script.
constexpr size_t kWholeWord = kLongestName;
// What the cache of the keys inside the names met so far may hold, about.
constexpr size_t kCacheBytes = size_t{32} << 20;
// The slots of the cache of words as written (40 bytes each), beside the budget above.
constexpr size_t kMostCachedWords = size_t{1} << 18;
// A shorter text is surveyed on the caller's thread alone: a thread would cost more than it saves.
constexpr size_t kStretchSize = size_t{8} << 20;

// What the surveyors of all stretches share and only read.
struct TSurveyShared {
    std::string_view Script;
    const TPreparedTable& Table;
    TReadSettings Settings;
    const std::vector<TSpanningOccurrence>& Spanning;
    size_t LongestSpanning;
    bool ReuseLineHeads;
    size_t HeadsRound;
};

// Surveys one stretch of the script: reads it a block at a time and looks up what the reader kept.
class TStretchSurveyor {
public:
    TStretchSurveyor(const TSurveyShared& shared, size_t begin, size_t end)
        : shared_(&shared), begin_(begin), end_(end), reached_(begin) {
        result_.Keys.resize(shared.Table.Size());
    }

    void Run() {
        TLineHeads heads(SpeedTricks().HeadsPause, shared_->HeadsRound);
        TScriptReader reader(shared_->Script, begin_, end_, shared_->Table, shared_->Settings,
                             shared_->Spanning, shared_->ReuseLineHeads ? &heads : nullptr);
        TReadBlock block;
        while (reader.Reached() < end_) {
            block.clear();
            reader.Read(reader.Reached() + kReadBlockSize, block);
            Survey(block, heads);
        }
        reached_ = reader.Reached();
    }

    size_t Begin() const { return begin_; }
    size_t End() const { return end_; }
    // Where the stretch's last piece ended: its end, or past it.
    size_t Reached() const { return reached_; }
    TScriptSurvey& Result() { return result_; }

private:
    void Survey(const TReadBlock& block, TLineHeads& heads) {
        for (const TSpanningAt& at : block.Spanning)
            Record(at.Occurrence.Entry, at.Occurrence.Position, at.Place, at.Whole,
                   shared_->Script.substr(at.NameBegin, at.NameEnd - at.NameBegin));
        auto recorded = block.Recorded.begin();
        for (size_t w = 0; w < block.Words.size(); ++w) {
            while (recorded != block.Recorded.end() && recorded->End <= w)
                ++recorded;
            head_ = recorded != block.Recorded.end() && recorded->Begin <= w
                        ? &heads.Head(recorded->Head)
                        : nullptr;
            const TWordAt& word = block.Words[w];
            if (word.Length > kWholeWord) {
                VisitLongWord(word);
            } else {
                TWordFacts* facts =
                    word.AsWord ? VisitWord(word.Position, word.Length, word.Place, word.AsName)
                                : nullptr;
                if (word.AsName)
                    VisitName(word.Position, word.Length, word.Place, facts);
            }
            if (head_)
                head_->FindingsAfterWord.push_back(head_->Findings.size());
        }
        head_ = nullptr;
        // The repeated heads were recorded in this block or an earlier one: their findings are in.
        for (const TRepeatedHead& repeated : block.Replayed)
            heads.CountAgain(repeated.Head, repeated.Words);
        for (size_t position : block.ConversionComments)
            result_.ConversionComments.Add(position);
    }

    // What is known of a word as written: the keys inside it, and for a long name no key shortens,
    // where it stands among the untranslated names.
    struct TWordFacts {
        const TTextKeys* Keys = nullptr;
        size_t Untranslated = kNotKnown;
    };
    static constexpr size_t kNotKnown = SIZE_MAX;

    // Most names stand in a script always written the same way: they are found as written
    // before they are upper-cased. A word met in another case is looked into again: a map of the
    // upper-case words beside the cache cost more than that, in memory (20 of the 61 MB the check
    // of the 1 GB varied script held beside the script) and in time (its nodes and their names
    // allocated one by one).
    TWordFacts& FactsOf(std::string_view text) {
        const uint64_t hash = TWordCache<TWordFacts>::Hash(text);
        if (TWordFacts* facts = words_.Find(text, hash))
            return *facts;
        // A script of ever new names would grow the cache with the script: it starts over.
        if (words_.StartsOverOnAdd() || cachedBytes_ > kCacheBytes) {
            words_.Clear();
            keysOfWords_.clear();
            cachedBytes_ = 0;
        }
        AssignUpper(upper_, text);
        const TTextKeys& keys = keysOfWords_.emplace_back(shared_->Table.KeysInside(upper_));
        cachedBytes_ += sizeof(TTextKeys) + keys.Keys.capacity() * sizeof(TKeyAt);
        return words_.Add(text, hash, {&keys});
    }

    // Records the keys found in the word (which is at least as long as the shortest key that
    // holds only name bytes); returns them. asName: in a quoted name, the word is all of it.
    TWordFacts* VisitWord(size_t position, size_t length, TPlace place, bool asName) {
        const std::string_view word = shared_->Script.substr(position, length);
        TWordFacts& facts = FactsOf(word);
        const TTextKeys& inside = *facts.Keys;
        for (const TKeyAt& key : inside.Keys) {
            if (!shared_->Table.NameOnly(key.Entry))
                continue; // found by the search over the whole text
            const bool whole = key.Offset == 0 && shared_->Table.Key(key.Entry).size() == length;
            // The conversion rewrites a word that is a key as a whole: keys inside it are then
            // gone, or they come earlier and are reported as a key inside a key.
            if (inside.IsEffectiveKey && !whole)
                continue;
            Record(key.Entry, position + key.Offset, place, whole, word);
            if (whole && shared_->Table.Effective(key.Entry)) {
                TKeyFindings& findings = result_.Keys[key.Entry];
                if (place == TPlace::Code)
                    Count(findings.Bare, position);
                else if (place == TPlace::QuotedName && asName)
                    Count(findings.Quoted, position, word);
            }
        }
        return &facts;
    }

    // VisitWord and VisitName for a word longer than kWholeWord, which is upper-cased a piece at
    // a time and neither cached nor copied whole.
    void VisitLongWord(const TWordAt& word) {
        const TPreparedTable& table = shared_->Table;
        const std::string_view text = shared_->Script.substr(word.Position, word.Length);
        bool isEffectiveKey = false;
        if (text.size() <= table.LongestKey()) {
            AssignUpper(upper_, text);
            const size_t entry = table.EntryOf(upper_);
            isEffectiveKey = entry < table.Size() && table.Effective(entry);
        }
        bool holdsEffectiveKey = false;
        const std::string_view example = text.substr(0, kWholeWord);
        // Pieces overlap by a key's length less one, and a key is taken in the piece it starts in.
        const size_t overlap = std::max<size_t>(table.LongestKey(), 1) - 1;
        for (size_t start = 0; start < text.size(); start += kWholeWord) {
            AssignUpper(upper_, text.substr(start, kWholeWord + overlap));
            table.ForEachKeyInside(upper_, [&](size_t entry, size_t offset, size_t length) {
                if (offset >= kWholeWord)
                    return;
                holdsEffectiveKey |= table.Effective(entry);
                const bool whole = start + offset == 0 && length == text.size();
                if (word.AsWord && table.NameOnly(entry) && (whole || !isEffectiveKey))
                    Record(entry, word.Position + start + offset, word.Place, whole, example);
            });
        }
        if (!word.AsName || word.Length <= shared_->Settings.MaxLen)
            return;
        TTextKeys keys;
        keys.HoldsEffectiveKey = holdsEffectiveKey;
        if (Shortened(keys, word.Position, word.Length))
            return;
        AssignUpper(upper_, example);
        if (untranslated_.emplace(upper_, result_.Untranslated.size()).second)
            result_.Untranslated.push_back({std::string(example), word.Position});
    }

    void Record(size_t entry, size_t position, TPlace place, bool whole, std::string_view name) {
        TKeyFindings& findings = result_.Keys[entry];
        Count(findings.Uses, position);
        if (!shared_->Table.Effective(entry))
            return;
        if (place == TPlace::String)
            Count(findings.InsideString, position);
        else if (place == TPlace::BlockComment)
            Count(findings.InsideComment, position);
        else if (!whole && place != TPlace::Comment)
            Count(findings.InsideName, position, name);
    }

    // Adds to the finding, and to the head being recorded.
    void Count(TFinding& finding, size_t position, std::string_view example = {}) {
        finding.Add(position, example);
        if (head_)
            head_->Findings.push_back(&finding);
    }

    // facts: what VisitWord gave for the name, or nullptr when it was not asked.
    void VisitName(size_t position, size_t length, TPlace place, TWordFacts* facts) {
        const std::string_view name = shared_->Script.substr(position, length);
        if (length > shared_->Settings.MaxLen) {
            if (!facts)
                facts = &FactsOf(name);
            size_t index = facts->Untranslated;
            if (index == kNotKnown) {
                if (Shortened(*facts->Keys, position, length))
                    return;
                AssignUpper(upper_, name);
                const auto [at, first] = untranslated_.emplace(upper_, result_.Untranslated.size());
                if (first)
                    result_.Untranslated.push_back({std::string(name), position});
                index = at->second;
                // Without keys that span names, whether a key shortens the name hangs on its
                // bytes alone.
                if (shared_->Spanning.empty())
                    facts->Untranslated = index;
            }
            TLongName& untranslated = result_.Untranslated[index];
            if (place == TPlace::QuotedName && untranslated.Quoted.empty())
                untranslated.Quoted = name;
            untranslated.Bare = untranslated.Bare || place == TPlace::Code;
            return;
        }
        if (!shared_->Settings.CollectShortNames && !shared_->Table.MayBeShortName(name))
            return;
        AssignUpper(upper_, name);
        if (shared_->Settings.CollectShortNames)
            result_.ShortNames.insert(upper_);
        if (const std::vector<size_t>* entries = shared_->Table.EntriesShortenedTo(upper_))
            for (size_t entry : *entries)
                if (!IsOwnConversion(position + length, entry))
                    result_.Keys[entry].Clash.Add(position, name);
    }

    // Whether a key occurs in the name (keys: those found inside it), or a key that spans names
    // covers part of it.
    bool Shortened(const TTextKeys& keys, size_t position, size_t length) const {
        if (keys.HoldsEffectiveKey)
            return true;
        const size_t from =
            position > shared_->LongestSpanning ? position - shared_->LongestSpanning : 0;
        const auto first = std::lower_bound(
            shared_->Spanning.begin(), shared_->Spanning.end(), from,
            [](const TSpanningOccurrence& o, size_t at) { return o.Position < at; });
        for (auto occurrence = first; occurrence != shared_->Spanning.end(); ++occurrence) {
            if (occurrence->Position >= position + length)
                break;
            if (shared_->Table.Effective(occurrence->Entry) &&
                occurrence->Position + shared_->Table.Key(occurrence->Entry).size() > position)
                return true;
        }
        return false;
    }

    // Whether the short name ending at `end` was written by an earlier run for this entry: its
    // conversion comment follows, right away or after one character, and records the entry's key.
    bool IsOwnConversion(size_t end, size_t entry) const {
        for (size_t at : {end, end + 1}) {
            if (at >= shared_->Script.size() || shared_->Script[at] != ' ' ||
                !shared_->Script.substr(at + 1).starts_with(kCommentStart))
                continue;
            const size_t recorded = at + 1 + kCommentStart.size();
            const size_t close = shared_->Script.find(kCommentClose, recorded);
            if (close == std::string_view::npos)
                return false;
            const std::string_view text = shared_->Script.substr(recorded, close - recorded);
            return text.size() == shared_->Table.UpperKey(entry).size() &&
                   StartsWithIgnoringCase(text, shared_->Table.UpperKey(entry));
        }
        return false;
    }

    const TSurveyShared* shared_;
    size_t begin_;
    size_t end_;
    size_t reached_;
    std::deque<TTextKeys> keysOfWords_;
    TWordCache<TWordFacts> words_{kMostCachedWords}; // its Keys point into keysOfWords_
    size_t cachedBytes_ = 0;                         // about what keysOfWords_ holds
    TUpperMap<size_t> untranslated_;
    std::string upper_;
    TScriptSurvey result_;
    TLineHeads::THead* head_ = nullptr; // the head whose words are surveyed
};

// Where the stretches start, and the text's end: one stretch for each thread the machine runs at
// once, at line starts, so no name is cut; none shorter than kStretchSize.
std::vector<size_t> StretchCuts(std::string_view script) {
    const size_t threads = std::max(1u, std::thread::hardware_concurrency());
    const size_t count = std::max<size_t>(1, std::min(threads, script.size() / kStretchSize));
    std::vector<size_t> cuts{0};
    for (size_t k = 1; k < count; ++k) {
        const size_t nominal = std::max(cuts.back(), script.size() / count * k);
        const void* lineFeed = std::memchr(script.data() + nominal, '\n', script.size() - nominal);
        if (lineFeed == nullptr)
            break;
        cuts.push_back(static_cast<size_t>(static_cast<const char*>(lineFeed) - script.data()) + 1);
    }
    cuts.push_back(script.size());
    return cuts;
}

std::vector<std::pair<size_t, size_t>> FindKeysInsideKeys(const TPreparedTable& table) {
    std::vector<std::pair<size_t, size_t>> pairs;
    for (size_t later = 0; later < table.Size(); ++later) {
        if (!table.Effective(later))
            continue;
        for (const TKeyAt& inside : table.KeysInside(table.UpperKey(later)).Keys) {
            const auto pair = std::make_pair(inside.Entry, later);
            if (inside.Entry < later && table.Effective(inside.Entry) &&
                std::find(pairs.begin(), pairs.end(), pair) == pairs.end())
                pairs.push_back(pair);
        }
    }
    return pairs;
}

// Adds what a later stretch found; `untranslated` holds the upper case of the names in
// survey.Untranslated, each with its index there.
void MergeInto(TScriptSurvey& survey, TScriptSurvey& later, TUpperMap<size_t>& untranslated) {
    for (size_t entry = 0; entry < survey.Keys.size(); ++entry) {
        TKeyFindings& findings = survey.Keys[entry];
        const TKeyFindings& more = later.Keys[entry];
        findings.Uses.Merge(more.Uses);
        findings.InsideName.Merge(more.InsideName);
        findings.InsideString.Merge(more.InsideString);
        findings.Clash.Merge(more.Clash);
        findings.InsideComment.Merge(more.InsideComment);
        findings.Bare.Merge(more.Bare);
        findings.Quoted.Merge(more.Quoted);
    }
    for (TLongName& name : later.Untranslated) {
        const auto [at, first] =
            untranslated.emplace(KeyUpperCase(name.Name), survey.Untranslated.size());
        if (first) {
            survey.Untranslated.push_back(std::move(name));
            continue;
        }
        TLongName& earlier = survey.Untranslated[at->second];
        if (earlier.Quoted.empty())
            earlier.Quoted = std::move(name.Quoted);
        earlier.Bare = earlier.Bare || name.Bare;
    }
    survey.ConversionComments.Merge(later.ConversionComments);
    survey.ShortNames.merge(later.ShortNames);
}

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

void TFinding::Merge(const TFinding& later) {
    if (later.Count == 0)
        return;
    if (Count == 0) {
        Position = later.Position;
        Example = later.Example;
    }
    Count += later.Count;
}

TScriptSurvey SurveyScript(std::string_view script, const TTranslateTable& table, size_t maxLen,
                           bool collectShortNames, TSqlDialect dialect) {
    const std::vector<size_t> cuts =
        SpeedTricks().Stretches ? StretchCuts(script) : std::vector<size_t>{0, script.size()};
    return SurveyStretches(script, table, maxLen, collectShortNames, cuts, SpeedTricks().LineHeads,
                           dialect);
}

TScriptSurvey SurveyStretches(std::string_view script, const TTranslateTable& table, size_t maxLen,
                              bool collectShortNames, const std::vector<size_t>& cuts,
                              bool reuseLineHeads, TSqlDialect dialect, size_t headsRound) {
    const TPreparedTable prepared(table);
    const std::vector<TSpanningOccurrence> spanning = FindSpanningKeys(script, prepared);
    size_t longestSpanning = 0;
    for (const TSpanningOccurrence& occurrence : spanning)
        longestSpanning = std::max(longestSpanning, prepared.Key(occurrence.Entry).size());
    const TSurveyShared shared{script,    prepared,        {maxLen, collectShortNames, dialect},
                               spanning,  longestSpanning, reuseLineHeads,
                               headsRound};

    std::vector<TStretchSurveyor> stretches;
    stretches.reserve(cuts.size() - 1);
    for (size_t k = 0; k + 1 < cuts.size(); ++k)
        stretches.emplace_back(shared, cuts[k], cuts[k + 1]);
    std::vector<std::exception_ptr> failures(stretches.size());
    {
        std::vector<std::jthread> threads;
        for (size_t k = 1; k < stretches.size(); ++k)
            threads.emplace_back([&stretches, &failures, k] {
                try {
                    stretches[k].Run();
                } catch (...) {
                    failures[k] = std::current_exception();
                }
            });
        stretches.front().Run();
    }
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);

    TScriptSurvey survey = std::move(stretches.front().Result());
    TUpperMap<size_t> untranslated;
    for (size_t i = 0; i < survey.Untranslated.size(); ++i)
        untranslated.emplace(KeyUpperCase(survey.Untranslated[i].Name), i);
    size_t reached = stretches.front().Reached();
    for (size_t k = 1; k < stretches.size(); ++k) {
        TStretchSurveyor& stretch = stretches[k];
        if (reached >= stretch.End())
            continue; // one string literal or comment covers the whole stretch
        if (reached != stretch.Begin()) {
            // A string literal or comment ran into the stretch, which was read from a wrong
            // start: it is read again from where that piece ended.
            stretch = TStretchSurveyor(shared, reached, stretch.End());
            stretch.Run();
        }
        MergeInto(survey, stretch.Result(), untranslated);
        reached = stretch.Reached();
    }
    survey.KeysInsideKeys = FindKeysInsideKeys(prepared);
    return survey;
}
