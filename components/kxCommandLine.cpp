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

std::string OptionName(std::string_view piece) {
    const std::string entry = CommandLineEntry(piece);
    return entry.substr(0, entry.find('='));
}

bool ListsOption(std::string_view items, std::string_view name) {
    std::string listed(";");
    listed += AsciiUpperCase(items);
    listed += ';';
    std::string wanted(";/");
    wanted += AsciiUpperCase(name);
    wanted += ';';
    return listed.find(wanted) != std::string::npos;
}

std::vector<std::string> CutArgumentList(const std::vector<std::string>& arguments,
                                         const TOptionNames& options) {
    std::vector<std::string> pieces;
    bool inOption = false;
    bool awaitingFileName = false;
    for (const auto& argument : arguments) {
        const std::string named =
            argument.empty() || argument.front() != '/' ? "" : OptionName(argument.substr(1));
        const bool fileName = awaitingFileName && !argument.empty() && argument.front() == '/' &&
                              named != "?" && !ListsOption(options.Allowed, named);
        awaitingFileName = false;
        if (OpensOption(argument) && !fileName) {
            pieces.push_back(argument.substr(1));
            inOption = true;
            const std::string name = OptionName(pieces.back());
            awaitingFileName = Trim(pieces.back()).size() == name.size() &&
                               ListsOption(options.TakingFileNames, name);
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

std::vector<std::string> CommandLinePieces(const TApplication& application,
                                           const TOptionNames& options) {
    if (const std::string raw = application.RawCommandLine(); !raw.empty())
        return CutRawCommandLine(raw);
    return CutArgumentList(application.Arguments(), options);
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
