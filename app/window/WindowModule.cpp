// The window's library: its one export is the entry the program looks up when it opens the window.
#include <type_traits>

#include "app/WindowModule.h"
#include "app/window/RunWindow.h"
#include "platform/ModuleExport.h"

extern "C" TERSIFY_EXPORT int TersifyRunWindow(int argc, char** argv) {
    static_assert(std::is_same_v<decltype(&TersifyRunWindow), TWindowEntry>);
    return RunWindow(argc, argv);
}
