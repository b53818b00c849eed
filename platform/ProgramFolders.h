// Where the program keeps the user's files. A program whose folder takes new files (a portable
// copy, the build folder) keeps them beside itself; an installed one, whose folder the user
// cannot write, keeps its settings in the user's configuration folder and works in the current
// folder. This is the one place that rule is decided.
#pragma once

#include <string>

struct TProgramFolders {
    // The default INI file and /ini names without a folder; ends with "/".
    std::string Settings;
    // /o names without a folder, and the folder the file dialogs start in; ends with "/".
    std::string Work;
    // The program's folder is not writable, so the two folders above are the user's.
    bool Installed = false;
};

// What the rule looks at.
struct TFolderFacts {
    std::string ProgramFolder; // ends with "/"
    bool ProgramFolderWritable = true;
    std::string XdgConfigHome; // empty when unset
    std::string Home;
    std::string CurrentFolder;
};

// Writable program folder: both folders are the program's folder. Otherwise Settings is
// "$XDG_CONFIG_HOME/tersify/" when that is an absolute path, else "<Home>/.config/tersify/",
// and Work is the current folder.
TProgramFolders ChooseProgramFolders(const TFolderFacts& facts);

// The facts of this process for the program file `exeName`: the folder's writability for the
// user running it, the environment, the home folder ($HOME, else the user database).
TFolderFacts ReadFolderFacts(const std::string& exeName);

// Creates `folder` and any missing parents, readable by the user only; true when it exists
// afterwards.
bool EnsureFolder(const std::string& folder);
