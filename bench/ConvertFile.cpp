// The two text passes of the program on one script file, the way batch mode runs them but
// without the form: the conversion (read, ConvertNames with the INI file's table, write) and the
// long-name scan; and the floor, a copy through memory.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "app/LongNameScan.h"
#include "app/NameConversion.h"
#include "app/TranslateTable.h"
#include "components/kxINI_File.h"
#include "platform/TConsoleApplication.h"
#include "platform/TConsoleDialogs.h"
#include "platform/TFileSystem.h"

namespace {

using TClock = std::chrono::steady_clock;

double Milliseconds(TClock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

int Usage(const char* program) {
    std::cerr << "usage: " << program << " in.sql table.ini out.sql\n"
              << "       " << program << " --scan in.sql table.ini\n"
              << "       " << program << " --copy in.sql out.sql\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return Usage(argv[0]);
    const std::string mode = argv[1];
    TConsoleDialogs dialogs;
    TConsoleApplication application({});
    TPlatform platform{DiskFileSystem(), dialogs, application};
    try {
        if (mode == "--copy") {
            DiskFileSystem().WriteAll(argv[3], DiskFileSystem().ReadAll(argv[2]));
            return 0;
        }
        const bool scan = mode == "--scan";
        const char* sqlPath = scan ? argv[2] : argv[1];
        TkxINI_File ini(nullptr, platform);
        ini.OpenFile(scan ? argv[3] : argv[2]);

        const auto start = TClock::now();
        std::string text = DiskFileSystem().ReadAll(sqlPath);
        const auto read = TClock::now();
        if (scan) {
            const size_t lines = ScanLongNames(text, ini).size();
            std::fprintf(stderr, "read %.0f ms, scan %.0f ms, %zu long names\n",
                         Milliseconds(read - start), Milliseconds(TClock::now() - read), lines);
            return 0;
        }
        TConversionResult result = ConvertNames(text, TranslateTable(ini), 0);
        const auto converted = TClock::now();
        text = std::string(); // the input is no longer needed while the output is written
        DiskFileSystem().WriteAll(argv[3], result.Text);
        std::fprintf(stderr, "read %.0f ms, convert %.0f ms, write %.0f ms\n",
                     Milliseconds(read - start), Milliseconds(converted - read),
                     Milliseconds(TClock::now() - converted));
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
