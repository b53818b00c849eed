// Every INI file survives read, save in any layout, and read again: the model read back is the
// model first read. Hand-picked files that once lost data, then seeded generated ones.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/IniRoundTrip.h"
#include "support/TempFolder.h"

using namespace std::string_literals;

namespace {

// The text with every byte outside printable ASCII as \xNN, so that a failing case can be read
// and pasted back into a test.
std::string Escaped(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte < 127 && c != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += digits[byte >> 4];
            out += digits[byte & 15];
        }
    }
    return out;
}

// INI texts with what trips a reader or a writer: headers with blanks, punctuation, indentation
// or no closing bracket, keys before any header and repeated in other case, comments, lines
// without "=", every line end, values up to and past the length the reader keeps, NUL and
// control bytes, a byte-order mark, a Ctrl-Z.
class TIniTextGenerator {
public:
    explicit TIniTextGenerator(uint32_t seed) : random_(seed) {}

    std::string Text() {
        std::string text = Below(8) == 0 ? "\xEF\xBB\xBF" : "";
        const size_t lines = Below(14);
        for (size_t i = 0; i < lines; ++i) {
            text += Line();
            if (i + 1 < lines || Below(3) != 0)
                text += Pick({"\r\n", "\r\n", "\n", "\r"});
        }
        if (!text.empty() && Below(6) == 0)
            text.insert(Below(text.size()), 1, '\x1a');
        return text;
    }

private:
    size_t Below(size_t n) { return random_() % n; }
    std::string Pick(std::initializer_list<std::string> choices) {
        return *(choices.begin() + Below(choices.size()));
    }

    std::string Indent() { return Pick({"", "", "", " ", "\t", "  \x01"}); }
    std::string Blanks() { return Pick({"", "", " ", "  ", "\t"}); }

    std::string Line() {
        switch (Below(9)) {
        case 0:
        case 1:
            return Indent() + "[" + SectionName() + Pick({"]", "]", "]", "", "] ; note"}) +
                   Blanks();
        case 2:
            return Indent() + Pick({";", "/", ":", "'"}) + Pick({"k=v", "[a]", "note"});
        case 3:
            return Pick({"", " ", "no equals here", "#"});
        default:
            return Indent() + Key() + Blanks() + "=" + Blanks() + Value() + Blanks();
        }
    }

    std::string SectionName() {
        return Pick({"a", "A", "b", " a", "a ", "", ".defaults", "_x", "1", "zeta", "__StartOfFile",
                     "long strings", "a]b", "[", "\xc3\xa9t\xc3\xa9", "x\0y"s});
    }

    std::string Key() {
        return Pick({"k", "K", "j", "max_len", "MAX_LEN", "#k", "a b", "", "x\0y"s, "\xc3\xa9",
                     "k[1]", "top", "\xEF\xBB\xBFk"});
    }

    std::string Value() {
        switch (Below(6)) {
        case 0:
            return "";
        case 1: {
            const size_t lengths[] = {498, 499, 500, 501, 600};
            std::string value(lengths[Below(5)], 'v');
            value.back() = 'w';
            return Below(2) == 0 ? value : Blanks() + value;
        }
        default: {
            std::string value;
            for (size_t n = Below(12); n > 0; --n)
                value += "ab =;[]\0\x01\x7f\xff"[Below(12)];
            return value;
        }
        }
    }

    std::mt19937 random_;
};

} // namespace

TEST(IniRoundTrip, FilesThatOnceLostDataReadBackTheSame) {
    const std::string longValue(500, 'v');
    struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"keys before any header, and a section that sorts before them",
         "top=1\r\n[.defaults]\r\nx=2\r\n"},
        {"an indented header after the section saved", "[a]\r\nx=1\r\n  [b]\r\ny=2\r\n"},
        {"a Ctrl-Z hides what follows it", "k=1\x1a\r\nj=2\r\n"},
        {"a Ctrl-Z inside a section that is replaced", "[a]\r\nx=1\x1a\r\n[b]\r\ny=2\r\n"},
        {"a value as long as the reader keeps", "[a]\r\nk=" + longValue + "\r\n"},
        {"NUL bytes", "k=1\r\n\0j=2\r\nx\0=\0y\r\n"s},
        {"a byte-order mark before the first header", "\xEF\xBB\xBF[a]\r\nk=1\r\n"},
        {"a byte-order mark before a key", "\xEF\xBB\xBFk=1\r\n[a]\r\nj=2\r\n"},
        {"a key that starts with a byte-order mark's bytes, written first", "\n\xEF\xBB\xBF="},
        {"headers with punctuation and blanks", "[_x]\r\n[ a ]\r\nk=1\r\n[]\r\nk=2\r\n[a] ;c\r\n"},
    };
    TempFolder folder(TempFolder::Where::Memory);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IniRoundTripFault(folder.Path(), c.text), "");
    }
}

TEST(IniRoundTrip, GeneratedFilesReadBackTheSame) {
    TempFolder folder(TempFolder::Where::Memory);
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        const std::string text = TIniTextGenerator(seed).Text();
        SCOPED_TRACE("seed " + std::to_string(seed) + ": \"" + Escaped(text) + "\"");
        const std::string fault = IniRoundTripFault(folder.Path(), text);
        ASSERT_EQ(fault, "");
    }
}
