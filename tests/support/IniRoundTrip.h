// The INI component's round trip: a file read, saved in any layout and read again gives the same
// model. Shared by the unit tests and the fuzzer, so it uses no test framework.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class TkxINI_File;

// Every entry as "SECTION: KEY=Value", sections in table order, entries in creation order.
std::vector<std::string> DescribeIniModel(TkxINI_File& ini);

// Writes `text` as an INI file in `folder` (which must exist), reads it, and for each layout
// (update; generate and add-section for the section the read left current and for every section
// of the model, plain and Windows-compatible) saves the model from a fresh read and reads the
// saved file into a fresh component. Gives a description of the first layout whose second read
// differs from the first read, with the saved text; empty text when every layout round-trips.
std::string IniRoundTripFault(const std::string& folder, std::string_view text);
