// A TFileWriter that keeps what is written: what a control saves, without a disk.
#pragma once

#include <string>

#include "platform/TFileSystem.h"

class StringFileWriter : public TFileWriter {
public:
    explicit StringFileWriter(std::string path = "file") : path_(std::move(path)) {}
    const std::string& Path() const override { return path_; }
    void Write(std::string_view data) override { data_.append(data); }
    const std::string& Data() const { return data_; }

private:
    std::string path_;
    std::string data_;
};
