/*
 * Turns a command line into options, each a piece of text without its leading slash plus the words
 * of its value, and turns pieces into NAME=value entries. CommandLineOptions cuts the raw line
 * when the application has one and the separate arguments otherwise. CommandLineEntry is the one
 * place that splits name from value; OptionName reads the name back from its result, and the
 * cutting relies on that.
 */
#include "components/kxCommandLine.h"

#include <algorithm>

#include "components/kxCommon.h"
#include "platform/AsciiText.h"

std::vector<std::string> CutRawCommandLine(std::string_view rawCommandLine) {
    std::vector<std::string> pieces;
    std::string rest(rawCommandLine);
    for (;;) {
        rest = Trim(TextAfter(rest, "/", false));
        std::string piece = Trim(TextBefore(rest, "/", false));
        // With nothing before a further slash the whole rest becomes the piece; the loop ends only
        // when the rest is blank.
        if (piece.empty())
            piece = rest;
        if (piece.empty())
            return pieces;
        pieces.push_back(std::move(piece));
    }
}

namespace {

// True for "/i=/home/a.sql", whose head "i" has no slash, and false for the path "/home/a.sql".
// Without "=" the head is all that follows the first slash, as substr cuts the huge count down.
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
    // A name holding the separator would match two items side by side ("i;/o").
    if (name.find(';') != std::string_view::npos)
        return false;
    // Separators around both sides make only whole items match: "i" is found in "/i;/o" as ";/I;"
    // but not in "/ini".
    std::string listed(";");
    listed += AsciiUpperCase(items);
    listed += ';';
    std::string wanted(";/");
    wanted += AsciiUpperCase(name);
    wanted += ';';
    return listed.find(wanted) != std::string::npos;
}

namespace {

// What follows the option's name in a trimmed piece: blanks, then one "=", left out.
std::string_view ValueOf(std::string_view piece) {
    std::string_view value = piece.substr(std::min(piece.size(), OptionName(piece).size()));
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    if (!value.empty() && value.front() == '=')
        value.remove_prefix(1);
    return value;
}

// A value cut at blanks; a part in double quotes is kept whole.
std::vector<std::string> CutAtBlanks(std::string_view value) {
    std::vector<std::string> words;
    std::string word;
    // `open` tells an empty quoted word from no word, so "" in the value still gives one empty
    // word.
    bool quoted = false, open = false;
    for (const char c : value) {
        if (c == '"') {
            quoted = !quoted;
            open = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (open)
                words.push_back(std::move(word));
            word.clear();
            open = false;
        } else {
            word += c;
            open = true;
        }
    }
    if (open)
        words.push_back(std::move(word));
    return words;
}

std::vector<TCmdLineOption> CutArguments(const std::vector<std::string>& arguments,
                                         const TOptionNames& options) {
    std::vector<TCmdLineOption> cut;
    bool inOption = false;
    bool awaitingFileName = false;
    for (const auto& argument : arguments) {
        const std::string named =
            argument.empty() || argument.front() != '/' ? "" : OptionName(argument.substr(1));
        // After an option that takes a file name and has no value yet, an argument with a leading
        // slash counts as that name unless it is "?" or a listed option. With "/i" taking names
        // and "/x.sql" not listed, "/i /x.sql" is one option.
        const bool fileName = awaitingFileName && !argument.empty() && argument.front() == '/' &&
                              named != "?" && !ListsOption(options.Allowed, named);
        // Cleared for each argument, so only the one directly after the option can be taken as its
        // file name.
        awaitingFileName = false;
        if (OpensOption(argument) && !fileName) {
            TCmdLineOption& option = cut.emplace_back();
            option.Piece = argument.substr(1);
            inOption = true;
            const std::string trimmed = Trim(option.Piece);
            const std::string name = OptionName(trimmed);
            if (const std::string_view own = ValueOf(trimmed); !own.empty())
                option.Words.emplace_back(own);
            awaitingFileName =
                trimmed.size() == name.size() && ListsOption(options.TakingFileNames, name);
        } else if (inOption) {
            // Arguments before the first option are dropped. Piece joins the others with blanks,
            // while Words keeps each one whole, blanks included.
            cut.back().Piece += ' ';
            cut.back().Piece += argument;
            if (!argument.empty())
                cut.back().Words.push_back(argument);
        }
    }
    std::vector<TCmdLineOption> trimmed;
    for (auto& option : cut) {
        // Trimmed only now, when the following arguments have been added; a slash with nothing
        // after it leaves no option.
        option.Piece = Trim(option.Piece);
        if (!option.Piece.empty())
            trimmed.push_back(std::move(option));
    }
    return trimmed;
}

} // namespace

std::vector<std::string> CutArgumentList(const std::vector<std::string>& arguments,
                                         const TOptionNames& options) {
    return CommandLinePieces(CutArguments(arguments, options));
}

std::vector<TCmdLineOption> CommandLineOptions(const TApplication& application,
                                               const TOptionNames& options) {
    const std::string raw = application.RawCommandLine();
    // The option lists matter only for separate arguments; a raw line is cut at its slashes
    // without them.
    if (raw.empty())
        return CutArguments(application.Arguments(), options);
    std::vector<TCmdLineOption> cut;
    for (std::string& piece : CutRawCommandLine(raw)) {
        std::vector<std::string> words = CutAtBlanks(ValueOf(piece));
        cut.push_back({std::move(piece), std::move(words)});
    }
    return cut;
}

std::vector<std::string> CommandLinePieces(const std::vector<TCmdLineOption>& options) {
    std::vector<std::string> pieces;
    for (const TCmdLineOption& option : options)
        pieces.push_back(option.Piece);
    return pieces;
}

std::string CommandLineEntry(std::string_view piece) {
    const std::string text = Trim(piece);
    if (text.empty())
        return {};
    const size_t k = text.find_first_of(" =\t");
    // A name alone gets kNullValue, while "i=" goes on to the end and gets an empty value.
    if (k == std::string::npos)
        return AsciiUpperCase(text) + "=" + std::string(kNullValue);
    const std::string name = Trim(LeftN(text, static_cast<int>(k)));
    std::string value = name.empty() ? std::string() : Trim(TextAfter(text, name, false));
    // Blanks around the "=" do not count: "i = a.sql", "i=a.sql" and "i a.sql" all give "I=a.sql".
    // Only the name is put in upper case.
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
