// The operating system's error codes as EInOutError carries them (errno on POSIX, the system's
// own codes on Windows) and their texts.
#pragma once

#include <string>

#ifdef _WIN32
// ERROR_WRITE_PROTECT, ERROR_NOT_READY, ERROR_FILE_EXISTS, ERROR_FILE_NOT_FOUND and
// ERROR_IO_DEVICE.
inline constexpr int kErrorWriteProtected = 19;
inline constexpr int kErrorNotReady = 21;
inline constexpr int kErrorExists = 80;
inline constexpr int kErrorNotFound = 2;
inline constexpr int kErrorInOut = 1117;
#else
#include <cerrno>
// A read-only file system is what a write-protected medium is today; a drive without its
// medium reports ENOMEDIUM.
inline constexpr int kErrorWriteProtected = EROFS;
inline constexpr int kErrorNotReady = ENOMEDIUM;
inline constexpr int kErrorExists = EEXIST;
inline constexpr int kErrorNotFound = ENOENT;
inline constexpr int kErrorInOut = EIO;
#endif

// The system's own words for `code`.
std::string SystemErrorText(int code);

// The code of this thread's last failed system call (errno, GetLastError), for the calls that
// report failure by their result alone, such as TFileSystem::DeleteFile.
int LastSystemError();
// Sets that code, as a call failing on purpose (in a test's fake) does.
void SetLastSystemError(int code);
