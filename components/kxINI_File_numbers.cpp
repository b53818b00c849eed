// The INI component's typed reads and writes: whole and floating-point numbers through the
// model's text values, independent of the process locale.
#include "components/kxINI_File.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#ifdef __MINGW32__
#include <iomanip>
#include <locale>
#include <sstream>
#endif

namespace {

// Digits with an optional "." and exponent, checked already, to the nearest long double.
bool ParseUnsignedNumber(std::string_view number, long double& value) {
#ifdef __MINGW32__
    // MinGW's from_chars reads a long double only to double precision (31.9 comes out as the
    // double nearest to it); a stream in the classic locale reads every digit.
    std::istringstream in{std::string(number)};
    in.imbue(std::locale::classic());
    in >> value;
    return !in.fail() && in.peek() == std::char_traits<char>::eof();
#else
    // from_chars takes no "+" and (in the exponent) needs no help; it never consults the locale.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    return error == std::errc() && end == number.data() + number.size();
#endif
}

// The number syntax is checked here rather than left to the converter so that no locale, hex
// form, "inf" or "nan" can slip in: optional blanks, sign, digits with at most one ".", an
// optional exponent, optional blanks.
std::optional<long double> TextToNumber(std::string_view text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    size_t last = text.find_last_not_of(' ') + 1;
    std::string_view number = text.substr(first, last - first);

    bool negative = false;
    if (number.front() == '+' || number.front() == '-') {
        negative = number.front() == '-';
        number.remove_prefix(1);
    }
    size_t i = 0;
    size_t digits = 0;
    bool point = false;
    for (; i < number.size(); ++i) {
        const char c = number[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    if (digits == 0)
        return std::nullopt;
    if (i < number.size()) {
        if (number[i] != 'e' && number[i] != 'E')
            return std::nullopt;
        size_t j = i + 1;
        if (j < number.size() && (number[j] == '+' || number[j] == '-'))
            ++j;
        const size_t exponentDigits = j;
        while (j < number.size() && number[j] >= '0' && number[j] <= '9')
            ++j;
        if (j == exponentDigits || j != number.size())
            return std::nullopt;
    }

    long double value = 0;
    if (!ParseUnsignedNumber(number, value))
        return std::nullopt;
    return negative ? -value : value;
}

int TruncateToInt(long double value) {
    const long double whole = std::trunc(value);
    if (whole >= static_cast<long double>(INT_MAX))
        return INT_MAX;
    if (whole <= static_cast<long double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(whole);
}

// "d.dddddddddddddde+xx", correctly rounded and independent of the locale.
std::string ScientificText(long double value) {
#ifdef __MINGW32__
    // MinGW's to_chars formats a long double with the C runtime's printf, which writes the
    // process locale's decimal separator (1,5); a stream in the classic locale writes ".".
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::scientific << std::setprecision(14) << value;
    return out.str();
#else
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    return std::string(buffer, result.ptr);
#endif
}

std::string IntToText(int value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// 15 significant digits, fixed notation for magnitudes from 0.00001 up to 15 integer digits,
// scientific (1.5E-7, 1E20) otherwise, without trailing zeros.
std::string FloatToText(long double value) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";

    const std::string scientific = ScientificText(value);
    const std::string_view text(scientific);
    const bool negative = text.front() == '-';
    const size_t mantissaStart = negative ? 1 : 0;
    const size_t e = text.find('e');
    std::string digits;
    for (size_t i = mantissaStart; i < e; ++i)
        if (text[i] != '.')
            digits += text[i];
    int exponent = 0;
    std::string_view exponentText = text.substr(e + 1);
    if (exponentText.front() == '+')
        exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent >= -5 && exponent < 15) {
        if (exponent < 0) {
            out += "0.";
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            const size_t integerDigits = static_cast<size_t>(exponent) + 1;
            if (digits.size() <= integerDigits) {
                out += digits;
                out.append(integerDigits - digits.size(), '0');
            } else {
                out += digits.substr(0, integerDigits);
                out += '.';
                out += digits.substr(integerDigits);
            }
        }
    } else {
        out += digits.front();
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'E';
        out += IntToText(exponent);
    }
    return out;
}

} // namespace

int TkxINI_File::ReadInteger(std::string_view section, std::string_view key) {
    return TruncateToInt(TextToNumber(ReadString(section, key)).value_or(0));
}

int TkxINI_File::ReadIntegerDefault(std::string_view section, std::string_view key,
                                    int defaultValue) {
    return TruncateToInt(
        TextToNumber(ReadStringDefault(section, key, IntToText(defaultValue))).value_or(0));
}

void TkxINI_File::WriteInteger(std::string_view section, std::string_view key, int newValue) {
    WriteString(section, key, IntToText(newValue));
}

long double TkxINI_File::ReadFloat(std::string_view section, std::string_view key) {
    return TextToNumber(ReadString(section, key)).value_or(0);
}

long double TkxINI_File::ReadFloatDefault(std::string_view section, std::string_view key,
                                          long double defaultValue) {
    return TextToNumber(ReadStringDefault(section, key, FloatToText(defaultValue))).value_or(0);
}

void TkxINI_File::WriteFloat(std::string_view section, std::string_view key, long double newValue) {
    WriteString(section, key, FloatToText(newValue));
}
