// The INI component's start-up: the command line (options, help, map into the model), then the
// built-in defaults, then the file.
#include "components/kxINI_File.h"

#include <algorithm>

#include "components/kxCommandLine.h"
#include "components/kxCommon.h"
#include "platform/AsciiText.h"

// Turns the program's arguments into a table of options, then puts mapped option values into the
// INI model before the built-in defaults are parsed and the inherited load runs. The order
// matters: an INI option can replace the file name, so the command line must be read before the
// file's existence is checked. At design time none of this happens, the inherited step included.
void TkxINI_File::Loaded() {
    if (Designing())
        return;
    ParseCommandLine();
    ParseDefaults();
    if (ignoreNotFound_ && !Platform().FileSystem.FileExists(FullPath()))
        SetOpenOnLoad(false);
    TkxCustomFile_IO::Loaded();
}

void TkxINI_File::ParseCommandLine() {
    TApplication& application = Platform().Application;
    cmdLineOptions_ = CommandLineOptions(application, {cmdLineParms_, cmdLineFileParms_});
    const std::vector<std::string> pieces = CommandLinePieces(cmdLineOptions_);
    for (const std::string& entry : CommandLineEntries(pieces))
        cmdLineTable_.Add(entry);

    if (const std::string iniName = cmdLineTable_.Values("INI"); !iniName.empty())
        SetFilename(iniName);

    if (!cmdLineTable_.Values("?").empty() || !ValidateCommandLine()) {
        // Help alone would leave the user guessing which of the options was wrong. The options
        // go with the errors, so that the help a script captures is the help alone.
        std::string refused;
        // The name is cut from the piece itself, so the message shows the option as it was typed.
        for (const std::string& piece : pieces)
            if (const std::string name = OptionName(piece);
                name != "?" && !ListsOption(cmdLineParms_, name))
                refused += "Option /" + piece.substr(0, name.size()) + " is not allowed.\r\n";
        std::string help;
        for (const std::string& line : cmdLineHelp_) {
            help += line;
            help += "\r\n";
        }
        if (OnCmdLnHelp)
            OnCmdLnHelp(this, help);
        // Only a non-empty help text brings up the dialogs and ends the program; with an empty
        // one, start-up goes on.
        if (!help.empty()) {
            if (!refused.empty())
                Platform().Dialogs.ShowError(refused);
            Platform().Dialogs.ShowMessage(help);
            SetOpenOnLoad(false);
            application.Terminate();
        }
    }

    // Mapped values go in before the event, so its handler can read or override them.
    ApplyCmdLineMap();
    if (OnMapCmdLine)
        OnMapCmdLine(this);
}

// An entry without "=" is checked whole, and an empty table passes.
bool TkxINI_File::ValidateCommandLine() {
    return std::all_of(cmdLineTable_.begin(), cmdLineTable_.end(), [&](const std::string& entry) {
        return ListsOption(cmdLineParms_, std::string_view(entry).substr(0, entry.find('=')));
    });
}

// With the line "Port = Net;TcpPort" and the option /Port=8080, key TcpPort of section Net gets
// 8080. Lines without "=" are skipped.
void TkxINI_File::ApplyCmdLineMap() {
    for (const std::string& line : cmdLineMap_) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string option = Trim(std::string_view(line).substr(0, equals));
        const std::string target = Trim(std::string_view(line).substr(equals + 1));
        const std::string section = Trim(TextBefore(target, ";", false));
        const std::string key = Trim(TextAfter(target, ";", false));
        const std::string value = GetCmdLineValue(option);
        // An absent or empty option must not overwrite the key with nothing.
        if (!value.empty())
            SetCmdLineValue(section, key, value);
    }
}

std::string TkxINI_File::GetCmdLineValue(std::string_view name) {
    // One leading slash is dropped, so "/Port" and "Port" find the same entry.
    if (!name.empty() && name.front() == '/')
        name.remove_prefix(1);
    if (name.empty())
        return {};
    return cmdLineTable_.Values(name);
}
