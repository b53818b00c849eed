// Where the program keeps the user's files. A program that lives in a system folder (under the
// prefix it was built for, /usr, /opt; Program Files on Windows) is installed, whoever runs it,
// root included: it keeps its settings in the user's configuration folder and works in the
// current folder. Anywhere else (a portable copy, the build folder) it keeps them beside itself.
// This is the one place that rule is decided.
#pragma once

#include <string>
#include <vector>

struct TProgramFolders {
    // The default INI file and /ini names without a folder; ends with the path delimiter.
    std::string Settings;
    // /o names without a folder, and the folder the file dialogs start in; ends with the path
    // delimiter.
    std::string Work;
    // The program lives in a system folder, so the two folders above are the user's.
    bool Installed = false;
};

// What the rule looks at.
struct TFolderFacts {
    std::string ProgramFolder; // ends with the path delimiter
    // Folders whose programs are installed ones, each ending with the path delimiter.
    std::vector<std::string> SystemFolders;
    // $XDG_CONFIG_HOME on POSIX (empty when unset); the roaming application data folder on
    // Windows.
    std::string ConfigHome;
    std::string Home;
    std::string CurrentFolder;
};

// True when `folder` is one of `systemFolders` or lies inside one; on Windows without regard to
// case and with either delimiter.
bool IsInSystemFolder(const std::string& folder, const std::vector<std::string>& systemFolders);

// Outside the system folders: both folders are the program's folder. Inside: Settings is
// "$XDG_CONFIG_HOME/tersify/" when that is an absolute path, else "<Home>/.config/tersify/"
// ("<ConfigHome>\tersify\" on Windows), and Work is the current folder.
TProgramFolders ChooseProgramFolders(const TFolderFacts& facts);

// The facts of this process for the program file `exeName`: the system folders with the prefix
// the program was built for, the environment, the home folder ($HOME, else the user database).
TFolderFacts ReadFolderFacts(const std::string& exeName);

// Creates `folder` and any missing parents, readable by the user only; true when it exists
// afterwards.
bool EnsureFolder(const std::string& folder);
