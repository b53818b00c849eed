// A library with one export, for the tests of loading a part of the program at run time.
#include "platform/ModuleExport.h"

extern "C" TERSIFY_EXPORT int TersifyTestEntry(int value) {
    return value + 1;
}
