// The operating system's error codes as EInOutError carries them (errno on POSIX, the system's
// own codes on Windows) and their texts.
#pragma once

#include <string>

#ifdef _WIN32
// ERROR_WRITE_PROTECT and ERROR_NOT_READY.
inline constexpr int kErrorWriteProtected = 19;
inline constexpr int kErrorNotReady = 21;
#else
#include <cerrno>
// A read-only file system is what a write-protected medium is today; a drive without its
// medium reports ENOMEDIUM.
inline constexpr int kErrorWriteProtected = EROFS;
inline constexpr int kErrorNotReady = ENOMEDIUM;
#endif

// The system's own words for `code`.
std::string SystemErrorText(int code);
