// What the system tells about the running process.
#pragma once

#include <string>
#include <vector>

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

// Whether the program can open a window: always on Windows; on POSIX when it has an X or Wayland
// display, or a Qt platform was chosen for it (QT_QPA_PLATFORM).
bool CanOpenWindow();

// Started on a console of its own (Windows, from Explorer or a shortcut), the program lets that
// console go when it opens its window, so that no empty console window stays beside it; started
// from a prompt, or on POSIX, nothing changes.
void LeaveOwnConsole();

// Makes standard output and standard error pass bytes as they are: no line-end translation and
// no end of text at Ctrl-Z where the C runtime would do that (Windows). Where one of them is a
// console window (Windows), its text goes there as UTF-16 instead, so every character shows.
void UseBinaryStandardStreams();

// The value of the environment variable `name` as UTF-8 (read as UTF-16 on Windows, so any
// character of it survives); empty when it is unset.
std::string EnvironmentVariable(const char* name);

// The folders whose programs are installed ones, whoever runs them: /usr and /opt on POSIX,
// the Program Files folders on Windows. Each ends with the path delimiter.
std::vector<std::string> SystemProgramFolders();

#ifdef _WIN32
// The user's roaming application data folder: %APPDATA%, else the one the shell knows; empty
// when neither tells.
std::string RoamingAppDataFolder();
#endif
