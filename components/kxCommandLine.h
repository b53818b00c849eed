// Cutting a command line into option entries NAME=value. Two cutters share everything after
// the cut: the raw command line as one string, and the argument list a POSIX shell delivers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/TApplication.h"
#include "platform/TStringList.h"

// The value an option given without one carries.
inline constexpr std::string_view kNullValue = "NullValue_xx";

// Cuts a raw command line (program path first, as one string): every option runs from just
// after its "/" to just before the next "/" or the end; text before the first "/" is ignored.
std::vector<std::string> CutRawCommandLine(std::string_view rawCommandLine);

// The options a command line knows, each written "/" and its name, separated by ";" (as in
// "/ini;/i;/o;/q"): those allowed, and those among them that take a file name.
struct TOptionNames {
    std::string_view Allowed;
    std::string_view TakingFileNames;
};

// True when `items` lists the option `name` ("/" and a name; any letter case).
bool ListsOption(std::string_view items, std::string_view name);

// Cuts the arguments after the program's path: an argument opens an option when it starts with
// "/" and holds no other "/" before its first "=" (or its end); the arguments that follow and
// open none join its piece, separated by single spaces. Right after an option of
// `options.TakingFileNames` given alone, an argument that starts with "/" but names no allowed
// option is that option's value (a file name from the root, as in "/o /out.sql").
std::vector<std::string> CutArgumentList(const std::vector<std::string>& arguments,
                                         const TOptionNames& options = {});

// The option's name of a piece, upper-cased (as CommandLineEntry gives it).
std::string OptionName(std::string_view piece);

// One option as the command line gave it: its piece (what its entry is read from) and the words
// of its value, for an option that takes several values: on an argument list the value within
// the option's own argument and each non-empty argument after it, whole (a path holding blanks
// stays one word); on a raw command line the value cut at blanks, a part in double quotes kept
// whole.
struct TCmdLineOption {
    std::string Piece;
    std::vector<std::string> Words;
};

// The options of the process, cut once: its raw command line cut as one string where the system
// hands one over (Windows), else its argument list cut with `options`. On Windows every "/"
// starts an option, in a path too: paths there are typed with backslashes.
std::vector<TCmdLineOption> CommandLineOptions(const TApplication& application,
                                               const TOptionNames& options = {});
// The pieces of those options.
std::vector<std::string> CommandLinePieces(const std::vector<TCmdLineOption>& options);

// The entry NAME=value for one piece: the name up to the first blank or "=", upper-cased; the
// value after it, one leading "=" dropped, unquoted. An empty piece gives no entry.
std::string CommandLineEntry(std::string_view piece);

// The entries of all pieces, in order.
TStringList CommandLineEntries(const std::vector<std::string>& pieces);
