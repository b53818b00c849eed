/*
 * Settles which folders the program works with, depending on whether it is installed in a system
 * folder. ReadFolderFacts collects what the system and the environment say; ChooseProgramFolders
 * then decides from those facts alone, without touching disk or environment, so the same facts
 * give the same answer. EnsureFolder stands apart and creates a folder on request.
 */
#include "platform/ProgramFolders.h"

#include <filesystem>
#include <system_error>
#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

#include "platform/AsciiText.h"
#include "platform/PathParts.h"
#include "platform/RunningProcess.h"

namespace {

std::string WithDelimiter(std::string folder) {
    if (folder.empty() || !IsPathDelimiter(folder.back()))
        folder += kPathDelimiter;
    return folder;
}

// Names cross std::filesystem as UTF-8 whatever the system's narrow code page is.
std::filesystem::path PathOf(const std::string& name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string NameOf(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

// The path's text as compared: Windows names ignore case and take either delimiter.
std::string Comparable(std::string path) {
#ifdef _WIN32
    for (char& c : path)
        c = c == '/' ? '\\' : AsciiUpper(c);
#endif
    return path;
}

#ifndef _WIN32
std::string UserDatabaseHome() {
    // The entry lies in storage that the C library owns and reuses, so the folder is copied into
    // the returned string.
    const passwd* entry = getpwuid(geteuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}
#endif

} // namespace

bool IsInSystemFolder(const std::string& folder, const std::vector<std::string>& systemFolders) {
    // The delimiter at both ends makes whole names match: "/usr/bin/" starts with "/usr/", while
    // "/usrlocal/" does not. An empty system folder is skipped because WithDelimiter would turn it
    // into the bare delimiter, which on POSIX begins every absolute path.
    const std::string inside = Comparable(WithDelimiter(folder));
    for (const std::string& system : systemFolders)
        if (!system.empty() && inside.starts_with(Comparable(WithDelimiter(system))))
            return true;
    return false;
}

TProgramFolders ChooseProgramFolders(const TFolderFacts& facts) {
    // Outside the system folders, the program's own folder serves as both.
    if (!IsInSystemFolder(facts.ProgramFolder, facts.SystemFolders))
        return {WithDelimiter(facts.ProgramFolder), WithDelimiter(facts.ProgramFolder), false};
#ifdef _WIN32
    const std::string configHome = WithDelimiter(facts.ConfigHome);
#else
    // A relative $XDG_CONFIG_HOME is invalid by its own rules and must be ignored.
    const bool xdgUsable = !facts.ConfigHome.empty() && facts.ConfigHome.front() == '/';
    // With no usable ConfigHome and "/home/me" as Home this is "/home/me/.config/", and the first
    // folder returned is "/home/me/.config/tersify/".
    const std::string configHome =
        xdgUsable ? WithDelimiter(facts.ConfigHome) : WithDelimiter(facts.Home) + ".config/";
#endif
    return {configHome + "tersify" + kPathDelimiter, WithDelimiter(facts.CurrentFolder), true};
}

TFolderFacts ReadFolderFacts(const std::string& exeName) {
    TFolderFacts facts;
    facts.ProgramFolder = FolderPart(exeName);
    facts.SystemFolders = SystemProgramFolders();
#ifdef _WIN32
    facts.ConfigHome = RoamingAppDataFolder();
    facts.Home = EnvironmentVariable("USERPROFILE");
#else
    // The prefix chosen at build time counts as a system folder too, wherever it lies.
    facts.SystemFolders.push_back(TERSIFY_INSTALL_PREFIX);
    facts.ConfigHome = EnvironmentVariable("XDG_CONFIG_HOME");
    facts.Home = EnvironmentVariable("HOME");
    if (facts.Home.empty())
        facts.Home = UserDatabaseHome();
#endif
    std::error_code error;
    // On failure current_path returns an empty path and sets the error instead of throwing.
    facts.CurrentFolder = NameOf(std::filesystem::current_path(error));
    return facts;
}

bool EnsureFolder(const std::string& folder) {
    std::error_code error;
    const std::filesystem::path path = PathOf(folder);
    // A folder that already exists keeps its permissions; the narrowing below applies to one
    // created here.
    if (std::filesystem::is_directory(path, error))
        return true;
    if (!std::filesystem::create_directories(path, error))
        return false;
    // The user's settings are nobody else's business.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, error);
    return true;
}
