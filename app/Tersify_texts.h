// The window's fixed texts and the settings the form gives its INI component, kept in one
// place so the window, the batch mode and the tests use the same words.
#pragma once

#include <array>
#include <string_view>

#include "app/TersifyVersion.h"

namespace TersifyTexts {

// Holds the wording of the program as compile-time constants: the option lists and command-line
// help, the default INI text, the instruction and about pages, and the questions and results the
// form shows. Nothing here runs or keeps state; each view points at a string literal, which lives
// as long as the program. Many messages are templates whose %s, %d or %b markers the using code
// replaces with names and counts. The compiler does not compare those markers with what is filled
// in, so a changed marker needs a matching change where the text is used. Pieces that must be
// glued into longer literals are macros, and macros ignore the namespace around them.
inline constexpr std::string_view kCaption = "Tersify";

// Marks "^" in columns 31 and 76; the value column of the scan's output starts at column 46.
inline constexpr std::string_view kRuler =
    ";23456789 123456789 123456789 ^23456789      123456789 123456789 123456789 ^234";

// One string with ";" between the option names, so a new option is added as another ";/name" and
// no name may contain a ";". An option that takes a file name has to be entered in
// kCmdLineFileParms as well; /q, /check, /suggest, /strict and /restore stand only here because
// they are plain switches.
inline constexpr std::string_view kCmdLineParms = "/ini;/i;/o;/q;/check;/suggest;/strict;/restore";
// The options whose value is a file name.
inline constexpr std::string_view kCmdLineFileParms = "/ini;/i;/o";

// Written as the program's own system names its folders: on Windows a "/" would start an option.
#ifdef _WIN32
#define TERSIFY_SEPARATOR "\\"
#else
// A macro and not a string_view, because only adjacent literals are joined by the compiler: "more"
// TERSIFY_SEPARATOR "V*.sql" becomes the single literal more/V*.sql here.
#define TERSIFY_SEPARATOR "/"
#endif
// Gives "./" or ".\" for the help's examples. The prefix matters: a name with a folder is used as
// given, while a bare /ini or /o name can be looked for beside the program or, for /ini when
// installed, in the user's settings folder. With it, "./orders.ini" means the current folder in
// every setup. A bare /i name is read from the current folder anyway, so the examples can write
// orders.sql without it.
#define TERSIFY_HERE "." TERSIFY_SEPARATOR

// The licence the program is distributed under: the window links QScintilla, GPL 3.
#define TERSIFY_LICENSE_LINE "License: GNU GPL version 3 or later (GPL-3.0-or-later)"

// The size must equal the number of lines. One line too many does not compile, but one too few
// leaves an empty view at the end without an error, and so does a forgotten comma, which joins two
// lines into one. Some neighbours are joined on purpose: the /strict example is one entry made of
// several literals. Both branches of the #ifdef supply two entries, so 36 holds on each system; a
// line added to one branch needs a partner in the other. The /suggest example appends with >>,
// which is why it asks for [LongStrings] to be the last section.
inline constexpr std::array<std::string_view, 36> kCmdLineHelp = {
    "Command line options:",
    "   /ini filename\t- Specifies the ini file to use",
    "   /i filename    \t- sql file to convert (several files, folders, \"V*.sql\"; - stdin)",
    "   /o filename\t- Converted sql file (a folder for several; - stdout)",
    "   /q    \t\t- Quite - just do the conversion",
    "   /?           \t- Gets this help",
    "   /check    \t\t- Check the ini file's table against the sql file, write nothing",
    "   /suggest  \t\t- Print short names for the long names the table lacks",
    "   /strict   \t\t- With /q: write nothing when the check finds errors",
    "   /restore  \t\t- Give the names back from the conversion's comments into /o",
    "Exit status: 0 done, 1 error, 2 option not allowed, 3 the check found errors",
    "Examples:",
    "   tersify /ini " TERSIFY_HERE "orders.ini /i orders.sql /o " TERSIFY_HERE "short.sql /q",
    "      converts; the check's errors and warnings go to standard error",
    "   tersify /ini " TERSIFY_HERE "orders.ini /i orders.sql /check",
    "      prints one problem a line, e.g. \"clash 12:5 short name ...\", then the counts",
    "   tersify /ini " TERSIFY_HERE "orders.ini /i orders.sql /suggest >> orders.ini",
    "      adds a line \"LONG_NAME = proposal\" for each long name ([LongStrings] last)",
    "   tersify /ini " TERSIFY_HERE "orders.ini /i orders.sql /o " TERSIFY_HERE
    "short.sql /q /strict",
    "      converts only when the check finds no errors (exit status 3 otherwise)",
    "   tersify /ini " TERSIFY_HERE "orders.ini /i migrations \"more" TERSIFY_SEPARATOR
    "V*.sql\" /o " TERSIFY_HERE "short /q",
    "      converts every *.sql of the folder and the pattern's files into the folder short",
    "   tersify /ini " TERSIFY_HERE "orders.ini /i - /o - /q < in.sql | gzip > out.sql.gz",
    "      reads standard input, writes standard output; reports go to standard error",
    "   tersify /i " TERSIFY_HERE "short.sql /o " TERSIFY_HERE "orders.sql /restore",
    "      the original names again; \"kept line:col ...\" names a comment it cannot undo",
    "",
    "Where files go (a name with a folder is used as given):",
    "   /i name\t- read from the current folder",
    "   /ini name, tersify.ini (the default)",
#ifdef _WIN32
    "      \t- installed (under Program Files): in %APPDATA%\\tersify\\",
    "      \t  elsewhere: beside the program",
#else
    "      \t- installed (under /usr, /opt or the install prefix): in",
    "      \t  $XDG_CONFIG_HOME/tersify/ (~/.config/tersify/ when it is unset)",
#endif
    "   /o name\t- installed: in the current folder; elsewhere: beside the program",
    "",
    "Tersify " TERSIFY_VERSION,
    TERSIFY_LICENSE_LINE,
};

// The ruler can stand under [LongStrings] because it begins with ";", the usual INI comment mark,
// so it is no table entry. Its first "^" is in column 31, the same number as max_len: a name typed
// from column 1 that ends under the mark has 31 characters and fits, one that runs past it is too
// long. Change the two together. The empty strings are lines of the text as well and count towards
// the seven.
inline constexpr std::array<std::string_view, 7> kIniDefault = {
    "[General]", "max_len = 31", "spacing = 42", "", "[LongStrings]", kRuler, "",
};

// What the program does and how, with the menus and options that exist.
inline constexpr std::array<std::string_view, 80> kInstructions = {
    "This is NOT a fully automatic program - significant manual input is required",
    "",
    "There are 3 different applications",
    "",
    "1 Generate a list of long names",
    "",
    " Use File / Open... to select an *.sql file",
    " Use Parse SQL! to find the long names (they are listed on the Long Names tab)",
    " Copy the long names into the ini File tab, under [LongStrings]",
    " Edit the ini file to create a translate table: LongName = ShortName",
    " Use ini File / SaveAs... to save the ini file",
    " Select Run! (this converts the SQL file)",
    " Use File / Save (or SaveAs...) to save the converted SQL file",
    "",
    "2 Find new long names",
    "",
    "If you have continued to develop the MS Access database, then",
    "follow this procedure to locate new long variable names",
    "",
    " Use File / Open... to select an *.sql file",
    " Import the ini file via ini File / Open...",
    " Use Parse SQL! to find the long names",
    " Edit the ini file to create a translate table",
    "",
    "3 Convert an SQL file without checking for new long names",
    "",
    " Use File / Open... to select an *.sql file",
    " Import the ini file via ini File / Open...",
    " Select Run! (this converts the SQL file)",
    " Use File / Save (or SaveAs...) to save the converted SQL file",
    "",
    "Keys: Ctrl+N, Ctrl+O and Ctrl+S act on the file of the tab shown",
    "(the ini File tab: the ini file; every other tab: the SQL file);",
    "F5 Run!, F6 Parse SQL!, F7 Check!, F8 Suggest, F9 Restore!, F1 Online Help, Alt+X Exit;",
    "in the editor shown: Ctrl+Z undo, Ctrl+Y or Ctrl+Shift+Z redo, Ctrl+X cut, Ctrl+C copy,",
    "Ctrl+V paste, Ctrl+A select all, Ctrl+F find, F3 find next, Ctrl+H replace, Ctrl+G go to "
    "line.",
    "Drop an .sql file on the window to open it, an .ini file to open it as the table.",
    "Run! checks the table first and asks when it has errors.",
    "",
    "To run this program in batch mode",
    "(use this when there should not be any problems)",
    "",
    "  Specify the input, output and ini files on the command line",
    "  and set the Quiet flag - /q:",
    "    tersify /ini table.ini /i script.sql /o converted.sql /q",
    "  /ini filename  - the ini file to use",
    "  /i filename    - the sql file to convert",
    "  /o filename    - the converted sql file",
    "  /q             - Quiet - just do the conversion",
    "  /?             - shows the command line options",
    "",
    "4 Check the translate table before converting",
    "",
    " Select Check! (nothing is changed; the report is shown on the tab Check)",
    " Each line names a problem, where it is in the sql file (line:column) and the names:",
    "   too-long, duplicate-short, clash, key-in-key, untranslated are errors,",
    "   inside-name, inside-string, unused, converted-before are warnings",
    " Double-click a line with a position to go to that place in the sql file",
    " Example: \"clash 4:4 short name CompanyName for PREFERREDSHIPPINGMETHODFORCUSTOMER",
    "   is already the name CompanyName in the script\" - choose another short name",
    "",
    "5 Let the program propose the short names",
    "",
    " Select Suggest: the Long Names tab lists every long name the table does not",
    " shorten yet with a proposed short name, ready to paste under [LongStrings]",
    " Example: CustomerLoyaltyProgramEnrollmentDate = CustLoyaltyPgmEnrollmentDate",
    " Common words take their usual abbreviation; a section [Abbreviations] in the",
    "   ini file adds more (one WORD = abbreviation a line)",
    " ini File / Add to Table puts the proposals under [LongStrings] (Undo takes them back)",
    " Edit the proposals you want to read differently, save the ini file, Check! again",
    "",
    "In batch mode",
    "",
    "  /check   prints the report (exit status 3 when it holds errors)",
    "     tersify /ini orders.ini /i orders.sql /check",
    "  /suggest prints the proposed lines, after a comment naming the abbreviations",
    "     tersify /ini orders.ini /i orders.sql /suggest",
    "  /strict  with /q converts only when the check finds no errors",
    "     tersify /ini orders.ini /i orders.sql /o short.sql /q /strict",
    "  /q alone still converts and lists the check's problems on standard error",
};

// The number 31 is written into the prose and does not follow a max_len set in the INI file. The
// blank entries are part of the page's layout and count towards the 24, as does the empty last
// one.
inline constexpr std::array<std::string_view, 24> kAbout = {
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
    TERSIFY_LICENSE_LINE,
    "",
};

// Asked before a command that reads the table, since the edits in the INI editor may not be in its
// file yet. There are two ways out: saving lets the command go on, cancelling stops it before
// anything is converted. Discarding the edits is not offered.
inline constexpr std::string_view kRunQuestion =
    "Would you like to save your ini changes or cancel?";
inline constexpr std::string_view kRunQuestionCaption = "INI changes not saved";

// Asked by Run! when the check finds errors in the table; %d is their count, %s the first.
inline constexpr std::string_view kRunWithErrors =
    "The table has %d errors (first: %s). Run anyway?";
// For a count of exactly 1. It has no %d, only %s for that one problem, so it must not be filled
// in like the plural text above, which takes the count first and then the first problem.
inline constexpr std::string_view kRunWithErrorOne = "The table has 1 error (%s). Run anyway?";
inline constexpr std::string_view kRunWithErrorsCaption = "Check found errors";
// The choices' letters answer the box without Alt.
inline constexpr std::string_view kRunAnyway = "&Run anyway";
// The "&" marks the letter that picks the choice. Letters within one box have to differ: R runs
// anyway, S shows the report.
inline constexpr std::string_view kShowCheck = "&Show Check";
// A complete result with no marker to fill in, for a Run! that ended before the conversion and
// left the script as it was.
inline constexpr std::string_view kRunStopped = "Run!: nothing converted";

// Asked before the INI text is saved into a file other than its own; %s is the full path.
inline constexpr std::string_view kSaveIniNew = "Save the table as %s (a new file)?";
// The counterpart of kSaveIniNew for a target that already exists. The full path is shown because
// the file name alone would look unchanged: with a table read from a/t.ini and a script then
// opened in folder b, a save would go to b/t.ini, which may be a different table.
inline constexpr std::string_view kSaveIniOver =
    "Save the table over %s (that folder's own table)?";
inline constexpr std::string_view kSaveIniCaption = "Save the table";
inline constexpr std::string_view kSaveChoice = "&Save";
// Uses A as its letter because S is already taken by kSaveChoice in the same box.
inline constexpr std::string_view kSaveAsChoice = "Save &As...";

// Only the table is emptied; settings such as max_len stay at the defaults, which is what the
// words in brackets tell the user.
inline constexpr std::string_view kIniNew = "ini File / New: no table (the defaults' settings)";

// Asked for each changed file before the window closes; %s is the file's name.
inline constexpr std::string_view kCloseQuestion = "Save the changes to %s?";
inline constexpr std::string_view kCloseQuestionCaption = "Unsaved changes";
// The names of files that have none yet.
inline constexpr std::string_view kUntitledScript = "the SQL script";
// Stands in for a file name inside kCloseQuestion, giving "Save the changes to the ini text?".
// That is why it starts in lower case and carries its own article, like kUntitledScript.
inline constexpr std::string_view kUntitledIni = "the ini text";

// The status bar's report of what happened; %s and %d are filled in.
inline constexpr std::string_view kParseResult = "Parse SQL!: %d new names";
// Needed because the plural text would read "1 new names". There is no separate wording for zero,
// so the plural one has to serve it: "Parse SQL!: 0 new names".
inline constexpr std::string_view kParseResultOne = "Parse SQL!: 1 new name";
inline constexpr std::string_view kRunResult = "Run!: %d names replaced";
inline constexpr std::string_view kRunResultOne = "Run!: 1 name replaced";
// Names the next step because Suggest itself leaves the table alone: the proposals are listed in
// the Long Names editor and reach the INI text only through Add to Table.
inline constexpr std::string_view kSuggestResult =
    "Suggest: %d proposals - Add to Table (ini File menu) puts them under [LongStrings]";
inline constexpr std::string_view kSuggestResultOne =
    "Suggest: 1 proposal - Add to Table (ini File menu) puts it under [LongStrings]";
// Zero has its own wording here, unlike Parse SQL! and Run!, because pointing to Add to Table
// would make no sense with nothing to add.
inline constexpr std::string_view kSuggestResultNone = "Suggest: no long name left to shorten";
// The lines go into the INI editor's text, not into its file, hence the reminder to save.
inline constexpr std::string_view kAddedToTable =
    "Add to Table: %d proposals added under [LongStrings] - save the ini file to keep them";
// Also fits a second Add to Table after the same Suggest, since the proposals are added once and
// then are no longer waiting.
inline constexpr std::string_view kNothingToAdd =
    "Add to Table: no proposals - select Suggest first";
inline constexpr std::string_view kOpened = "Opened %s";
inline constexpr std::string_view kSaved = "Saved %s";
// Two names go into this text, so the backup has a marker of its own, %b, and cannot be confused
// with the saved file's %s. It applies only when the save kept the previous file; otherwise kSaved
// is the one to use.
inline constexpr std::string_view kSavedWithBackup = "Saved %s (previous kept as %b)";
inline constexpr std::string_view kScriptNotFound = "Script not found: %s";
// A batch conversion reads the script through a file mapping and not from a copy, so another
// program writing to the file could alter the text halfway through. The result would then mix two
// states of the script, which is why it is given up and not written.
inline constexpr std::string_view kScriptChanged =
    "\"%s\" changed while it was being converted; nothing was written";
// Has no marker, so it can be shown as it stands, without building a longer text while memory is
// short.
inline constexpr std::string_view kNotEnoughMemory = "not enough memory to finish the command";
// A missing INI file does not stop start-up; the brackets tell the user that the conversion would
// then work with the default settings.
inline constexpr std::string_view kIniNotFound = "ini file not found: %s (the defaults are used)";
// Worded as a question because the check only reports and does not refuse the text. Besides binary
// files, a script stored as UTF-16 triggers it, since plain letters there carry a zero byte each.
inline constexpr std::string_view kNulBytes = "%s holds NUL bytes: is it a text file?";
// Meant for INI texts only, as a script has no sections. Without a header such as [LongStrings], a
// line "LONG = SHORT" belongs to no section and cannot be found as a table entry.
inline constexpr std::string_view kNoSection = "%s has no [section]: is it an ini file?";

} // namespace TersifyTexts
