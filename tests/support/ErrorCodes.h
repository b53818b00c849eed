// Failures the tests cause on purpose, in the system's own codes (errno on POSIX, Windows' codes
// there), so that the messages carry the system's own words for them.
#pragma once

#include "platform/SystemError.h"

#ifdef _WIN32
// ERROR_ACCESS_DENIED, ERROR_PRIVILEGE_NOT_HELD, ERROR_DISK_FULL and ERROR_TOO_MANY_LINKS.
inline constexpr int kErrorDenied = 5;
inline constexpr int kErrorNotPermitted = 1314;
inline constexpr int kErrorNoSpace = 112;
inline constexpr int kErrorTooManyLinks = 1142;
#else
inline constexpr int kErrorDenied = EACCES;
inline constexpr int kErrorNotPermitted = EPERM;
inline constexpr int kErrorNoSpace = ENOSPC;
inline constexpr int kErrorTooManyLinks = EMLINK;
#endif
