// What the system tells about the running process.
#pragma once

#include <string>

// The full path of the running program's file; empty when the system does not tell.
std::string RunningProgramPath();

// The process's command line as one string, program path first, where the system hands it over
// so (Windows); empty where it delivers a list of arguments instead (POSIX).
std::string ProcessCommandLine();

// Where the C library can back large allocations with huge pages but is not told to (Linux with
// glibc), starts the program again, once, telling it so; returns when it does not. Editing a large
// script puts several copies of it into fresh memory, and the first touches of small pages are
// most of what such an edit costs. The environment the program then runs with is the one it was
// given.
void RestartWithLargePages(char** argv);

// Makes standard output and standard error pass bytes as they are: no line-end translation and
// no end of text at Ctrl-Z where the C runtime would do that (Windows).
void UseBinaryStandardStreams();

#ifdef _WIN32
// True when the user running the program may create files in `folder`: Windows decides by the
// folder's access list, which only an attempt to create a file tells.
bool FolderTakesNewFiles(const std::string& folder);
#endif
