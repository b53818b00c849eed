// Where "Online Help" points.
#pragma once

#include <string>
#include <string_view>

#include "platform/TFileSystem.h"

// `configuredURL` when it is not empty; else the help page as a file:// address (every byte
// outside letters, digits and "-._~/" percent-encoded): docs/help.html in the folder of the
// program `exeName` when it is there (the build folder, a portable copy), else help.html in
// `installedDocs`, a folder given relative to the program's folder (an installed program).
std::string HelpPageURL(std::string_view configuredURL, std::string_view exeName,
                        std::string_view installedDocs, const TFileSystem& files);
