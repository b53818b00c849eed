// The program without a window: the /q run that converts a script from the command line, and the
// /check and /suggest runs that only report.
#pragma once

#include "platform/TApplication.h"
#include "platform/TPlatform.h"

// Exit statuses of a batch run.
inline constexpr int kBatchWritten = 0;
inline constexpr int kBatchError = 1;
inline constexpr int kBatchBadOption = 2;
inline constexpr int kBatchCheckErrors = 3;

// True when the command line asks for batch mode: the same cutter and lookup the INI component
// uses give a non-empty value for "q", "check" or "suggest".
bool IsBatchRun(const TApplication& application);

// True when the command line asks for the command-line help (/?), read the same way.
bool AsksForHelp(const TApplication& application);

// Runs the program headless on the real disk with console dialogs (help on stdout, errors on
// stderr). See the overload below for the exit status.
int RunBatch(TApplication& application);

// Runs the same TForm1 start-up with in-memory editors, then FormShow. Returns kBatchWritten
// when the converted script was written, the report or the proposals printed (or the help was
// shown for /?), kBatchError when an error was shown (nothing is written), kBatchBadOption when
// the help was shown for an option that is not allowed, kBatchCheckErrors when /check or /strict
// found errors in the table.
int RunBatch(TPlatform& platform);
