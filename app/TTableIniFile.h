// The INI component that holds the translate table: every read of its file starts from a fresh
// model, so that what Run!, Check! and Suggest use is what the file holds now and never keeps an
// entry the file no longer names. The component itself merges what it reads, which suits a
// settings file read once. The same read keeps what the check needs of the file and the model
// does not show, so that nothing reads the file a second time.
#pragma once

#include "app/TableSource.h"
#include "components/kxINI_File.h"
#include "engine/TableCheck.h"

class TTableIniFile : public TkxINI_File {
public:
    using TkxINI_File::TkxINI_File;

    void Read() override {
        source_ = {};
        ResetModel();
        TkxINI_File::Read();
    }
    void ReadTextHandler(TComponent* sender, TTextReader& file) override {
        source_ = ReadTableSource(file.Text());
        TkxINI_File::ReadTextHandler(sender, file);
    }
    // ini File / New: no file any more, and the model as a fresh start holds it before the file.
    void ForgetFile() {
        SetFilename("");
        source_ = {};
        ResetModel();
    }

    // The [LongStrings] entry lines of the file the model was last read from (keys given twice,
    // values cut, their line numbers) and whether it was UTF-16; empty when no file was read.
    const TTableSource& FileSource() const { return source_; }

private:
    TTableSource source_;
};
