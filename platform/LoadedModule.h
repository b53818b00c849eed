// Parts of the program that only some of its runs need live in shared libraries of their own,
// loaded when a run needs them, so that the other runs do not pay for loading what they pull in.
#pragma once

#include <string>

// The function `entry` that the shared library at `path` exports; the library stays loaded for
// the rest of the process. nullptr when the library cannot be loaded or lacks `entry`, and then
// `error` says why in the system's words.
void* LoadModuleEntry(const std::string& path, const char* entry, std::string& error);
