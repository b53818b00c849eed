#include "engine/internal/SpanningKeys.h"

#include "engine/internal/NameRuns.h"

namespace {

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
    // The offset and length of the first longest run of name bytes.
    static std::pair<size_t, size_t> LongestNameRun(std::string_view text) {
        std::pair<size_t, size_t> longest{0, 0};
        ForEachNameRun(text, 0, text.size(), [&](size_t start, size_t end) {
            if (end - start > longest.second)
                longest = {start, end - start};
        });
        return longest;
    }

    void FindAnchored() {
        const size_t shortest = anchorLengths_.front();
        ForEachNameRun(script_, 0, script_.size(), [&](size_t start, size_t end) {
            if (end - start >= shortest)
                FindInRun(start, end - start);
        });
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

} // namespace

std::vector<TSpanningOccurrence> FindSpanningKeys(std::string_view script,
                                                  const TPreparedTable& table) {
    return TSpanningKeySearch(script, table).Run();
}
