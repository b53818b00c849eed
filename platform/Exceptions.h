// The error classes the components raise. Each carries a message that the window shows
// as it stands; the input/output error also carries the operating system's error code.
#pragma once

#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const { return message_; }
    // Save errors get a hint appended on their way to the user.
    void SetMessage(std::string message) { message_ = std::move(message); }

private:
    std::string message_;
};

// A file could not be opened (or, for a read, does not exist).
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};

// A read or write failed; ErrorCode is the system's code (platform/SystemError.h).
class EInOutError : public Exception {
public:
    EInOutError(std::string message, int errorCode)
        : Exception(std::move(message)), errorCode_(errorCode) {}
    int ErrorCode() const { return errorCode_; }

private:
    int errorCode_;
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// The image control cannot load a file: unknown format or bad data.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};
