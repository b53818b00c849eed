// The window lives in a library of its own, which only a run that opens the window loads: a batch
// run then loads none of the toolkit's libraries, and loading them took longer than converting
// a script of several megabytes.
#pragma once

#include <string>

// The function the window's library exports under kWindowEntry: runs the window with the
// program's arguments and returns the program's exit status.
using TWindowEntry = int (*)(int argc, char** argv);
inline constexpr const char* kWindowEntry = "TersifyRunWindow";

// The window's entry, from its library beside the program `exeName` (the build folder, a portable
// copy) or where the program is installed; nullptr with the reason in `error` when the library
// cannot be loaded.
TWindowEntry LoadWindowEntry(const std::string& exeName, std::string& error);
