// The batch runs over a set of scripts: several files, folders and patterns after /i, "-" for
// standard input and output, and /restore.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/TTableIniFile.h"
#include "components/kxCommandLine.h"
#include "components/kxFileSave.h"
#include "components/kxFile_IO.h"
#include "components/kxINI_File.h"
#include "engine/NameConversion.h"
#include "platform/TPlatform.h"

// The conversion's pieces into a save; a restart starts the save's content again.
class TSaveSink : public TTextSink {
public:
    explicit TSaveSink(TkxFileSave& save) : save_(save) {}
    void Write(std::string_view piece) override { save_.Write(piece); }
    void Restart() override { save_.Restart(); }

private:
    TkxFileSave& save_;
};

// The /i paths as given: the words of the last /i option's value (see TCmdLineOption).
std::vector<std::string> GivenInputs(const std::vector<TCmdLineOption>& options);

// One script of the set: where it is read, and the name its output takes under an /o folder
// (its file name, or its path under the folder it was found in).
struct TScriptInput {
    std::string Path;
    std::string Relative;
};

// The scripts the given paths name: a file as it is, "-" as standard input, a folder's *.sql
// files (its subfolders' too) sorted by their path under it, a pattern's matches ("*" and "?" in
// its last part) sorted by name. A path that names nothing, and a pattern that matches nothing,
// goes to `missing`.
std::vector<TScriptInput> ExpandInputs(const std::vector<std::string>& given,
                                       std::vector<std::string>& missing);

// True when a batch run is for the runs here rather than the one script the start-up reads: a
// /restore, /i with anything but one file, or /o "-".
bool RunsOverScripts(TkxINI_File& model);

// Runs /check, /suggest, /restore or /q over the set; see RunBatch for the exit statuses.
int RunOverScripts(TPlatform& platform, TTableIniFile& model, TkxCustomFile_IO& saves);
