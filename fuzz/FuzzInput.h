// What the harnesses share: how a property failure is reported, and how an input is cut into
// fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Reports a broken property and stops: libFuzzer takes the abort for a crash, keeps the input
// and can minimize it.
[[noreturn]] inline void FailProperty(const std::string& what) {
    std::fprintf(stderr, "PROPERTY FAILED: %s\n", what.c_str());
    std::abort();
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The fields of `text` between the separators; n separators give n + 1 fields.
inline std::vector<std::string> Fields(std::string_view text, char separator) {
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        fields.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return fields;
        start = end + 1;
    }
}

// Takes the first byte of `text` (0 when empty) as a number below `limit`.
inline size_t TakeByte(std::string_view& text, size_t limit) {
    if (text.empty())
        return 0;
    const auto byte = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    return byte % limit;
}

// Seed and fuzz inputs that hold a table and a text separate them with this byte (ASCII's
// record separator), and the table's fields with the unit separator.
inline constexpr char kRecordSeparator = '\x1e';
inline constexpr char kUnitSeparator = '\x1f';

// Splits an input of a table and a text at the record separator: the table's fields taken in
// pairs (key, value; an odd last field is dropped) into `table`, the rest into `text`. False when
// the input holds no record separator.
inline bool TakeTableAndText(std::string_view input,
                             std::vector<std::pair<std::string, std::string>>& table,
                             std::string_view& text) {
    const size_t split = input.find(kRecordSeparator);
    if (split == std::string_view::npos)
        return false;
    const std::vector<std::string> fields = Fields(input.substr(0, split), kUnitSeparator);
    for (size_t i = 0; i + 1 < fields.size(); i += 2)
        table.emplace_back(fields[i], fields[i + 1]);
    text = input.substr(split + 1);
    return true;
}
