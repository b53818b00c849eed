// The window's fixed texts and the settings the form gives its INI component, kept in one
// place so the window, the batch mode and the tests use the same words.
#pragma once

#include <array>
#include <string_view>

#include "app/TersifyVersion.h"

namespace TersifyTexts {

inline constexpr std::string_view kCaption = "Tersify";

// Marks "^" in columns 31 and 76; the value column of the scan's output starts at column 46.
inline constexpr std::string_view kRuler =
    ";23456789 123456789 123456789 ^23456789      123456789 123456789 123456789 ^234";

inline constexpr std::string_view kCmdLineParms = "/ini;/i;/o;/q";

inline constexpr std::array<std::string_view, 15> kCmdLineHelp = {
    "Command line options:",
    "   /ini filename\t- Specifies the ini file to use",
    "   /i filename    \t- sql file to convert",
    "   /o filename\t- Converted sql file",
    "   /q    \t\t- Quite - just do the conversion",
    "   /?           \t- Gets this help",
    "",
    "Where files go (a name with a folder is used as given):",
    "   /i name\t- read from the current folder",
    "   /ini name, tersify.ini (the default)",
    "      \t- beside the program when its folder is writable, else in",
    "      \t  $XDG_CONFIG_HOME/tersify/ (~/.config/tersify/ when it is unset)",
    "   /o name\t- beside the program when its folder is writable, else in the current folder",
    "",
    "Tersify " TERSIFY_VERSION,
};

inline constexpr std::array<std::string_view, 7> kIniDefault = {
    "[General]", "max_len = 31", "spacing = 42", "", "[LongStrings]", kRuler, "",
};

inline constexpr std::array<std::string_view, 39> kInstructions = {
    "This is NOT a fully automatic program - significant manual input is required",
    "",
    "There are 3 different applications",
    "",
    "1 Generate a list of long names",
    "",
    " Use File / Open to select an *.sql file",
    " Use Parse SQL to find the long names",
    " Use Configure / SaveAs... to save an ini file",
    " Edit the ini file to create a translate table",
    " Import the ini file via Configure / Open",
    " Select Run! (this converts the SQL file)",
    " Use File / Save (or SaveAs...) to save the converted SQL file",
    "",
    "2 Find new long names",
    "",
    "If you have continued to develop the MS Access database, then",
    "follow this procedure to locate new long variable names ",
    "",
    " Use File / Open to select an *.sql file",
    " Import the ini file via Configure / Open",
    " Use Parse SQL to find the long names",
    " Edit the ini file to create a translate table",
    "",
    "3 Convert an SQL file without checking for ",
    "",
    " Use File / Open to select an *.sql file",
    " Import the ini file via Configure / Open",
    " Select Run! (this converts the SQL file)",
    " Use File / Save (or SaveAs...) to save the converted SQL file",
    "",
    "To run this program in batch mode",
    "(use this when there should not be any problems)",
    "",
    "  Specify the input and ini files on the command line",
    "  Set the Quite flag - /q",
    "",
    "",
    "",
};

inline constexpr std::array<std::string_view, 23> kAbout = {
    "This program searches an SQL file for strings greater than 31 characters long",
    "",
    "Those strings are placed in the Long Names edit box",
    "The ini filename should be a derivative of the sql filename",
    "",
    "[LongStrings]",
    "FoundString_more_than_31_Characters_Long = NewString",
    "",
    "The first and last lines in the file have strings indicating length",
    "  123456789 123456789 123456789 ^23456789",
    "",
    "The user must manually shorten the long strings",
    "",
    "There is a batch mode where the program runs without user ",
    "intervention",
    "",
    "There are several functions",
    "  locate long lines in an sql file",
    "  convert an sql file using the ini file",
    "  determine if there are additional long lines based on the current ini file",
    "",
    "Tersify version " TERSIFY_VERSION,
    "",
};

inline constexpr std::string_view kRunQuestion =
    "Would you like to save your ini changes or cancel?";
inline constexpr std::string_view kRunQuestionCaption = "INI changes not saved";

} // namespace TersifyTexts
