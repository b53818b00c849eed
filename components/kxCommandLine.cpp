#include "components/kxCommandLine.h"

#include "components/kxCommon.h"
#include "platform/AsciiText.h"

std::vector<std::string> CutRawCommandLine(std::string_view rawCommandLine) {
    std::vector<std::string> pieces;
    std::string rest(rawCommandLine);
    for (;;) {
        rest = Trim(TextAfter(rest, "/", false));
        std::string piece = Trim(TextBefore(rest, "/", false));
        if (piece.empty())
            piece = rest;
        if (piece.empty())
            return pieces;
        pieces.push_back(std::move(piece));
    }
}

namespace {

bool OpensOption(std::string_view argument) {
    if (argument.empty() || argument.front() != '/')
        return false;
    const std::string_view head = argument.substr(1, argument.find('=') - 1);
    return head.find('/') == std::string_view::npos;
}

} // namespace

std::vector<std::string> CutArgumentList(const std::vector<std::string>& arguments) {
    std::vector<std::string> pieces;
    bool inOption = false;
    for (const auto& argument : arguments) {
        if (OpensOption(argument)) {
            pieces.push_back(argument.substr(1));
            inOption = true;
        } else if (inOption) {
            pieces.back() += ' ';
            pieces.back() += argument;
        }
    }
    std::vector<std::string> trimmed;
    for (auto& piece : pieces) {
        std::string t = Trim(piece);
        if (!t.empty())
            trimmed.push_back(std::move(t));
    }
    return trimmed;
}

std::vector<std::string> CommandLinePieces(const TApplication& application) {
    if (const std::string raw = application.RawCommandLine(); !raw.empty())
        return CutRawCommandLine(raw);
    return CutArgumentList(application.Arguments());
}

std::string CommandLineEntry(std::string_view piece) {
    const std::string text = Trim(piece);
    if (text.empty())
        return {};
    const size_t k = text.find_first_of(" =\t");
    if (k == std::string::npos)
        return AsciiUpperCase(text) + "=" + std::string(kNullValue);
    const std::string name = Trim(LeftN(text, static_cast<int>(k)));
    std::string value = name.empty() ? std::string() : Trim(TextAfter(text, name, false));
    if (!value.empty() && value.front() == '=')
        value = Trim(std::string_view(value).substr(1));
    return AsciiUpperCase(name) + "=" + Unquote(value);
}

TStringList CommandLineEntries(const std::vector<std::string>& pieces) {
    TStringList entries;
    for (const auto& piece : pieces) {
        std::string entry = CommandLineEntry(piece);
        if (!entry.empty())
            entries.Add(std::move(entry));
    }
    return entries;
}
