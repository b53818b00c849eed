// The program without a window: the /q run that converts a script from the command line, and the
// /check and /suggest runs that only report.
#pragma once

#include "components/kxINI_File.h"
#include "platform/TApplication.h"
#include "platform/TPlatform.h"

// Exit statuses of a batch run.
inline constexpr int kBatchWritten = 0;
inline constexpr int kBatchError = 1;
inline constexpr int kBatchBadOption = 2;
inline constexpr int kBatchCheckErrors = 3;

// What the command line asks for before anything starts, read with the INI component's cutter
// and lookup in one cut: batch mode (a non-empty value for "q", "check", "suggest" or "restore"),
// and the command-line help (/?).
struct TStartRequest {
    bool Batch = false;
    bool Help = false;
};
TStartRequest ReadStartRequest(const TApplication& application);
// Whether batch mode is asked of the command line the model has cut at start-up.
bool IsBatchRun(TkxINI_File& model);

// True for a /q run that converts (neither /check nor /suggest, nor ended by the help): its
// start-up maps the script instead of loading it into the SQL editor.
bool ConvertsInBatch(const TApplication& application, TkxINI_File& model);

// Runs the program headless on the real disk with console dialogs (help on stdout, errors on
// stderr). See the overload below for the exit status.
int RunBatch(TApplication& application);

// Runs the same TForm1 start-up with in-memory editors, then the run the command line asks
// for: /check prints the check's report on standard output and writes nothing; /suggest prints
// the proposed lines; /q checks that the /i file, the INI file and /o are there, converts, saves
// to /o, then puts the check's problems on the error console (with /strict a check with errors
// writes nothing). Returns kBatchWritten
// when the converted script was written, the report or the proposals printed (or the help was
// shown for /?), kBatchError when an error was shown (nothing is written), kBatchBadOption when
// the help was shown for an option that is not allowed, kBatchCheckErrors when /check or /strict
// found errors in the table.
int RunBatch(TPlatform& platform);
