// The INI component that holds the translate table: every read of its file starts from a fresh
// model, so that what Run!, Check! and Suggest use is what the file holds now and never keeps an
// entry the file no longer names. The component itself merges what it reads, which suits a
// settings file read once.
#pragma once

#include "components/kxINI_File.h"

class TTableIniFile : public TkxINI_File {
public:
    using TkxINI_File::TkxINI_File;

    void Read() override {
        ResetModel();
        TkxINI_File::Read();
    }
};
