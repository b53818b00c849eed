/*
 * Finds the window's library on disk and casts its exported symbol to TWindowEntry, whose
 * signature the exported function must match exactly.
 */
#include "app/WindowModule.h"

#include "app/ShippedFiles.h"
#include "platform/LoadedModule.h"

TWindowEntry LoadWindowEntry(const std::string& exeName, std::string& error) {
    const std::string path =
        ShippedFilePath(exeName, TERSIFY_WINDOW_MODULE,
                        TERSIFY_INSTALLED_MODULES "/" TERSIFY_WINDOW_MODULE, DiskFileSystem());
    return reinterpret_cast<TWindowEntry>(LoadModuleEntry(path, kWindowEntry, error));
}
