// The raw command line as Windows hands it to a process (GetCommandLineW), cut into the entries
// of the worked examples: each line is given to a real child process, which prints its entries.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/PathParts.h"
#include "platform/RunningProcess.h"
#include "platform/TFileSystem.h"
#include "platform/WideText.h"
#include "support/TempFolder.h"

namespace {

// The entries the probe beside this test program prints for `arguments` after its path.
std::string EntriesOfChild(const std::string& arguments, const std::string& outputFile) {
    // The probe is looked up beside the running test program, so the current directory plays no
    // part.
    const std::string probe = FolderPart(RunningProgramPath()) + "tersify_command_line_probe.exe";
    // The child can write to the file only if the handle itself is inheritable, set by TRUE here,
    // and CreateProcessW is told to inherit handles, the TRUE among its arguments. Dropping either
    // one leaves the child without its output.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE output = ::CreateFileW(WideFromUtf8(outputFile).c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    if (output == INVALID_HANDLE_VALUE)
        return "cannot create " + outputFile;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it needs a mutable buffer rather than a
    // literal. The quotes keep a probe path with spaces together as the program name, and the
    // arguments follow untouched, so quotes and tabs reach the child as the case spells them.
    std::wstring commandLine = WideFromUtf8("\"" + probe + "\" " + arguments);
    const bool started = ::CreateProcessW(WideFromUtf8(probe).c_str(), commandLine.data(), nullptr,
                                          nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    // The child must have ended before its output is read, and process holds valid handles only
    // after a successful start.
    if (started) {
        ::WaitForSingleObject(process.hProcess, INFINITE);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    ::CloseHandle(output);
    // A failed start comes back as text, which matches no expected entries, so the reason shows up
    // in the failed comparison.
    return started ? DiskFileSystem().ReadAll(outputFile) : "cannot start " + probe;
}

TEST(WindowsCommandLine, TheProcesssOwnLineGivesTheEntriesOfTheWorkedExamples) {
    // The probe prints one entry per line, so a command line without entries expects an empty
    // string. The last case carries UTF-8 bytes beyond ASCII, which pass through the wide command
    // line and must come back as the same bytes.
    struct {
        const char* arguments;
        const char* entries;
    } cases[] = {
        {"/ini my settings.ini /q", "INI=my settings.ini\nQ=NullValue_xx\n"},
        {"/ini=C:\\data\\a.ini", "INI=C:\\data\\a.ini\n"},
        {"/ini = a.ini", "INI=a.ini\n"},
        {"/x a=b", "X=a=b\n"},
        {"/x ==y", "X==y\n"},
        {"/Ini A.ini /INI b.ini", "INI=A.ini\nINI=b.ini\n"},
        {"/o out.sql/q", "O=out.sql\nQ=NullValue_xx\n"},
        {"/i C:/data/in.sql", "I=C:\nDATA=NullValue_xx\nIN.SQL=NullValue_xx\n"},
        {"/ini x.ini extra words", "INI=x.ini extra words\n"},
        {"/i\tin.sql", "I=in.sql\n"},
        {"/q=", "Q=\n"},
        {"//q", "/Q=NullValue_xx\nQ=NullValue_xx\n"},
        {"/=x", "=\n"},
        {"C:\\data\\in.sql", ""},
        {"/ini \"C:\\my files\\a.ini\"", "INI=C:\\my files\\a.ini\n"},
        {"/ini=\" a \"\"b\"\" \"", "INI=a \"b\"\n"},
        {"/i \"Zo\xc3\xab \xe6\x97\xa5\xe6\x9c\xac.sql\"",
         "I=Zo\xc3\xab \xe6\x97\xa5\xe6\x9c\xac.sql\n"},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        // One output file serves all cases, because CREATE_ALWAYS truncates what the previous
        // child wrote.
        EXPECT_EQ(EntriesOfChild(c.arguments, folder.File("entries.txt")), c.entries);
    }
}

} // namespace
