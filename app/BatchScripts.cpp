#include "app/BatchScripts.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "app/BatchMode.h"
#include "app/TStreamSink.h"
#include "app/TableCommands.h"
#include "app/Tersify_texts.h"
#include "app/TextChecks.h"
#include "app/TranslateTable.h"
#include "components/kxCommandLine.h"
#include "components/kxFileSave.h"
#include "engine/NameConversion.h"
#include "engine/NameRestore.h"
#include "platform/Exceptions.h"
#include "platform/PathParts.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kStandardStream = "-";

bool HasWildcard(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

// "*" any run of characters, "?" any one; letters compared as they are.
bool Matches(std::string_view pattern, std::string_view name) {
    if (pattern.empty())
        return name.empty();
    if (pattern.front() == '*')
        return Matches(pattern.substr(1), name) ||
               (!name.empty() && Matches(pattern, name.substr(1)));
    return !name.empty() && (pattern.front() == '?' || pattern.front() == name.front()) &&
           Matches(pattern.substr(1), name.substr(1));
}

bool IsSqlFile(const fs::path& path) {
    std::string extension = Utf8Of(path.extension());
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".sql";
}

bool GivesPathsOfItsOwn(const std::string& path) {
    if (path == kStandardStream)
        return true;
    const fs::path where = PathFromUtf8(path);
    std::error_code error;
    return HasWildcard(Utf8Of(where.filename())) || fs::is_directory(where, error);
}

std::string JoinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

std::string GivenOption(TkxINI_File& model, const std::string& option) {
    return model.GetCmdLineValue(option);
}

bool Given(TkxINI_File& model, const std::string& option) {
    return !model.GetCmdLineValue(option).empty();
}

bool ErrorsGoToTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

// "converted 12/40 files, 310 MB" on standard error, rewritten in place, once a run has taken
// a second; nothing when standard error is not a terminal.
class TProgressLine {
public:
    explicit TProgressLine(std::string_view verb) : verb_(verb), shows_(ErrorsGoToTerminal()) {}
    ~TProgressLine() {
        if (shown_)
            std::fputc('\n', stderr);
    }
    void Done(size_t files, size_t total, size_t bytes) {
        if (!shows_ || std::chrono::steady_clock::now() - start_ < std::chrono::seconds(1))
            return;
        std::fprintf(stderr, "\r%s %zu/%zu files, %zu MB", verb_.c_str(), files, total,
                     bytes >> 20);
        std::fflush(stderr);
        shown_ = true;
    }

private:
    std::string verb_;
    bool shows_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// A closed standard output would hand its number to the next file opened.
bool StandardOutputOpen() {
#ifdef _WIN32
    return _get_osfhandle(_fileno(stdout)) != -1;
#else
    return fcntl(STDOUT_FILENO, F_GETFD) != -1;
#endif
}

std::string ReadStandardInput() {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    std::string text;
    char block[1 << 16];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, stdin)) > 0)
        text.append(block, got);
    if (std::ferror(stdin))
        throw Exception(std::string("cannot read standard input: ") + std::strerror(errno));
    return text;
}

// One script of the set, read: standard input held in a string, a file mapped.
class TScriptText {
public:
    // Standard input can be read only once: a run that reads the scripts twice (the check, then
    // the conversion) takes it from `standardInput` the second time.
    TScriptText(TFileSystem& files, const TScriptInput& input,
                std::shared_ptr<const std::string>& standardInput) {
        if (input.Path == kStandardStream) {
            if (!standardInput)
                standardInput = std::make_shared<const std::string>(ReadStandardInput());
            text_ = standardInput;
        } else {
            mapped_ = files.MapText(input.Path);
        }
    }
    std::string_view Text() const { return mapped_ ? mapped_->Text() : std::string_view(*text_); }
    // Windows replaces no file while a view of it is mapped, and the output may be the input.
    void LetGo() { mapped_.reset(); }

private:
    std::shared_ptr<const std::string> text_;
    std::unique_ptr<TMappedText> mapped_;
};

// Each problem line of a report, after the name of the script it is about: on standard output
// when the report is what the run is for (/check), else on standard error.
void ShowReport(TPlatform& platform, const std::string& path, const std::vector<std::string>& lines,
                size_t withoutLast, bool asked = false) {
    std::vector<std::string> named;
    for (size_t i = 0; i + withoutLast < lines.size(); ++i)
        named.push_back(path + ": " + lines[i]);
    if (named.empty())
        return;
    if (asked)
        platform.Dialogs.ShowMessage(JoinedLines(named));
    else
        platform.Dialogs.ShowError(JoinedLines(named));
}

struct TSetRun {
    TPlatform& Platform;
    TkxINI_File& Model;
    TkxCustomFile_IO& Saves;
    std::vector<TScriptInput> Inputs;
    bool Failed = false;
    std::shared_ptr<const std::string> StandardInput = {};

    // Runs `step` on each script read; a script that cannot be read is named and passed over.
    template <class TStep> void ForEach(std::string_view verb, TStep step) {
        TProgressLine progress(verb);
        size_t bytes = 0, done = 0;
        for (const TScriptInput& input : Inputs) {
            try {
                TScriptText script(Platform.FileSystem, input, StandardInput);
                bytes += script.Text().size();
                step(input, script);
            } catch (const std::exception& error) {
                Platform.Dialogs.ShowError(std::string(error.what()));
                Failed = true;
            }
            progress.Done(++done, Inputs.size(), bytes);
        }
    }

    // Every script read at once, for a step that takes them as one; a script that cannot be read
    // is named and passed over.
    std::vector<std::pair<const TScriptInput*, std::unique_ptr<TScriptText>>> ReadAll() {
        std::vector<std::pair<const TScriptInput*, std::unique_ptr<TScriptText>>> read;
        for (const TScriptInput& input : Inputs) {
            try {
                read.emplace_back(&input, std::make_unique<TScriptText>(Platform.FileSystem, input,
                                                                        StandardInput));
            } catch (const std::exception& error) {
                Platform.Dialogs.ShowError(std::string(error.what()));
                Failed = true;
            }
        }
        return read;
    }
};

// The output of `input`: the /o file, or its name under the /o folder (made when missing).
std::string OutputOf(const TScriptInput& input, const std::string& output, bool toFolder) {
    if (!toFolder || output == kStandardStream)
        return output;
    const fs::path path = PathFromUtf8(output) / PathFromUtf8(input.Relative);
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error)
        throw Exception("cannot make the folder " + Utf8Of(path.parent_path()) + ": " +
                        error.message());
    return Utf8Of(path);
}

// Writes what `streamed` hands its sink for the script to `target`: standard output as it comes,
// a file by the safe save with its backup.
void WriteOutput(TSetRun& run, const std::string& target, TScriptText& script,
                 const std::function<void(std::string_view, TTextSink&)>& streamed) {
    if (target == kStandardStream) {
#ifdef _WIN32
        _setmode(_fileno(stdout), _O_BINARY);
#else
        // A reader that went away must give an error here, not end the program unannounced.
        std::signal(SIGPIPE, SIG_IGN);
#endif
        TStreamSink sink(stdout, "standard output");
        streamed(script.Text(), sink);
        sink.Finish();
        return;
    }
    run.Saves.SaveToFileWith(target, [&](TkxFileSave& save) {
        TSaveSink sink(save);
        streamed(script.Text(), sink);
        script.LetGo();
    });
}

} // namespace

std::vector<std::string> GivenInputs(const std::vector<TCmdLineOption>& options) {
    std::vector<std::string> paths;
    for (const TCmdLineOption& option : options)
        if (OptionName(option.Piece) == "I")
            paths = option.Words;
    return paths;
}

std::vector<TScriptInput> ExpandInputs(const std::vector<std::string>& given,
                                       std::vector<std::string>& missing) {
    std::vector<TScriptInput> inputs;
    for (const std::string& path : given) {
        const fs::path where = PathFromUtf8(path);
        std::error_code error;
        std::vector<TScriptInput> found;
        if (path == kStandardStream) {
            inputs.push_back({path, "-"});
            continue;
        }
        const std::string name = Utf8Of(where.filename());
        if (HasWildcard(name)) {
            const fs::path folder = where.has_parent_path() ? where.parent_path() : fs::path(".");
            for (fs::directory_iterator it(folder, error), end; !error && it != end;
                 it.increment(error))
                if (it->is_regular_file(error) && Matches(name, Utf8Of(it->path().filename())))
                    found.push_back({Utf8Of(where.has_parent_path() ? folder / it->path().filename()
                                                                    : it->path().filename()),
                                     Utf8Of(it->path().filename())});
            if (found.empty())
                missing.push_back("no file matches " + path);
        } else if (fs::is_directory(where, error)) {
            for (fs::recursive_directory_iterator it(where, error), end; !error && it != end;
                 it.increment(error))
                if (it->is_regular_file(error) && IsSqlFile(it->path()))
                    found.push_back(
                        {Utf8Of(it->path()), GenericUtf8Of(it->path().lexically_relative(where))});
            if (found.empty())
                missing.push_back("no *.sql file in the folder " + path);
        } else if (fs::exists(where, error)) {
            inputs.push_back({path, name});
            continue;
        } else {
            missing.push_back("input file not found: " + path);
            continue;
        }
        std::sort(found.begin(), found.end(), [](const TScriptInput& a, const TScriptInput& b) {
            return a.Relative < b.Relative;
        });
        inputs.insert(inputs.end(), found.begin(), found.end());
    }
    return inputs;
}

bool RunsOverScripts(TkxINI_File& model) {
    if (Given(model, "restore") || GivenOption(model, "o") == kStandardStream)
        return true;
    const std::vector<std::string> given = GivenInputs(model.CmdLineOptions());
    return given.size() > 1 || (given.size() == 1 && GivesPathsOfItsOwn(given.front()));
}

int RunOverScripts(TPlatform& platform, TTableIniFile& model, TkxCustomFile_IO& saves) {
    const bool check = Given(model, "check"), suggest = Given(model, "suggest");
    const bool restore = !check && !suggest && Given(model, "restore");
    const std::vector<std::string> given = GivenInputs(model.CmdLineOptions());
    std::vector<std::string> missing;
    TSetRun run{platform, model, saves, ExpandInputs(given, missing)};

    std::vector<std::string> problems;
    if (given.empty())
        problems.push_back("no input file: give /i filename");
    const std::string ini = GivenOption(model, "ini");
    if (ini == kNullValue)
        problems.push_back("no value for /ini: give /ini filename");
    // The restore reads no table unless one is named.
    const bool tableUsed = !restore || !ini.empty();
    if (tableUsed && ini != kNullValue && !platform.FileSystem.FileExists(model.FullPath()))
        problems.push_back("ini file not found: " + model.FullPath());
    const std::string output = GivenOption(model, "o");
    const bool writes = !check && !suggest;
    if (writes && (output.empty() || output == kNullValue))
        problems.push_back("no output file: give /o filename");
    else if (writes && output == kStandardStream && !StandardOutputOpen())
        problems.push_back("cannot write to standard output: it is closed");
    if (!problems.empty())
        throw Exception(JoinedLines(problems));
    for (const std::string& message : missing)
        platform.Dialogs.ShowError(message);
    run.Failed = !missing.empty();

    std::error_code error;
    const bool toFolder = writes && output != kStandardStream &&
                          (given.size() > 1 || run.Inputs.size() > 1 ||
                           fs::is_directory(PathFromUtf8(output), error) ||
                           std::any_of(given.begin(), given.end(), [](const std::string& path) {
                               return path != kStandardStream && GivesPathsOfItsOwn(path);
                           }));
    const TTranslateTable table = tableUsed ? TranslateTable(model) : TTranslateTable{};
    const auto failedOr = [&](int status) { return run.Failed ? kBatchError : status; };

    if (check || (Given(model, "strict") && !restore && !suggest)) {
        // The scripts are checked as one: a short name standing in one of them clashes with the
        // long name another one shortens to it.
        const auto read = run.ReadAll();
        if (read.empty())
            return kBatchError;
        std::vector<std::string_view> texts;
        std::vector<std::string> names;
        for (const auto& [input, script] : read) {
            texts.push_back(script->Text());
            names.push_back(input->Path);
        }
        const TCheckReport report = CheckTable(texts, model, table);
        std::vector<std::string> lines = ReportLines(report, names, model.FullPath());
        const std::string counts = lines.back();
        lines.pop_back();
        if (check) {
            platform.Dialogs.ShowMessage(JoinedLines(lines));
            platform.Dialogs.ShowMessage(counts);
            return failedOr(report.Errors > 0 ? kBatchCheckErrors : 0);
        }
        // As for one script, a clean check says nothing while converting.
        if (!report.Problems.empty())
            platform.Dialogs.ShowError(JoinedLines(lines));
        if (run.Failed)
            return kBatchError;
        if (report.Errors > 0)
            return kBatchCheckErrors;
    }
    if (suggest) {
        // One proposal per long name of the whole set: the scripts read as one, a line apart.
        std::string all;
        run.ForEach("read", [&](const TScriptInput&, TScriptText& script) {
            all.append(script.Text());
            all += '\n';
        });
        const std::vector<std::string> lines = SuggestShortNames(all, model, table);
        if (!lines.empty())
            platform.Dialogs.ShowMessage(LinesText(lines, "\n"));
        return failedOr(0);
    }
    if (restore) {
        run.ForEach("restored", [&](const TScriptInput& input, TScriptText& script) {
            TRestoreResult result =
                RestoreNames(script.Text(), table, ReadRules(model, script.Text()).Dialect);
            const std::vector<std::string> lines = RestoreReportLines(result);
            std::string text = std::move(result.Text);
            const auto streamed = [&](std::string_view, TTextSink& sink) { sink.Write(text); };
            WriteOutput(run, OutputOf(input, output, toFolder), script, streamed);
            ShowReport(platform, input.Path, lines, run.Inputs.size() > 1 ? 1 : 0);
        });
        return failedOr(0);
    }
    const bool strict = Given(model, "strict");
    // /strict refused above through the check's report, which names every error at once.
    if (const std::string problem = MaxLenProblem(model); !problem.empty()) {
        platform.Dialogs.ShowError(problem);
        return kBatchError;
    }
    const auto checkScript = PreparedCheck(model, table);
    run.ForEach("converted", [&](const TScriptInput& input, TScriptText& script) {
        const std::string target = OutputOf(input, output, toFolder);
        // Without /strict the check's problems follow the write, as for one script.
        TCheckReport report;
        if (!strict)
            report = checkScript(script.Text());
        const auto streamed = [&](std::string_view text, TTextSink& sink) {
            ConvertNames(text, table, 0, sink, ReadRules(model, text));
        };
        WriteOutput(run, target, script, streamed);
        if (!strict && !report.Problems.empty())
            ShowReport(platform, input.Path, ReportLines(report), 1);
    });
    if (!HasUsableEntries(table))
        platform.Dialogs.ShowError("warning: the ini file " + model.FullPath() +
                                   " has no usable [LongStrings] entries");
    return failedOr(0);
}
