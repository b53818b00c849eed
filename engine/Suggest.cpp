#include "engine/Suggest.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "engine/Abbreviations.h"
#include "engine/LongNameScan.h"
#include "engine/ReservedWords.h"
#include "engine/internal/KeyCase.h"

namespace {

enum class TWordKind { Letters, Digits, Hash };

struct TWord {
    std::string Text;
    bool SeparatedBefore; // the name had "_" (or another separator) before this word
    TWordKind Kind = TWordKind::Letters;
    std::string_view Abbreviation; // of the word as written in the name; empty when none
    bool Abbreviated = false;      // Text is the abbreviation: short as it is, and readable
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

// Six or more hex digits with a digit among them: what frameworks append to the names they
// generate, which a reader of the schema looks for as a whole.
bool IsHexRun(std::string_view part) {
    if (part.size() < 6)
        return false;
    bool digit = false;
    for (char c : part) {
        digit = digit || (c >= '0' && c <= '9');
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return digit;
}

// Words start at a change between letters and digits, at a capital after a small letter, and at
// the last capital of a run of capitals followed by a small letter ("XMLHttp" is "XML" and
// "Http"). `part` holds no separator.
void AppendWordsOf(std::string_view part, bool separated, std::vector<TWord>& words) {
    if (IsHexRun(part)) {
        words.push_back({std::string(part), separated, TWordKind::Hash, {}});
        return;
    }
    for (size_t i = 0; i < part.size(); ++i) {
        const TByteClass current = ClassOf(part[i]);
        bool starts = i == 0;
        if (!starts) {
            const TByteClass previous = ClassOf(part[i - 1]);
            const bool nextIsLower =
                i + 1 < part.size() && ClassOf(part[i + 1]) == TByteClass::Lower;
            starts = IsLetter(previous) != IsLetter(current) ||
                     (previous == TByteClass::Lower && current == TByteClass::Upper) ||
                     (previous == TByteClass::Upper && current == TByteClass::Upper && nextIsLower);
        }
        if (starts)
            words.push_back({"",
                             i == 0 && separated,
                             current == TByteClass::Digit ? TWordKind::Digits : TWordKind::Letters,
                             {}});
        words.back().Text += part[i];
    }
}

// The name's words; the parts between separators are split further where the case or the kind
// of byte changes.
std::vector<TWord> SplitWords(std::string_view name) {
    std::vector<TWord> words;
    size_t i = 0;
    while (i < name.size()) {
        if (ClassOf(name[i]) == TByteClass::Separator) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < name.size() && ClassOf(name[end]) != TByteClass::Separator)
            ++end;
        AppendWordsOf(name.substr(i, end - i), !words.empty(), words);
        i = end;
    }
    return words;
}

size_t Length(const std::vector<TWord>& words) {
    size_t length = 0;
    for (const TWord& word : words)
        length += word.Text.size() + (word.SeparatedBefore ? 1 : 0);
    return length;
}

// A word keeps at least this many of its first letters while another word can give up letters.
constexpr size_t kKeptLetters = 3;

// The length the words would have with every word of letters cut to its kept letters.
size_t FloorLength(const std::vector<TWord>& words) {
    size_t length = 0;
    for (const TWord& word : words)
        length += (word.Kind == TWordKind::Letters && !word.Abbreviated
                       ? std::min(word.Text.size(), kKeptLetters)
                       : word.Text.size()) +
                  (word.SeparatedBefore ? 1 : 0);
    return length;
}

// Removes a word; the separator before it passes to the word after it, so the style stays.
void EraseWord(std::vector<TWord>& words, size_t index) {
    if (index > 0 && index + 1 < words.size() && words[index].SeparatedBefore)
        words[index + 1].SeparatedBefore = true;
    words.erase(words.begin() + static_cast<std::ptrdiff_t>(index));
}

bool IsFiller(const TWord& word) {
    static constexpr std::string_view kFillers[] = {"A",  "AN", "AND", "AT",  "BY",  "FOR", "FROM",
                                                    "IN", "OF", "ON",  "PER", "THE", "TO",  "WITH"};
    if (word.Kind != TWordKind::Letters)
        return false;
    for (std::string_view filler : kFillers)
        if (EqualIgnoringCase(word.Text, filler))
            return true;
    return false;
}

bool RepeatsAnEarlierWord(const std::vector<TWord>& words, size_t index) {
    for (size_t earlier = 0; earlier < index; ++earlier)
        if (EqualIgnoringCase(words[earlier].Text, words[index].Text))
            return true;
    return false;
}

// Drops, from the right, the words `drop` picks; the first word stays, and so does the last
// when `keepLast`.
template <typename TPick>
void DropWords(std::vector<TWord>& words, size_t maxLen, bool keepLast, TPick drop) {
    for (size_t i = words.size() - (keepLast ? 1 : 0); Length(words) > maxLen && i-- > 1;)
        if (words[i].Kind == TWordKind::Letters && drop(i))
            EraseWord(words, i);
}

// The abbreviation written as the word is: in capitals, in small letters, or with a capital
// first.
std::string StyledLike(std::string_view abbreviation, std::string_view word) {
    bool hasLower = false;
    for (char c : word)
        hasLower = hasLower || ClassOf(c) == TByteClass::Lower;
    std::string styled(abbreviation);
    for (size_t i = 0; i < styled.size(); ++i) {
        const bool upper = !hasLower || (i == 0 && ClassOf(word[0]) == TByteClass::Upper);
        const char c = styled[i];
        if (upper)
            styled[i] = KeyUpper(c);
        else if (c >= 'A' && c <= 'Z')
            styled[i] = static_cast<char>(c - 'A' + 'a');
    }
    return styled;
}

// Takes the abbreviations that save the most first, until the name fits; records the words
// abbreviated (upper case) in `abbreviated`.
void Abbreviate(std::vector<TWord>& words, size_t maxLen, const TAbbreviations& abbreviations,
                std::vector<std::string>* abbreviated) {
    std::vector<size_t> order;
    for (size_t i = 0; i < words.size(); ++i)
        if (words[i].Kind == TWordKind::Letters) {
            words[i].Abbreviation = abbreviations.Find(words[i].Text);
            if (!words[i].Abbreviation.empty())
                order.push_back(i);
        }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return words[a].Text.size() - words[a].Abbreviation.size() >
               words[b].Text.size() - words[b].Abbreviation.size();
    });
    for (size_t i : order) {
        if (Length(words) <= maxLen)
            return;
        if (abbreviated)
            abbreviated->push_back(KeyUpperCase(words[i].Text));
        words[i].Text = StyledLike(words[i].Abbreviation, words[i].Text);
        words[i].Abbreviated = true;
    }
}

// Drops words between the first and the last, from the right, until the words cut to their kept
// letters fit: the longer ones first, as the short ones (id, fk, pk) mark what the name is and
// cost little.
void DropMiddleWords(std::vector<TWord>& words, size_t maxLen) {
    for (const size_t shortest : {kKeptLetters, size_t{1}})
        for (size_t i = words.size() - 1; FloorLength(words) > maxLen && i-- > 1;)
            if (words[i].Kind == TWordKind::Letters && words[i].Text.size() >= shortest)
                EraseWord(words, i);
}

// The longest word that `canShorten` accepts, the rightmost of equals, so that the leading words
// (usually what the name is about) stay readable longest; nullptr when none.
template <typename TCanShorten>
TWord* LongestWord(std::vector<TWord>& words, TCanShorten canShorten) {
    TWord* longest = nullptr;
    for (TWord& word : words)
        if (canShorten(word) && (!longest || word.Text.size() >= longest->Text.size()))
            longest = &word;
    return longest;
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

// One letter less: the last vowel after the kept letters, else the last letter.
void DropOneLetter(std::string& word) {
    for (size_t i = word.size(); i-- > kKeptLetters;)
        if (IsVowel(word[i])) {
            word.erase(i, 1);
            return;
        }
    word.pop_back();
}

// Letters are taken from the longest words until the name fits, each keeping `keep` letters;
// abbreviations only when `keep` is below the kept letters; hashes and numbers only at their end
// and only when `hashesToo`.
void ShortenWords(std::vector<TWord>& words, size_t maxLen, size_t keep, bool hashesToo) {
    size_t length = Length(words);
    while (length > maxLen) {
        TWord* word = LongestWord(words, [&](const TWord& w) {
            return w.Text.size() > keep &&
                   (w.Kind == TWordKind::Letters ? !w.Abbreviated || keep < kKeptLetters
                                                 : hashesToo);
        });
        if (!word)
            return;
        if (word->Kind == TWordKind::Letters)
            DropOneLetter(word->Text);
        else
            word->Text.pop_back();
        --length;
    }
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
    TProposals(TUpperSet taken, size_t maxLen, const TAbbreviations& abbreviations)
        : taken_(std::move(taken)), maxLen_(maxLen), abbreviations_(abbreviations) {}

    // The shortened name, or with the first free number when that is taken; empty when not even
    // a numbered name fits the limit. `abbreviated` gets the words the proposal abbreviated.
    std::string Propose(std::string_view name, std::vector<std::string>& abbreviated) {
        std::string proposal = ShortenName(name, maxLen_, abbreviations_, &abbreviated);
        if (Take(proposal))
            return proposal;
        const std::string base = KeyUpperCase(proposal);
        for (size_t& number = nextNumber_.emplace(base, 2).first->second;; ++number) {
            const std::string suffix = "_" + std::to_string(number);
            if (suffix.size() >= maxLen_)
                return {};
            abbreviated.clear();
            std::string numbered =
                ShortenName(name, maxLen_ - suffix.size(), abbreviations_, &abbreviated) + suffix;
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
    const TAbbreviations& abbreviations_;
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

std::string ShortenName(std::string_view name, size_t maxLen, const TAbbreviations& abbreviations,
                        std::vector<std::string>* abbreviated) {
    std::vector<TWord> words = SplitWords(name);
    DropWords(words, maxLen, false, [&](size_t i) { return RepeatsAnEarlierWord(words, i); });
    DropWords(words, maxLen, true, [&](size_t i) { return IsFiller(words[i]); });
    Abbreviate(words, maxLen, abbreviations, abbreviated);
    if (Length(words) > maxLen)
        DropMiddleWords(words, maxLen);
    ShortenWords(words, maxLen, kKeptLetters, false);
    // No readable name fits: words give up their kept letters, then hashes and numbers their
    // ends, then the separators go.
    ShortenWords(words, maxLen, 1, false);
    ShortenWords(words, maxLen, 1, true);
    size_t length = Length(words);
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
                                           int maxLen, const TAbbreviations& abbreviations,
                                           TSqlDialect dialect) {
    if (maxLen < 1)
        return {};
    const std::optional<bool> folds = FoldsBareNamesToUpper(dialect);
    const size_t limit = static_cast<size_t>(maxLen);
    TScriptSurvey survey = SurveyScript(script, table, limit, true, dialect);
    TUpperSet taken(std::make_move_iterator(survey.ShortNames.begin()),
                    std::make_move_iterator(survey.ShortNames.end()));
    for (const auto& [key, value] : table) {
        taken.insert(KeyUpperCase(key));
        taken.insert(KeyUpperCase(value));
    }
    PutContainersFirst(survey.Untranslated, limit);
    TProposals proposals(std::move(taken), limit, abbreviations);
    std::vector<TSuggestion> suggestions;
    suggestions.reserve(survey.Untranslated.size());
    for (TLongName& name : survey.Untranslated) {
        // The server keeps a quoted name's case: the proposal follows it where there is one.
        std::vector<std::string> abbreviated;
        std::string proposal =
            proposals.Propose(name.Quoted.empty() ? name.Name : name.Quoted, abbreviated);
        // Quoted and bare: where the server folds bare names, only the folded case names one
        // object in both places.
        if (name.Bare && !name.Quoted.empty() && folds)
            proposal = InCase(proposal, *folds);
        if (!proposal.empty())
            suggestions.push_back(
                {std::move(name.Name), std::move(proposal), std::move(abbreviated)});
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

std::string AbbreviationsComment(const std::vector<TSuggestion>& suggestions,
                                 const TAbbreviations& abbreviations) {
    std::set<std::string> words;
    for (const TSuggestion& suggestion : suggestions)
        words.insert(suggestion.Abbreviated.begin(), suggestion.Abbreviated.end());
    if (words.empty())
        return {};
    std::string comment = "; [Abbreviations]";
    const char* separator = " ";
    for (const std::string& word : words) {
        comment += separator + word + " = " + std::string(abbreviations.Find(word));
        separator = ", ";
    }
    return comment;
}
