// Stands in for the Qt window until it is built, so the program links and batch mode runs.
#include "app/window/RunWindow.h"

#include <cstdio>

int RunWindow(int, char**) {
    std::fputs("tersify: the window is not available in this build; use batch mode (/q), "
               "or /? for the options\n",
               stderr);
    return 1;
}
