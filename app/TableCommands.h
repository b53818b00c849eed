// The commands of the window and of batch mode on the INI model: the scan of Parse SQL!, the
// check of Check! and the proposals of Suggest, each reading the settings they need once.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/TTableIniFile.h"
#include "app/TranslateTable.h"
#include "components/kxINI_File.h"
#include "engine/TableCheck.h"

// The scan of "Parse SQL!" on the model: reads [General] Max_Len and spacing once, lists the long
// names that [LongStrings] does not translate and writes each there as its own translation.
std::vector<std::string> ScanLongNames(std::string_view sqlText, TkxINI_File& model);

// The check of "Check!" on the model: [LongStrings] against the script, with [General] Max_Len,
// and the mistakes the file the model was read from shows (keys given twice, values cut, UTF-16
// text).
TCheckReport CheckTable(std::string_view sqlText, TTableIniFile& model);
// The same check with the model read now and the translate table already built from it, to run
// later on any thread; it reads `table`, which must outlive it.
std::function<TCheckReport(std::string_view sqlText)> PreparedCheck(TTableIniFile& model,
                                                                    const TTranslateTable& table);

// The check of a set of scripts read as one (see CheckTable over TCheckedScript), each read by
// the rules the model gives for it.
TCheckReport CheckTable(const std::vector<std::string_view>& scripts, TTableIniFile& model,
                        const TTranslateTable& table);

// Why the conversion refuses to run: [General] Max_Len is no whole number from 1 to 1024 (the
// message names the INI file and the value); empty when it is one.
std::string MaxLenProblem(TkxINI_File& model);

// The lines of "Suggest" on the model: a proposed short name for every long name that
// [LongStrings] does not shorten, laid out with [General] spacing as the scan lays out its lines,
// with the words of [Abbreviations] (WORD = abbreviation) over the built-in list; first a comment
// line naming the abbreviations the proposals took, when they took any. `table` is the model's.
std::vector<std::string> SuggestShortNames(std::string_view sqlText, TkxINI_File& model,
                                           const TTranslateTable& table);
