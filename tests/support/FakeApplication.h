// The process as tests want it: a chosen program path and arguments; Terminate and OpenURL are
// recorded, not carried out. The program counts as portable (its folder holds the user's files)
// unless a test sets other folders.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/PathParts.h"
#include "platform/TApplication.h"

class FakeApplication : public TApplication {
public:
    explicit FakeApplication(std::string exeName = "/opt/tersify/tersify",
                             std::vector<std::string> arguments = {})
        : exeName_(std::move(exeName)), arguments_(std::move(arguments)) {}

    void SetExeName(std::string value) { exeName_ = std::move(value); }
    void SetArguments(std::vector<std::string> value) { arguments_ = std::move(value); }
    void SetRawCommandLine(std::string value) { rawCommandLine_ = std::move(value); }
    void SetFolders(TProgramFolders value) { folders_ = std::move(value); }
    int TerminateCount() const { return terminateCount_; }
    const std::vector<std::string>& OpenedURLs() const { return openedURLs_; }

    std::string ExeName() const override { return exeName_; }
    std::vector<std::string> Arguments() const override { return arguments_; }
    std::string RawCommandLine() const override { return rawCommandLine_; }
    void Terminate() override { ++terminateCount_; }
    bool Terminated() const override { return terminateCount_ > 0; }
    void OpenURL(const std::string& url) override { openedURLs_.push_back(url); }
    TProgramFolders Folders() const override {
        if (folders_)
            return *folders_;
        return {FolderPart(exeName_), FolderPart(exeName_), false};
    }

private:
    std::string exeName_;
    std::vector<std::string> arguments_;
    std::string rawCommandLine_;
    int terminateCount_ = 0;
    std::vector<std::string> openedURLs_;
    std::optional<TProgramFolders> folders_;
};
