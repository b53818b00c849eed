// What the program asks of its process: its own path, its arguments, the end request and
// opening an address with the desktop's default handler.
#pragma once

#include <string>
#include <vector>

#include "platform/ProgramFolders.h"

class TApplication {
public:
    virtual ~TApplication() = default;
    // Full path of the running program's file.
    virtual std::string ExeName() const = 0;
    // The arguments after the program's path, as the process received them.
    virtual std::vector<std::string> Arguments() const = 0;
    // The whole command line as one string, the program's path first, where the system hands
    // it over so (Windows); empty where the arguments are all there is (POSIX).
    virtual std::string RawCommandLine() const { return {}; }
    // Queues the end of the application; start-up runs on.
    virtual void Terminate() = 0;
    virtual bool Terminated() const = 0;
    // Opens an address with the default handler; failures are not reported.
    virtual void OpenURL(const std::string& url) = 0;
    // Where the user's files go for this program: beside it, or, installed, in the user's
    // configuration folder and the current folder (ChooseProgramFolders).
    virtual TProgramFolders Folders() const;
};
