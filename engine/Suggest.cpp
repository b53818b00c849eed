#include "engine/Suggest.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "engine/LongNameScan.h"
#include "engine/ReservedWords.h"
#include "engine/internal/KeyCase.h"

namespace {

struct TWord {
    std::string Text;
    bool SeparatedBefore; // the name had "_" (or another separator) before this word
};

enum class TByteClass { Upper, Lower, Digit, Separator };

TByteClass ClassOf(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 'A' && byte <= 'Z')
        return TByteClass::Upper;
    if ((byte >= 'a' && byte <= 'z') || byte >= 0x80)
        return TByteClass::Lower;
    if (byte >= '0' && byte <= '9')
        return TByteClass::Digit;
    return TByteClass::Separator;
}

bool IsLetter(TByteClass c) {
    return c == TByteClass::Upper || c == TByteClass::Lower;
}

// Words start after a separator, at a change between letters and digits, at a capital after a
// small letter, and at the last capital of a run of capitals followed by a small letter
// ("XMLHttp" is "XML" and "Http").
std::vector<TWord> SplitWords(std::string_view name) {
    std::vector<TWord> words;
    bool separated = false;
    for (size_t i = 0; i < name.size(); ++i) {
        const TByteClass current = ClassOf(name[i]);
        if (current == TByteClass::Separator) {
            separated = !words.empty();
            continue;
        }
        bool starts = words.empty() || separated || i == 0;
        if (!starts) {
            const TByteClass previous = ClassOf(name[i - 1]);
            const bool nextIsLower =
                i + 1 < name.size() && ClassOf(name[i + 1]) == TByteClass::Lower;
            starts = IsLetter(previous) != IsLetter(current) ||
                     (previous == TByteClass::Lower && current == TByteClass::Upper) ||
                     (previous == TByteClass::Upper && current == TByteClass::Upper && nextIsLower);
        }
        if (starts)
            words.push_back({"", separated});
        words.back().Text += name[i];
        separated = false;
    }
    return words;
}

bool IsVowel(char c) {
    switch (KeyUpper(c)) {
    case 'A':
    case 'E':
    case 'I':
    case 'O':
    case 'U':
        return true;
    default:
        return false;
    }
}

bool IsDigits(const std::string& word) {
    return ClassOf(word[0]) == TByteClass::Digit;
}

size_t Length(const std::vector<TWord>& words) {
    size_t length = 0;
    for (const TWord& word : words)
        length += word.Text.size() + (word.SeparatedBefore ? 1 : 0);
    return length;
}

// The longest word that `canShorten` accepts, the rightmost of equals, so that the leading words
// (usually what the name is about) stay readable longest; nullptr when none.
TWord* LongestWord(std::vector<TWord>& words, const std::function<bool(const TWord&)>& canShorten) {
    TWord* longest = nullptr;
    for (TWord& word : words)
        if (canShorten(word) && (!longest || word.Text.size() >= longest->Text.size()))
            longest = &word;
    return longest;
}

size_t LastInnerVowel(const std::string& word) {
    for (size_t i = word.size(); i-- > 1;)
        if (IsVowel(word[i]))
            return i;
    return 0;
}

std::string Joined(const std::vector<TWord>& words) {
    std::string joined;
    for (const TWord& word : words)
        joined += (word.SeparatedBefore ? "_" : "") + word.Text;
    return joined;
}

struct TViewHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
using TUpperSet = std::unordered_set<std::string, TViewHash, std::equal_to<>>;

// Hands out proposals, each unique against everything taken so far.
class TProposals {
public:
    TProposals(TUpperSet taken, size_t maxLen) : taken_(std::move(taken)), maxLen_(maxLen) {}

    // The shortened name, or with the first free number when that is taken; empty when not even
    // a numbered name fits the limit.
    std::string Propose(std::string_view name) {
        std::string proposal = ShortenName(name, maxLen_);
        if (Take(proposal))
            return proposal;
        const std::string base = KeyUpperCase(proposal);
        for (size_t& number = nextNumber_.emplace(base, 2).first->second;; ++number) {
            const std::string suffix = "_" + std::to_string(number);
            if (suffix.size() >= maxLen_)
                return {};
            std::string numbered = ShortenName(name, maxLen_ - suffix.size()) + suffix;
            if (Take(numbered))
                return numbered;
        }
    }

private:
    bool Take(const std::string& proposal) {
        return !proposal.empty() && !IsReservedWord(proposal) &&
               taken_.insert(KeyUpperCase(proposal)).second;
    }

    TUpperSet taken_;
    size_t maxLen_;
    std::unordered_map<std::string, size_t> nextNumber_;
};

// The names in an order where none comes before a name it occurs inside: the names inside no
// other keep their order and come first, then the others, longest first.
void PutContainersFirst(std::vector<TLongName>& names, size_t maxLen) {
    std::unordered_map<std::string, size_t, TViewHash, std::equal_to<>> indexes;
    std::vector<size_t> lengths;
    for (size_t i = 0; i < names.size(); ++i) {
        indexes.emplace(KeyUpperCase(names[i].Name), i);
        lengths.push_back(names[i].Name.size());
    }
    std::sort(lengths.begin(), lengths.end());
    lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
    std::vector<bool> inside(names.size(), false);
    for (const auto& [upper, index] : indexes)
        for (size_t length : lengths) {
            if (length >= upper.size())
                break;
            if (length <= maxLen)
                continue;
            for (size_t start = 0; start + length <= upper.size(); ++start) {
                const auto found = indexes.find(std::string_view(upper).substr(start, length));
                if (found != indexes.end())
                    inside[found->second] = true;
            }
        }
    std::vector<size_t> order(names.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (inside[a] != inside[b])
            return !inside[a];
        return inside[a] && names[a].Name.size() > names[b].Name.size();
    });
    std::vector<TLongName> sorted;
    sorted.reserve(names.size());
    for (size_t i : order)
        sorted.push_back(std::move(names[i]));
    names = std::move(sorted);
}

} // namespace

std::string ShortenName(std::string_view name, size_t maxLen) {
    std::vector<TWord> words = SplitWords(name);
    size_t length = Length(words);
    auto hasInnerVowel = [](const TWord& word) { return LastInnerVowel(word.Text) > 0; };
    while (length > maxLen) {
        TWord* word = LongestWord(words, hasInnerVowel);
        if (!word)
            break;
        word->Text.erase(LastInnerVowel(word->Text), 1);
        --length;
    }
    auto canCut = [](const TWord& word) { return word.Text.size() > 1 && !IsDigits(word.Text); };
    while (length > maxLen) {
        TWord* word = LongestWord(words, canCut);
        if (!word)
            break;
        word->Text.pop_back();
        --length;
    }
    for (size_t i = words.size(); length > maxLen && i-- > 0;)
        if (words[i].SeparatedBefore) {
            words[i].SeparatedBefore = false;
            --length;
        }
    std::string shortened = Joined(words);
    if (shortened.size() > maxLen)
        shortened.resize(maxLen);
    return shortened;
}

std::vector<TSuggestion> SuggestShortNames(std::string_view script, const TTranslateTable& table,
                                           int maxLen, TSqlDialect dialect) {
    if (maxLen < 1)
        return {};
    const size_t limit = static_cast<size_t>(maxLen);
    TScriptSurvey survey = SurveyScript(script, table, limit, true, dialect);
    TUpperSet taken(std::make_move_iterator(survey.ShortNames.begin()),
                    std::make_move_iterator(survey.ShortNames.end()));
    for (const auto& [key, value] : table) {
        taken.insert(KeyUpperCase(key));
        taken.insert(KeyUpperCase(value));
    }
    PutContainersFirst(survey.Untranslated, limit);
    TProposals proposals(std::move(taken), limit);
    std::vector<TSuggestion> suggestions;
    suggestions.reserve(survey.Untranslated.size());
    for (TLongName& name : survey.Untranslated) {
        std::string proposal = proposals.Propose(name.Name);
        if (!proposal.empty())
            suggestions.push_back({std::move(name.Name), std::move(proposal)});
    }
    return suggestions;
}

std::vector<std::string> SuggestionLines(const std::vector<TSuggestion>& suggestions, int width) {
    std::vector<std::string> lines;
    lines.reserve(suggestions.size());
    for (const TSuggestion& suggestion : suggestions)
        lines.push_back(LongNamesLine(suggestion.Name, suggestion.Proposal, width));
    return lines;
}
