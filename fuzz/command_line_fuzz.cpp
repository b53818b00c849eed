// Any argument list (one argument a line) through both cutters and the program's option table:
// where every "/" opens a non-empty argument, the argument-list cutter gives the raw one's pieces;
// every entry is NAME=value with no lower-case letter in the name; validation accepts exactly the
// table's options; the help is asked for exactly when "?" has a value or validation fails; a
// mapped option's value reaches the model.
#include <sstream>

#include "app/Tersify_texts.h"
#include "components/kxCommandLine.h"
#include "components/kxINI_File.h"
#include "fuzz/FuzzInput.h"
#include "platform/AsciiText.h"
#include "platform/TConsoleDialogs.h"
#include "support/FakeApplication.h"

namespace {

// Where the two cutters are meant to agree: a "/" only ever opens an argument, and never an
// empty piece (the raw cutter takes "/ /q" for the piece "/q", the list cutter skips it).
bool CutTheSameWay(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument.find('/', 1) != std::string::npos)
            return false;
        if (argument.starts_with('/') && Trim(std::string_view(argument).substr(1)).empty())
            return false;
    }
    return true;
}

// The program's option table, "/ini;/i;...", read independently of the code under test.
bool IsAllowed(std::string_view name) {
    for (const std::string& option : Fields(std::string(TersifyTexts::kCmdLineParms), ';'))
        if (AsciiUpperCase(std::string_view(option).substr(1)) == name)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> arguments = Fields(AsText(data, size), '\n');
    std::string raw = "tersify";
    for (const std::string& argument : arguments)
        raw += ' ' + argument;
    if (CutTheSameWay(arguments) && CutRawCommandLine(raw) != CutArgumentList(arguments))
        FailProperty("the argument-list cutter and the raw cutter cut differently");

    FakeApplication application("/opt/tersify/tersify", arguments);
    std::ostringstream console;
    TConsoleDialogs dialogs(console, console);
    TPlatform platform{DiskFileSystem(), dialogs, application};
    TkxINI_File ini(nullptr, platform);
    ini.SetCmdLineParms(std::string(TersifyTexts::kCmdLineParms));
    ini.SetCmdLineMap(TStringList({"i = Files ; Input", "/o=Files;Output"}));
    ini.ParseCommandLine();

    bool allowed = true;
    for (const std::string& entry : ini.CmdLineTable()) {
        const size_t equals = entry.find('=');
        if (equals == std::string::npos)
            FailProperty("an entry without \"=\": " + entry);
        const std::string_view name = std::string_view(entry).substr(0, equals);
        if (name.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string_view::npos)
            FailProperty("a name that is not upper-cased: " + entry);
        allowed = allowed && IsAllowed(name);
    }
    if (ini.ValidateCommandLine() != allowed)
        FailProperty("validation does not follow the option table");
    const bool helpAsked = !ini.CmdLineTable().Values("?").empty() || !allowed;
    if (application.Terminated() != helpAsked)
        FailProperty("the help was shown when it should not be, or not shown when it should");
    if (ini.ReadString("Files", "Input") != ini.GetCmdLineValue("/I") ||
        ini.ReadString("Files", "Output") != ini.GetCmdLineValue("o"))
        FailProperty("a mapped option's value did not reach the model");
    return 0;
}
