#include "support/FailingFileSystem.h"

#include <cstring>

#include "platform/Exceptions.h"

namespace {

std::string Describe(const std::string& what, const std::string& path, int code) {
    return what + " \"" + path + "\": " + std::strerror(code);
}

} // namespace

class FailingFileSystem::Writer : public TTextWriter {
public:
    Writer(FailingFileSystem& files, std::string path) : files_(files), path_(std::move(path)) {}

    void WriteLine(std::string_view line) override {
        if (closed_)
            return;
        buffer_.append(line);
        buffer_.append("\r\n");
        const Fault* fault = files_.Find(Operation::Write, path_);
        if (fault != nullptr && buffer_.size() > fault->afterBytes) {
            closed_ = true;
            files_.Store(path_, buffer_);
        }
    }

    void Close() override {
        if (closed_)
            return;
        closed_ = true;
        files_.Store(path_, buffer_);
    }

private:
    FailingFileSystem& files_;
    std::string path_;
    std::string buffer_;
    bool closed_ = false;
};

void FailingFileSystem::Fail(Operation operation, std::string path, int errorCode) {
    faults_.push_back({operation, std::move(path), errorCode, 0});
}

void FailingFileSystem::FailWriteAfter(std::string path, size_t bytes, int errorCode) {
    faults_.push_back({Operation::Write, std::move(path), errorCode, bytes});
}

bool FailingFileSystem::DeleteFile(const std::string& path) {
    if (const Fault* fault = Find(Operation::Delete, path)) {
        ++failures_;
        errno = fault->errorCode;
        return false;
    }
    return inner_.DeleteFile(path);
}

bool FailingFileSystem::MoveFile(const std::string& from, const std::string& to) {
    const Fault* fault = Find(Operation::MoveFrom, from);
    if (fault == nullptr)
        fault = Find(Operation::MoveTo, to);
    if (fault != nullptr) {
        ++failures_;
        errno = fault->errorCode;
        return false;
    }
    return inner_.MoveFile(from, to);
}

std::string FailingFileSystem::ReadAll(const std::string& path) const {
    ThrowIf(Operation::Read, path);
    return inner_.ReadAll(path);
}

void FailingFileSystem::WriteAll(const std::string& path, std::string_view data) {
    ThrowIf(Operation::Create, path);
    Store(path, data);
}

std::unique_ptr<TTextReader> FailingFileSystem::OpenText(const std::string& path) const {
    ThrowIf(Operation::Read, path);
    return inner_.OpenText(path);
}

std::unique_ptr<TTextWriter> FailingFileSystem::CreateText(const std::string& path) {
    ThrowIf(Operation::Create, path);
    inner_.WriteAll(path, ""); // created empty, as a real create would
    return std::make_unique<Writer>(*this, path);
}

const FailingFileSystem::Fault* FailingFileSystem::Find(Operation operation,
                                                        const std::string& path) const {
    for (const Fault& fault : faults_)
        if (fault.operation == operation && (fault.path.empty() || fault.path == path))
            return &fault;
    return nullptr;
}

void FailingFileSystem::ThrowIf(Operation operation, const std::string& path) const {
    const Fault* fault = Find(operation, path);
    if (fault == nullptr)
        return;
    ++failures_;
    if (operation == Operation::Create)
        throw EFOpenError(Describe("Cannot create file", path, fault->errorCode));
    throw EInOutError(Describe("Cannot read", path, fault->errorCode), fault->errorCode);
}

void FailingFileSystem::Store(const std::string& path, std::string_view data) {
    if (const Fault* fault = Find(Operation::Write, path);
        fault && data.size() > fault->afterBytes) {
        ++failures_;
        inner_.WriteAll(path, data.substr(0, fault->afterBytes));
        throw EInOutError(Describe("Cannot write", path, fault->errorCode), fault->errorCode);
    }
    inner_.WriteAll(path, data);
    if (const Fault* fault = Find(Operation::Close, path)) {
        ++failures_;
        throw EInOutError(Describe("Cannot flush", path, fault->errorCode), fault->errorCode);
    }
}
