/*
 * Checks each call against the stored faults before passing it to inner_. Find gives the first
 * fault that matches, and ThrowIf counts it and throws, so a refused operation leaves the inner
 * file system untouched. Deleting and writing handle their faults themselves: DeleteFile returns
 * false, and a write first passes on the bytes below its limit. Files from CreateExclusive refer
 * back to this object, so it must outlive them, and faults added later apply to them too.
 */
#include "support/FailingFileSystem.h"

#include "platform/Exceptions.h"
#include "platform/SystemError.h"

namespace {

std::string Describe(const std::string& what, const std::string& path, int code) {
    return what + " \"" + path + "\": " + SystemErrorText(code);
}

} // namespace

class FailingFileSystem::NewFile : public TNewFile {
public:
    NewFile(FailingFileSystem& files, std::string path, std::unique_ptr<TNewFile> inner)
        : files_(files), path_(std::move(path)), inner_(std::move(inner)) {}

    // With a limit of 10 bytes and 6 already written, a write of 8 passes on 4 and then throws. A
    // limit of 0, as Fail sets it, refuses the first write that has any data, while an empty write
    // still goes through.
    void Write(std::string_view data) override {
        if (const Fault* fault = files_.Find(Operation::Write, path_);
            fault != nullptr && written_ + data.size() > fault->afterBytes) {
            ++files_.failures_;
            // The min keeps the unsigned subtraction from wrapping when more than the limit is
            // already written, as when a fault is added halfway through a file.
            inner_->Write(
                data.substr(0, fault->afterBytes - std::min(written_, fault->afterBytes)));
            written_ = fault->afterBytes;
            throw EInOutError(Describe("Cannot write", path_, fault->errorCode), fault->errorCode);
        }
        inner_->Write(data);
        // Counted after the inner write, so a write that throws there doesn't raise the total.
        written_ += data.size();
    }

    void Sync() override {
        files_.ThrowIf(Operation::Sync, path_);
        inner_->Sync();
    }

private:
    FailingFileSystem& files_;
    std::string path_;
    std::unique_ptr<TNewFile> inner_;
    size_t written_ = 0;
};

void FailingFileSystem::Fail(Operation operation, std::string path, int errorCode) {
    faults_.push_back({operation, std::move(path), errorCode, 0});
}

void FailingFileSystem::FailWriteAfter(std::string path, size_t bytes, int errorCode) {
    faults_.push_back({Operation::Write, std::move(path), errorCode, bytes});
}

// Reports failure by its return value, with the reason left as the last system error, instead of
// throwing.
bool FailingFileSystem::DeleteFile(const std::string& path) {
    if (const Fault* fault = Find(Operation::Delete, path)) {
        ++failures_;
        SetLastSystemError(fault->errorCode);
        return false;
    }
    return inner_.DeleteFile(path);
}

std::string FailingFileSystem::ReadAll(const std::string& path) const {
    ThrowIf(Operation::Read, path);
    return inner_.ReadAll(path);
}

std::unique_ptr<TMappedText> FailingFileSystem::MapText(const std::string& path) const {
    ThrowIf(Operation::Read, path);
    return inner_.MapText(path);
}

std::unique_ptr<TTextReader> FailingFileSystem::OpenText(const std::string& path) const {
    ThrowIf(Operation::Read, path);
    return inner_.OpenText(path);
}

// The check runs before the inner call, so a refused creation leaves no file behind.
std::unique_ptr<TNewFile> FailingFileSystem::CreateExclusive(const std::string& path) {
    ThrowIf(Operation::Create, path);
    return std::make_unique<NewFile>(*this, path, inner_.CreateExclusive(path));
}

void FailingFileSystem::CopyPermissions(const std::string& model, const std::string& path) {
    ThrowIf(Operation::Permissions, path);
    inner_.CopyPermissions(model, path);
}

// A link fault is looked up by the new name, not by the file linked to.
void FailingFileSystem::Link(const std::string& from, const std::string& to) {
    ThrowIf(Operation::Link, to);
    inner_.Link(from, to);
}

// The two names have separate faults. When both hold, the source's is the one thrown and counted.
void FailingFileSystem::Replace(const std::string& from, const std::string& to) {
    ThrowIf(Operation::RenameFrom, from);
    ThrowIf(Operation::RenameTo, to);
    inner_.Replace(from, to);
}

// Faults are tried in the order they were added, so a later one for the same path doesn't override
// an earlier one. The pointer leads into faults_ and is good only until that list changes.
const FailingFileSystem::Fault* FailingFileSystem::Find(Operation operation,
                                                        const std::string& path) const {
    for (const Fault& fault : faults_) {
        if (fault.operation != operation)
            continue;
        const size_t star = fault.path.find('*');
        // The length test keeps the parts around the star from overlapping: "a*a" matches "aa" (2
        // + 1 >= 3) but not "a" (1 + 1 < 3). Only the first star is a wildcard, and any further
        // one must occur in the path as it stands.
        const bool matches = star == std::string::npos
                                 ? fault.path.empty() || path == fault.path
                                 : path.size() + 1 >= fault.path.size() &&
                                       path.starts_with(fault.path.substr(0, star)) &&
                                       path.ends_with(fault.path.substr(star + 1));
        if (matches)
            return &fault;
    }
    return nullptr;
}

// Const so that the reading methods can call it, which is why failures_ is mutable.
void FailingFileSystem::ThrowIf(Operation operation, const std::string& path) const {
    const Fault* fault = Find(operation, path);
    if (fault == nullptr)
        return;
    ++failures_;
    if (operation == Operation::Read)
        throw EInOutError(Describe("Cannot read", path, fault->errorCode), fault->errorCode);
    throw EInOutError(Describe("Cannot change", path, fault->errorCode), fault->errorCode);
}
