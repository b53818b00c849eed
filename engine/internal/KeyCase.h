// Letter case as the search for names compares it: a to z are folded to upper case, every other
// byte is left as it is, whatever the locale or the text's encoding.
#pragma once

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
