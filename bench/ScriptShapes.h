// Deterministic exported scripts of several shapes and the translate tables that shorten their
// long names, for the benchmark and for the tests that compare the fast paths with their plain
// references on every shape:
//   standard    CREATE TABLE and INSERT INTO statements, CR LF lines, quoted and unquoted names, a
//               share of them longer than 31 characters (many lines share their first bytes)
//   varied      every INSERT names its own table and column list (few lines share a head), long
//               names quoted and bare on one line, string values that hold names
//   extended    one INSERT line of 1 MB or more per table, names in backticks, backslash escapes
//               in strings, executable comments around the data (a MySQL dump)
//   copy        COPY blocks of tab-separated rows between the DDL (a PostgreSQL dump)
//   procedures  long procedure bodies with names in code, strings and comments
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

struct TGeneratedScript {
    std::string Script;
    std::vector<std::pair<std::string, std::string>> Table; // long name, short name
};

// The shapes' names, "standard" first.
const std::vector<std::string>& ScriptShapes();

// A script of about `targetSize` bytes (an extended line may run past it) with `nameCount` long
// names; the same arguments give the same script and table.
TGeneratedScript GenerateScript(const std::string& shape, size_t targetSize, size_t nameCount);
