/*
 * Tests only the path beside the program; the installed one is worked out as text and returned
 * unchecked.
 */
#include "app/ShippedFiles.h"

#include "platform/PathParts.h"

std::string ShippedFilePath(std::string_view exeName, std::string_view besideProgram,
                            std::string_view installed, const TFileSystem& files) {
    std::string folder = FolderPart(exeName);
    const std::string beside = folder + std::string(besideProgram);
    if (files.FileExists(beside))
        return beside;
    while (installed.substr(0, 3) == "../" && folder.size() > 1) {
        // Without its closing separator the folder's parent is what FolderPart gives: "/a/bin/"
        // becomes "/a/".
        folder.pop_back();
        folder = FolderPart(folder);
        installed.remove_prefix(3);
    }
    return folder + std::string(installed);
}
