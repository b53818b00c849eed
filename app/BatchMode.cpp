#include "app/BatchMode.h"

#include <functional>
#include <future>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/BatchScripts.h"
#include "app/MemoryShortage.h"
#include "app/TMemoryEditorFactory.h"
#include "app/TableCommands.h"
#include "app/Tersify_frm.h"
#include "app/Tersify_texts.h"
#include "app/TextChecks.h"
#include "app/TranslateTable.h"
#include "components/kxCommandLine.h"
#include "components/kxFileSave.h"
#include "engine/NameConversion.h"
#include "platform/Exceptions.h"
#include "platform/PathParts.h"
#include "platform/TConsoleDialogs.h"

namespace {

using TPreparedCheck = std::function<TCheckReport(std::string_view sqlText)>;

// Raises an Exception naming every missing input: the /i file, the INI file and, when `output`
// is set, the /o option.
void RequireBatchInputs(TkxINI_File& model, TFileSystem& files, bool output) {
    // Converting an empty script or an empty table and reporting success would hide the
    // mistake, so every missing input stops the run before anything is written.
    std::vector<std::string> problems;
    const auto valueOf = [&](const std::string& option) {
        const std::string value = model.GetCmdLineValue(option);
        if (value != kNullValue)
            return value;
        problems.push_back("no value for /" + option + ": give /" + option + " filename");
        return std::string(kNullValue);
    };
    // A name the system cannot take is not a file that is missing.
    const auto unusable = [&](const char* what, const std::string& path) {
        if (const std::string problem = NameLengthProblem(path); !problem.empty())
            problems.push_back(std::string(what) + " name too long: " + path + " (" + problem +
                               ")");
        else if (!files.FileExists(path))
            problems.push_back(std::string(what) + " not found: " + path);
    };
    const std::string input = valueOf("i");
    if (input.empty())
        problems.push_back("no input file: give /i filename");
    else if (input != kNullValue)
        unusable("input file", input);
    if (valueOf("ini") != kNullValue)
        unusable("ini file", model.FullPath());
    if (output && valueOf("o").empty())
        problems.push_back("no output file: give /o filename");
    if (!problems.empty()) {
        std::string message;
        for (const std::string& problem : problems)
            message += (message.empty() ? "" : "\n") + problem;
        throw Exception(message);
    }
}

// The check's report of the form's script.
TCheckReport CheckScript(TForm1& form, const TPreparedCheck& check) {
    TCheckReport report;
    NamingMemoryShortage(form.CheckStep(), [&] {
        form.UseScript([&](std::string_view text) { report = check(text); });
    });
    return report;
}

// Converts the script with `table` straight into the save of `output`: the /q run's Run! and
// Save without the script ever held in memory. doneWithScript runs once nothing more reads the
// script, before the new file takes its place; the mapped script is let go right after it.
// A script that changed while it was read is an error, and nothing is written.
void SaveConvertedScript(TForm1& form, const std::string& output, const TTranslateTable& table,
                         const std::function<void()>& doneWithScript) {
    const std::string script = form.ScriptPath();
    TkxINI_File& model = *form.kxINI_File1;
    NamingMemoryShortage("save " + output, [&] {
        form.kxFile_IO_sql->SaveToFileWith(output, [&](TkxFileSave& save) {
            TSaveSink sink(save);
            NamingMemoryShortage("convert " + script + " with " + model.FullPath(), [&] {
                form.UseScript([&](std::string_view text) {
                    ConvertNames(text, table, form.RichEdit_sql_file->CaretPosition(), sink,
                                 ReadRules(model, text));
                });
            });
            doneWithScript();
            // Every read of the script is done: what they read is one file's text only if the
            // file stayed as it was mapped.
            if (form.MappedScript() && form.MappedScript()->Changed())
                throw Exception(FillIn(TersifyTexts::kScriptChanged, "%s", script));
            // Let go before the commit: the output may be the script itself, and Windows
            // replaces no file while a view of it is mapped.
            form.LetGoOfScript();
        });
    });
}

// /q: converts into /o, then puts the check's problems on the error console; with /strict a
// check with errors writes nothing.
int RunBatchSteps(TForm1& form, TPlatform& platform) {
    TTableIniFile& model = *form.kxINI_File1;
    RequireBatchInputs(model, platform.FileSystem, true);
    const bool strict = !model.GetCmdLineValue("strict").empty();
    // /strict refuses through the check's report, which names every error at once.
    if (const std::string problem = MaxLenProblem(model); !strict && !problem.empty())
        throw Exception(problem);
    const TTranslateTable table =
        NamingMemoryShortage("read " + model.FullPath(), [&] { return TranslateTable(model); });
    const TPreparedCheck check =
        NamingMemoryShortage(form.CheckStep(), [&] { return PreparedCheck(model, table); });
    // Without /strict the report waits until the script is written, so the check reads the
    // mapped script while the conversion does; a script the conversion reads on one thread is
    // checked after it, as a thread would cost more than it saves.
    std::future<TCheckReport> checking;
    const TMappedText* script = form.MappedScript();
    if (!strict && script && script->Text().size() > TStreamLimits{}.Block) {
        // `checking` ends (waiting for its thread) before `check` does: no copy of the table.
        try {
            checking = std::async(std::launch::async,
                                  [&check, text = script->Text()] { return check(text); });
        } catch (const std::system_error&) {
            // No thread to be had (short of memory): the check runs before the conversion.
        } catch (const std::bad_alloc&) {
        }
    }
    TCheckReport report = checking.valid() ? TCheckReport{} : CheckScript(form, check);
    if (report.Errors > 0 && strict) {
        platform.Dialogs.ShowError(LinesText(ReportLines(report), "\n"));
        return kBatchCheckErrors;
    }
    SaveConvertedScript(form, model.GetCmdLineValue("o"), table, [&] {
        if (checking.valid())
            report = NamingMemoryShortage(form.CheckStep(), [&] { return checking.get(); });
    });
    const bool problems = !report.Problems.empty();
    if (!HasUsableEntries(table))
        platform.Dialogs.MessageDlg("warning: the ini file " + model.FullPath() +
                                        " has no usable [LongStrings] entries",
                                    TMsgIcon::miWarning, TMsgButtons::mbOK);
    if (problems)
        platform.Dialogs.ShowError(LinesText(ReportLines(report), "\n"));
    return kBatchWritten;
}

// /check: the report of the check on the console (standard output), nothing written.
int RunBatchCheck(TForm1& form, TPlatform& platform) {
    TTableIniFile& model = *form.kxINI_File1;
    RequireBatchInputs(model, platform.FileSystem, false);
    const TTranslateTable table = TranslateTable(model);
    const TCheckReport report = CheckScript(form, PreparedCheck(model, table));
    platform.Dialogs.ShowMessage(LinesText(ReportLines(report), "\n"));
    return report.Errors > 0 ? kBatchCheckErrors : kBatchWritten;
}

// /suggest: the proposed lines on the console.
int RunBatchSuggest(TForm1& form, TPlatform& platform) {
    TkxINI_File& model = *form.kxINI_File1;
    RequireBatchInputs(model, platform.FileSystem, false);
    std::vector<std::string> lines;
    NamingMemoryShortage("suggest names for " + form.ScriptPath(), [&] {
        form.RichEdit_sql_file->UseText([&](std::string_view text) {
            lines = SuggestShortNames(text, model, TranslateTable(model));
        });
    });
    if (!lines.empty())
        platform.Dialogs.ShowMessage(LinesText(lines, "\n"));
    return kBatchWritten;
}

} // namespace

namespace {

// The options that make a run a batch run, whichever of the two cuts is asked.
bool AsksForBatch(const std::function<bool(std::string_view option)>& given) {
    return given("q") || given("check") || given("suggest") || given("restore");
}

} // namespace

TStartRequest ReadStartRequest(const TApplication& application) {
    const TOptionNames options{TersifyTexts::kCmdLineParms, TersifyTexts::kCmdLineFileParms};
    const TStringList entries =
        CommandLineEntries(CommandLinePieces(CommandLineOptions(application, options)));
    const auto given = [&](std::string_view option) { return !entries.Values(option).empty(); };
    return {AsksForBatch(given), given("?")};
}

bool IsBatchRun(TkxINI_File& model) {
    return AsksForBatch(
        [&](std::string_view option) { return !model.GetCmdLineValue(option).empty(); });
}

bool ConvertsInBatch(const TApplication& application, TkxINI_File& model) {
    return !application.Terminated() && !model.GetCmdLineValue("q").empty() &&
           model.GetCmdLineValue("check").empty() && model.GetCmdLineValue("suggest").empty();
}

int RunBatch(TApplication& application) {
    TConsoleDialogs dialogs;
    TPlatform platform{DiskFileSystem(), dialogs, application};
    return RunBatch(platform);
}

int RunBatch(TPlatform& platform) {
    // The window's start-up: the command line cut, the /i file mapped, the INI file read.
    TMemoryEditorFactory editors(platform.FileSystem);
    TForm1 form(platform, editors);
    TTableIniFile& model = *form.kxINI_File1;
    if (platform.Application.Terminated()) {
        // The start-up showed the help and asked to end: for /? that was the request.
        const bool asked = !model.GetCmdLineValue("?").empty();
        return asked ? kBatchWritten : kBatchBadOption;
    }
    if (form.StartupFailed())
        return kBatchError;
    // Each run raises an Exception naming every missing input; the form shows it on the
    // error console.
    int status = kBatchError;
    const bool ran = form.RunCommand([&] {
        // /check and /suggest only read: they win over /q, so that nothing is written.
        if (RunsOverScripts(model))
            status = RunOverScripts(platform, model, *form.kxFile_IO_sql);
        else if (!model.GetCmdLineValue("check").empty())
            status = RunBatchCheck(form, platform);
        else if (!model.GetCmdLineValue("suggest").empty())
            status = RunBatchSuggest(form, platform);
        else if (!model.GetCmdLineValue("q").empty())
            status = RunBatchSteps(form, platform);
    });
    return ran ? status : kBatchError;
}
