// The program's entry: batch mode runs headless, everything else opens the window.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/BatchMode.h"
#include "platform/TConsoleApplication.h"

#ifdef TERSIFY_GUI
#include "app/window/RunWindow.h"
#endif

namespace {

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Without a display the toolkit would abort with advice about reinstalling; say what to do.
bool CanOpenWindow() {
#ifdef TERSIFY_GUI
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM");
#else
    return false;
#endif
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const bool windowPossible = CanOpenWindow();
    if (IsBatchRun(arguments) || (!windowPossible && AsksForHelp(arguments))) {
        TConsoleApplication application(arguments);
        return RunBatch(application);
    }
    if (!windowPossible) {
        std::cerr << "tersify: there is no display to open the window on.\n"
                     "Convert without a window: tersify /ini table.ini /i in.sql /o out.sql /q\n"
                     "Show the options: tersify /?\n";
        return kBatchError;
    }
#ifdef TERSIFY_GUI
    return RunWindow(argc, argv);
#else
    return kBatchError;
#endif
}
