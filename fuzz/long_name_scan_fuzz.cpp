// Any INI text and script through the scan behind "Parse SQL!" on the INI model: each listed
// line is a token of the script longer than the limit, padded to the width, listed once without
// regard to case and then translated; scanning again lists nothing.
//
// Input: two bytes (limit, width), the INI text, then 0x1E and the script.
#include "app/TableCommands.h"
#include "app/TranslateTable.h"
#include "engine/LongNameScan.h"
#include "fuzz/FuzzInput.h"
#include "platform/AsciiText.h"
#include "platform/TConsoleDialogs.h"
#include "support/FakeApplication.h"

#include <set>
#include <sstream>

namespace {

void CheckLine(const std::string& line, std::string_view script, int limit, int width) {
    const std::string token = line.substr(0, line.find(' '));
    const size_t padding = static_cast<size_t>(std::max<long long>(
        0, static_cast<long long>(width) - static_cast<long long>(token.size())));
    if (line != token + std::string(padding, ' ') + " = " + token)
        FailProperty("a listed line is not TOKEN<padding> = TOKEN: " + line);
    if (token.size() <= static_cast<size_t>(std::max(limit, 0)))
        FailProperty("a listed token is not longer than the limit: " + token);
    if (token.find_first_of(kSqlTokenDelimiters) != std::string::npos ||
        script.find(token) == std::string_view::npos)
        FailProperty("a listed token is not a token of the script: " + token);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input = AsText(data, size);
    const int limit = static_cast<int>(TakeByte(input, 48));
    const int width = static_cast<int>(TakeByte(input, 64)) - 8;
    const size_t split = input.find(kRecordSeparator);
    if (split == std::string_view::npos)
        return 0;
    const std::string_view script = input.substr(split + 1);

    FakeApplication application;
    std::ostringstream console;
    TConsoleDialogs dialogs(console, console);
    TPlatform platform{DiskFileSystem(), dialogs, application};
    TkxINI_File ini(nullptr, platform);
    TStringList iniText;
    iniText.SetText(input.substr(0, split));
    ini.ParseStrings(iniText);
    ini.WriteInteger("General", "Max_Len", limit);
    ini.WriteInteger("General", "spacing", width);

    std::set<std::string> listed;
    for (const std::string& line : ScanLongNames(script, ini)) {
        CheckLine(line, script, limit, width);
        const std::string token = line.substr(0, line.find(' '));
        if (!listed.insert(AsciiUpperCase(token)).second)
            FailProperty("a token is listed twice: " + token);
        if (ini.ReadString("LongStrings", token).empty())
            FailProperty("a listed token is not translated afterwards: " + token);
    }
    if (!ScanLongNames(script, ini).empty())
        FailProperty("a second scan lists names");
    return 0;
}
