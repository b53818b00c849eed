// The program's entry: batch mode runs headless, everything else opens the window.
#include <string>
#include <vector>

#include "app/BatchMode.h"
#include "app/window/RunWindow.h"
#include "platform/TConsoleApplication.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (IsBatchRun(arguments)) {
        TConsoleApplication application(arguments);
        return RunBatch(application);
    }
    return RunWindow(argc, argv);
}
