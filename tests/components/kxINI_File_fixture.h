// A form holding one INI component whose program lies in a fresh temporary folder, so that its
// default file is <folder>/tersify.ini; the real disk through FailingFileSystem, scripted
// dialogs and a fake application whose arguments a test sets before Load.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "components/kxINI_File.h"
#include "support/FailingFileSystem.h"
#include "support/FakeApplication.h"
#include "support/IniRoundTrip.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

// File name -> bytes.
using Disk = std::map<std::string, std::string>;

class IniFileTest : public ::testing::Test {
protected:
    // Created now, as the form would create it; its settings are then the test's to apply.
    TkxINI_File& NewComponent() { return *new TkxINI_File(&form, platform); }

    // Created with `arguments` on the command line, then Loaded.
    TkxINI_File& Load(std::vector<std::string> arguments,
                      const std::function<void(TkxINI_File&)>& configure = {}) {
        application.SetArguments(std::move(arguments));
        TkxINI_File& ini = NewComponent();
        if (configure)
            configure(ini);
        ini.Loaded();
        return ini;
    }

    // Every file of the folder with its bytes.
    Disk OnDisk() const {
        Disk disk;
        for (const auto& name : folder.Names())
            disk[name] = folder.Read(name);
        return disk;
    }

    // Records the errors offered to OnWriteError; `swallow` is the answer.
    void RecordWriteErrors(TkxINI_File& ini, bool swallow) {
        ini.SetOnWriteError([this, swallow](TComponent*, const std::string& name, Exception& e) {
            writeErrors.push_back(name + ": " + e.Message());
            return swallow;
        });
    }

    TempFolder folder;
    FailingFileSystem files;
    ScriptedDialogs dialogs;
    FakeApplication application{folder.File("tersify")};
    TPlatform platform{files, dialogs, application};
    std::vector<std::string> writeErrors;
    TComponent form{nullptr};
};
