#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/LongNameScan.h"
#include "engine/internal/KeyCase.h"

namespace {

// A translate table in memory: upper-cased names with their short names.
class TMemoryTable : public TLongNameTable {
public:
    explicit TMemoryTable(std::map<std::string, std::string> entries)
        : entries_(std::move(entries)) {}
    bool IsTranslated(std::string_view name) override {
        auto it = entries_.find(KeyUpperCase(name));
        return it != entries_.end() && !it->second.empty();
    }
    void RecordAsItself(std::string_view name) override {
        entries_[KeyUpperCase(name)] = std::string(name);
        recorded_.emplace_back(name);
    }
    const std::vector<std::string>& Recorded() const { return recorded_; }

private:
    std::map<std::string, std::string> entries_;
    std::vector<std::string> recorded_;
};

TEST(ScanLongNames, ListsAndRecordsTheUntranslatedLongTokens) {
    struct {
        const char* name;
        TScanSettings settings;
        std::map<std::string, std::string> table;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a token of the limit is not listed, one longer is",
         {4, 0},
         {},
         "abcd abcde",
         {"abcde = abcde"}},
        {"in text order, each name once",
         {3, 0},
         {},
         "Beta alpha BETA\r\nALPHA gamma",
         {"Beta = Beta", "alpha = alpha", "gamma = gamma"}},
        {"translated names are left out, empty translations are not",
         {3, 0},
         {{"ALPHA", "a"}, {"BETA", ""}},
         "alpha beta",
         {"beta = beta"}},
        {"padded to the width", {3, 7}, {}, "(abcd)", {"abcd    = abcd"}},
        {"every delimiter cuts",
         {0, 0},
         {},
         "a\"b(c)d e\tf\rg\nh",
         {"a = a", "b = b", "c = c", "d = d", "e = e", "f = f", "g = g", "h = h"}},
        {"other bytes belong to the token",
         {3, 0},
         {},
         "[x].y, z;\x01\xe9",
         {"[x].y, = [x].y,", "z;\x01\xe9 = z;\x01\xe9"}},
        {"a negative limit lists every token", {-1, 0}, {}, "a", {"a = a"}},
        {"empty text", {0, 0}, {}, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoryTable table(c.table);
        EXPECT_EQ(ScanLongNames(c.text, c.settings, table), c.lines);
        std::vector<std::string> names;
        for (const std::string& line : c.lines)
            names.push_back(line.substr(0, line.find(' ')));
        EXPECT_EQ(table.Recorded(), names);
    }
}

} // namespace
