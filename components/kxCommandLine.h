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

// Cuts the arguments after the program's path: an argument opens an option when it starts with
// "/" and holds no other "/" before its first "=" (or its end); the arguments that follow and
// open none join its piece, separated by single spaces.
std::vector<std::string> CutArgumentList(const std::vector<std::string>& arguments);

// The option pieces of the process: its raw command line cut as one string where the system
// hands one over (Windows), else its argument list. On Windows every "/" starts an option, in a
// path too: paths there are typed with backslashes.
std::vector<std::string> CommandLinePieces(const TApplication& application);

// The entry NAME=value for one piece: the name up to the first blank or "=", upper-cased; the
// value after it, one leading "=" dropped, unquoted. An empty piece gives no entry.
std::string CommandLineEntry(std::string_view piece);

// The entries of all pieces, in order.
TStringList CommandLineEntries(const std::vector<std::string>& pieces);
