// Internal to the engine; elsewhere include engine/NameConversion.h or engine/ScriptSurvey.h.
// Letter case as the search for names compares it: a to z are folded to upper case, every other
// byte is left as it is, whatever the locale or the text's encoding.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

inline char KeyUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

inline std::string KeyUpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = KeyUpper(c);
    return upper;
}

// Up to eight bytes as one word, zero-filled. A short tail is put together from two loads that
// may overlap: copied byte by byte into a word, it would be read back before the copy settled,
// which stalls the processor on every name the search looks up.
inline uint64_t Word(const char* bytes, size_t length) {
    static_assert(std::endian::native == std::endian::little);
    if (length >= 8) {
        uint64_t word;
        std::memcpy(&word, bytes, 8);
        return word;
    }
    if (length >= 4) {
        uint32_t low, high;
        std::memcpy(&low, bytes, 4);
        std::memcpy(&high, bytes + length - 4, 4);
        return low | uint64_t{high} << (8 * (length - 4));
    }
    if (length >= 2) {
        uint16_t low, high;
        std::memcpy(&low, bytes, 2);
        std::memcpy(&high, bytes + length - 2, 2);
        return low | uint64_t{high} << (8 * (length - 2));
    }
    return length == 1 ? static_cast<unsigned char>(bytes[0]) : 0;
}

// Each byte a to z of the word made upper-case, eight at a time.
inline uint64_t UpperWord(uint64_t word) {
    constexpr uint64_t ones = 0x0101010101010101ull;
    const uint64_t low = word & (0x7F * ones);
    const uint64_t fromA = low + (0x80 - 'a') * ones;  // bit 7 set where the byte is 'a' or more
    const uint64_t aboveZ = low + (0x7F - 'z') * ones; // bit 7 set where it is above 'z'
    const uint64_t lower = fromA & ~aboveZ & ~word & (0x80 * ones);
    return word - (lower >> 2);
}

inline uint64_t HashIgnoringCase(const char* bytes, size_t length) {
    uint64_t hash = length;
    for (size_t i = 0; i < length; i += 8) {
        hash = (hash ^ UpperWord(Word(bytes + i, length - i))) * 0x9E3779B97F4A7C15ull;
        hash ^= hash >> 29;
    }
    return hash;
}

// Whether the two texts are equal with a to z compared without regard to case.
inline bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i += 8)
        if (UpperWord(Word(a.data() + i, a.size() - i)) !=
            UpperWord(Word(b.data() + i, b.size() - i)))
            return false;
    return true;
}

// The text with the letters a to z in one case: upper when `upper`, else lower.
inline std::string InCase(std::string_view text, bool upper) {
    std::string cased(text);
    for (char& c : cased)
        if (upper ? c >= 'a' && c <= 'z' : c >= 'A' && c <= 'Z')
            c = static_cast<char>(c ^ 0x20);
    return cased;
}
