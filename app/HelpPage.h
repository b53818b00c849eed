// Where "Online Help" points.
#pragma once

#include <string>
#include <string_view>

// `configuredURL` when it is not empty; else the page docs/help.html in the folder of the
// program `exeName`, as a file:// address with every byte outside letters, digits and
// "-._~/" percent-encoded.
std::string HelpPageURL(std::string_view configuredURL, std::string_view exeName);
