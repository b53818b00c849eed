/*
 * The system is asked once, at construction; the getters return copies.
 */
#include "platform/TConsoleApplication.h"

#include "platform/RunningProcess.h"

TConsoleApplication::TConsoleApplication(std::vector<std::string> arguments)
    : TConsoleApplication(RunningProgramPath(), std::move(arguments), ProcessCommandLine()) {}
