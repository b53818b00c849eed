// A form holding one file component over the real disk (through FailingFileSystem), scripted
// dialogs and a fake application, with a fresh temporary folder for the files.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/kxFile_IO.h"
#include "platform/PathParts.h"
#include "platform/TMemoryImage.h"
#include "platform/TMemoryMemo.h"
#include "support/FailingFileSystem.h"
#include "support/FakeApplication.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

class FileIOTest : public ::testing::Test {
protected:
    struct RoutedError {
        std::string fileName;
        std::string message;
    };

    TkxFile_IO& NewComponent() { return *new TkxFile_IO(&form, platform); }
    TMemoryMemo& NewMemo() { return *new TMemoryMemo(&form, files); }
    TMemoryImage& NewImage() { return *new TMemoryImage(&form, files); }

    // Records every error offered to the component's error events; `swallow` is their answer.
    void RecordErrors(TkxCustomFile_IO& component, bool swallow) {
        auto record = [this, swallow](std::vector<RoutedError>& into) {
            return [&into, swallow](TComponent*, const std::string& name, Exception& error) {
                into.push_back({name, error.Message()});
                return swallow;
            };
        };
        component.SetOnReadError(record(readErrors));
        component.SetOnWriteError(record(writeErrors));
    }

    TempFolder folder;
    FailingFileSystem files;
    ScriptedDialogs dialogs;
    FakeApplication application{"/opt/tersify/tersify"};
    TPlatform platform{files, dialogs, application};
    std::vector<RoutedError> readErrors;
    std::vector<RoutedError> writeErrors;
    TComponent form{nullptr};
};
