// The text passes of the program on one script file, without the form: the conversion (the
// script mapped, ConvertNames with the INI file's table handing its result to the output file in
// blocks), the long-name scan, the table check and the suggestions; and the same reading and
// writing with nothing converted.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "app/TableCommands.h"
#include "app/TranslateTable.h"
#include "components/kxINI_File.h"
#include "engine/NameConversion.h"
#include "engine/Suggest.h"
#include "engine/TableCheck.h"
#include "engine/internal/SpeedTricks.h"
#include "platform/TConsoleApplication.h"
#include "platform/TConsoleDialogs.h"
#include "platform/TFileSystem.h"

namespace {

using TClock = std::chrono::steady_clock;

double Milliseconds(TClock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

std::runtime_error SystemError(const std::string& what, const char* path) {
    return std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

// The script as the page cache holds it: no copy into the process.
class TMappedFile {
public:
    explicit TMappedFile(const char* path) {
        const int file = ::open(path, O_RDONLY | O_CLOEXEC);
        if (file < 0)
            throw SystemError("cannot open", path);
        struct stat st {};
        if (::fstat(file, &st) != 0) {
            const auto error = SystemError("cannot read", path);
            ::close(file);
            throw error;
        }
        Size = static_cast<size_t>(st.st_size);
        if (Size > 0)
            Data = ::mmap(nullptr, Size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file, 0);
        ::close(file);
        if (Data == MAP_FAILED)
            throw SystemError("cannot map", path);
    }
    ~TMappedFile() {
        if (Size > 0)
            ::munmap(Data, Size);
    }
    TMappedFile(const TMappedFile&) = delete;
    TMappedFile& operator=(const TMappedFile&) = delete;
    std::string_view Text() const { return {static_cast<const char*>(Data), Size}; }

private:
    void* Data = nullptr;
    size_t Size = 0;
};

// Writes the converted pieces as they come, the way cp writes: through the page cache, without
// waiting for the disk.
class TFileSink : public TTextSink {
public:
    explicit TFileSink(const char* path) : Path(path) {
        File = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (File < 0)
            throw SystemError("cannot create", path);
    }
    ~TFileSink() override { ::close(File); }
    TFileSink(const TFileSink&) = delete;
    TFileSink& operator=(const TFileSink&) = delete;
    void Write(std::string_view piece) override {
        while (!piece.empty()) {
            const ssize_t put = ::write(File, piece.data(), piece.size());
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                throw SystemError("cannot write", Path);
            piece.remove_prefix(static_cast<size_t>(put));
        }
    }
    void Restart() override {
        if (::ftruncate(File, 0) != 0 || ::lseek(File, 0, SEEK_SET) != 0)
            throw SystemError("cannot rewrite", Path);
    }

private:
    const char* Path;
    int File;
};

// Check!: the report's counts on stderr; exit 0 either way, the row measures the time. The script
// is read by the rules the program reads it by, its dialect detected from its own marks.
int Check(std::string_view script, TkxINI_File& ini, double mapMs) {
    const auto start = TClock::now();
    const TCheckReport report = CheckTable(
        script, TranslateTable(ini), ini.ReadInteger("General", "Max_Len"), ReadRules(ini, script));
    std::fprintf(stderr, "map %.0f ms, check %.0f ms, %zu errors, %zu warnings\n", mapMs,
                 Milliseconds(TClock::now() - start), report.Errors, report.Warnings);
    return 0;
}

// Suggest, timed; with `verify`, then the check of the table extended with the proposals: a
// proposal that is too long, shared or already a name in the script fails the run (exit 3).
int Suggest(std::string_view script, TkxINI_File& ini, double mapMs, bool verify) {
    const int maxLen = ini.ReadInteger("General", "Max_Len");
    auto table = TranslateTable(ini);
    const TReadRules rules = ReadRules(ini, script);
    const auto start = TClock::now();
    const std::vector<TSuggestion> suggestions =
        SuggestShortNames(script, table, maxLen, TAbbreviations(), rules.Dialect);
    const double suggestMs = Milliseconds(TClock::now() - start);
    if (!verify) {
        std::fprintf(stderr, "map %.0f ms, suggest %.0f ms, %zu proposals\n", mapMs, suggestMs,
                     suggestions.size());
        return 0;
    }
    for (const TSuggestion& suggestion : suggestions)
        table.emplace_back(suggestion.Name, suggestion.Proposal);
    size_t bad = 0;
    for (const TTableProblem& problem : CheckTable(script, table, maxLen, rules).Problems)
        if (problem.Kind == "too-long" || problem.Kind == "duplicate-short" ||
            problem.Kind == "clash") {
            if (bad++ < 5)
                std::fprintf(stderr, "%.*s %s\n", static_cast<int>(problem.Kind.size()),
                             problem.Kind.data(), problem.Message.c_str());
        }
    std::fprintf(stderr,
                 "map %.0f ms, suggest %.0f ms, %zu proposals, %zu too-long, "
                 "duplicate-short or clash\n",
                 mapMs, suggestMs, suggestions.size(), bad);
    return bad == 0 ? 0 : 3;
}

// Switches a speed trick off, so that its gain can be measured again; false for no such switch.
bool SwitchOff(const std::string& option) {
    TSpeedTricks& tricks = SpeedTricks();
    if (option == "--no-line-heads")
        tricks.LineHeads = false;
    else if (option == "--heads-always")
        tricks.HeadsPause = false;
    else if (option == "--one-stretch")
        tricks.Stretches = false;
    else if (option == "--no-search-ahead")
        tricks.SearchAhead = false;
    else if (option == "--no-chunks")
        tricks.Chunks = false;
    else if (option == "--no-straight-pieces")
        tricks.StraightPieces = false;
    else
        return false;
    return true;
}

int Usage(const char* program) {
    std::cerr << "usage: " << program << " [tricks off] in.sql table.ini out.sql\n"
              << "       " << program << " --scan in.sql table.ini\n"
              << "       " << program << " --check in.sql table.ini\n"
              << "       " << program << " --suggest in.sql table.ini\n"
              << "       " << program << " --suggest-check in.sql table.ini\n"
              << "       " << program << " --copy in.sql out.sql\n"
              << "tricks off: --no-line-heads --heads-always --one-stretch --no-search-ahead "
                 "--no-chunks --no-straight-pieces\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const char* program = argv[0];
    while (argc > 1 && SwitchOff(argv[1])) {
        ++argv;
        --argc;
    }
    if (argc != 4)
        return Usage(program);
    const std::string mode = argv[1];
    TConsoleDialogs dialogs;
    TConsoleApplication application({});
    TPlatform platform{DiskFileSystem(), dialogs, application};
    try {
        if (mode == "--copy") {
            // The conversion's own reading and writing with nothing converted.
            TMappedFile script(argv[2]);
            TFileSink out(argv[3]);
            for (std::string_view text = script.Text(); !text.empty();) {
                const std::string_view piece = text.substr(0, size_t{1} << 20);
                out.Write(piece);
                text.remove_prefix(piece.size());
            }
            return 0;
        }
        const bool scan = mode == "--scan";
        const bool verify = mode == "--suggest-check";
        const bool reportOnly = scan || verify || mode == "--check" || mode == "--suggest";
        const char* sqlPath = reportOnly ? argv[2] : argv[1];
        TkxINI_File ini(nullptr, platform);
        ini.OpenFile(reportOnly ? argv[3] : argv[2]);

        const auto start = TClock::now();
        TMappedFile script(sqlPath);
        const auto read = TClock::now();
        if (mode == "--check")
            return Check(script.Text(), ini, Milliseconds(read - start));
        if (mode == "--suggest")
            return Suggest(script.Text(), ini, Milliseconds(read - start), false);
        if (verify)
            return Suggest(script.Text(), ini, Milliseconds(read - start), true);
        if (scan) {
            const size_t lines = ScanLongNames(script.Text(), ini).size();
            std::fprintf(stderr, "map %.0f ms, scan %.0f ms, %zu long names\n",
                         Milliseconds(read - start), Milliseconds(TClock::now() - read), lines);
            return 0;
        }
        TFileSink out(argv[3]);
        ConvertNames(script.Text(), TranslateTable(ini), 0, out, ReadRules(ini, script.Text()));
        std::fprintf(stderr, "map %.0f ms, convert and write %.0f ms\n", Milliseconds(read - start),
                     Milliseconds(TClock::now() - read));
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
