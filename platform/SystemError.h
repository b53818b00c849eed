// The operating system's error codes as EInOutError carries them (errno on POSIX, the system's
// own codes on Windows) and their texts.
#pragma once

#include <string>

#ifdef _WIN32
// ERROR_WRITE_PROTECT, ERROR_NOT_READY and ERROR_FILE_EXISTS.
inline constexpr int kErrorWriteProtected = 19;
inline constexpr int kErrorNotReady = 21;
inline constexpr int kErrorExists = 80;
#else
#include <cerrno>
// A read-only file system is what a write-protected medium is today; a drive without its
// medium reports ENOMEDIUM.
inline constexpr int kErrorWriteProtected = EROFS;
inline constexpr int kErrorNotReady = ENOMEDIUM;
inline constexpr int kErrorExists = EEXIST;
#endif

// The system's own words for `code`.
std::string SystemErrorText(int code);
