#include "platform/ProgramFolders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

#include "platform/PathParts.h"
#include "platform/RunningProcess.h"

namespace {

std::string WithDelimiter(std::string folder) {
    if (folder.empty() || !IsPathDelimiter(folder.back()))
        folder += kPathDelimiter;
    return folder;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

#ifndef _WIN32
std::string UserDatabaseHome() {
    const passwd* entry = getpwuid(geteuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}
#endif

} // namespace

TProgramFolders ChooseProgramFolders(const TFolderFacts& facts) {
    if (facts.ProgramFolderWritable)
        return {WithDelimiter(facts.ProgramFolder), WithDelimiter(facts.ProgramFolder), false};
    // A relative $XDG_CONFIG_HOME is invalid by its own rules and must be ignored.
    const bool xdgUsable = std::filesystem::path(facts.XdgConfigHome).is_absolute();
    const std::string configHome =
        xdgUsable ? WithDelimiter(facts.XdgConfigHome) : WithDelimiter(facts.Home) + ".config/";
    return {configHome + "tersify/", WithDelimiter(facts.CurrentFolder), true};
}

TFolderFacts ReadFolderFacts(const std::string& exeName) {
    TFolderFacts facts;
    facts.ProgramFolder = FolderPart(exeName);
#ifdef _WIN32
    // Windows keeps a user's settings in the roaming application data folder.
    facts.ProgramFolderWritable =
        !facts.ProgramFolder.empty() && FolderTakesNewFiles(facts.ProgramFolder);
    facts.XdgConfigHome = Environment("APPDATA");
    facts.Home = Environment("USERPROFILE");
#else
    // The effective user decides, as it does for the files the program then creates.
    facts.ProgramFolderWritable =
        !facts.ProgramFolder.empty() && eaccess(facts.ProgramFolder.c_str(), W_OK) == 0;
    facts.XdgConfigHome = Environment("XDG_CONFIG_HOME");
    facts.Home = Environment("HOME");
    if (facts.Home.empty())
        facts.Home = UserDatabaseHome();
#endif
    std::error_code error;
    facts.CurrentFolder = std::filesystem::current_path(error).string();
    return facts;
}

bool EnsureFolder(const std::string& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        return true;
    if (!std::filesystem::create_directories(folder, error))
        return false;
    // The user's settings are nobody else's business.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    return true;
}
