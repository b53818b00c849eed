// Prints the command-line entries of its own process, one a line: what the INI component reads
// from the system. The Windows command-line test starts it with chosen command lines.
#include <cstdio>

#include "components/kxCommandLine.h"
#include "platform/RunningProcess.h"
#include "platform/TConsoleApplication.h"

int main(int argc, char** argv) {
    UseBinaryStandardStreams();
    const TConsoleApplication application(
        std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    for (const std::string& entry :
         CommandLineEntries(CommandLinePieces(CommandLineOptions(application))))
        std::printf("%s\n", entry.c_str());
    return 0;
}
