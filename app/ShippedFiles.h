// Where the files the program ships beside itself are found.
#pragma once

#include <string>
#include <string_view>

#include "platform/TFileSystem.h"

// The path of a shipped file of the program `exeName`: `besideProgram`, relative to the program's
// folder, when it is there (the build folder, a portable copy); else `installed`, also relative to
// the program's folder (an installed program), each leading "../" of which climbs one folder up,
// so that the path shows no "bin/../".
std::string ShippedFilePath(std::string_view exeName, std::string_view besideProgram,
                            std::string_view installed, const TFileSystem& files);
