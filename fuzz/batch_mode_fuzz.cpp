// Batch mode end to end on a file system in memory: a table and a script as given, with and
// without /strict and an older output. The program ends with a status it documents; on an error
// the older output is untouched and a message says why; on success the output is written and
// the older one kept as the backup; the inputs never change and nothing else is left.
#include <set>
#include <sstream>
#include <string>

#include "FuzzInput.h"
#include "MemoryFileSystem.h"
#include "app/BatchMode.h"
#include "platform/TConsoleDialogs.h"
#include "support/FakeApplication.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input = AsText(data, size);
    const size_t flags = TakeByte(input, 4);
    const bool strict = (flags & 1) != 0, older = (flags & 2) != 0;
    const size_t split = input.find(kRecordSeparator);
    if (split == std::string_view::npos)
        return 0;
    const std::string folder = std::string("/w") + kPathDelimiter;
    const std::string ini = folder + "t.ini", script = folder + "in.sql",
                      output = folder + "out.sql", backup = folder + "out.bak";
    MemoryFileSystem files;
    files.Files[ini] = std::string(input.substr(0, split));
    files.Files[script] = std::string(input.substr(split + 1));
    if (older)
        files.Files[output] = "older";
    const auto before = files.Files;

    std::vector<std::string> arguments = {"/ini", ini, "/i", script, "/o", output, "/q"};
    if (strict)
        arguments.push_back("/strict");
    FakeApplication application(folder + "tersify", arguments);
    std::ostringstream out, err;
    TConsoleDialogs dialogs{out, err};
    TPlatform platform{files, dialogs, application};
    const int status = RunBatch(platform);

    if (status != kBatchWritten && status != kBatchError && status != kBatchCheckErrors)
        FailProperty("exit status " + std::to_string(status));
    if (status == kBatchCheckErrors && !strict)
        FailProperty("check errors stopped a run without /strict");
    if (files.Files[ini] != before.at(ini) || files.Files[script] != before.at(script))
        FailProperty("an input changed");
    for (const auto& [path, content] : files.Files)
        if (path != ini && path != script && path != output && path != backup)
            FailProperty("a file left behind: " + path);
    if (status == kBatchWritten) {
        if (files.Files.count(output) == 0)
            FailProperty("exit 0 without the output");
        if (older && (files.Files.count(backup) == 0 || files.Files[backup] != "older"))
            FailProperty("the older output was not kept as the backup");
    } else {
        if (err.str().empty())
            FailProperty("an error without a message");
        if (older ? files.Files[output] != "older" : files.Files.count(output) != 0)
            FailProperty("an error, yet the output was written");
    }
    return 0;
}
