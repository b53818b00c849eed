// The program's entry: batch mode runs headless, everything else opens the window.
#include <iostream>
#include <string>
#include <vector>

#include "app/BatchMode.h"
#include "platform/RunningProcess.h"
#include "platform/TConsoleApplication.h"

#ifdef TERSIFY_GUI
#include "app/WindowModule.h"
#endif

namespace {

constexpr const char* kHowToConvert =
    "Convert without a window: tersify /ini table.ini /i in.sql /o out.sql /q\n"
    "Show the options: tersify /?\n";

} // namespace

int main(int argc, char** argv) {
    UseBinaryStandardStreams();
    TConsoleApplication application(
        std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    // Without a display the toolkit would abort with advice about reinstalling; say what to do.
#ifdef TERSIFY_GUI
    const bool windowPossible = CanOpenWindow();
#else
    const bool windowPossible = false;
#endif
#ifdef _WIN32
    // At a Windows prompt /? answers there, as the system's own commands do.
    const bool helpInWindow = false;
#else
    const bool helpInWindow = windowPossible;
#endif
    const TStartRequest request = ReadStartRequest(application);
    if (request.Batch || (!helpInWindow && request.Help))
        return RunBatch(application);
#ifdef TERSIFY_GUI
    if (windowPossible) {
        LeaveOwnConsole();
        RestartWithLargePages(argv);
        std::string error;
        if (const TWindowEntry runWindow = LoadWindowEntry(application.ExeName(), error))
            return runWindow(argc, argv);
        std::cerr << "tersify: cannot open the window: " << error << "\n" << kHowToConvert;
        return kBatchError;
    }
    std::cerr << "tersify: there is no display to open the window on.\n" << kHowToConvert;
#else
    std::cerr << "tersify: this build has no window (it was built without Qt).\n" << kHowToConvert;
#endif
    return kBatchError;
}
