# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix: the
# POSIX thread model, which std::thread needs). The tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TERSIFY_MINGW_PREFIX x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${TERSIFY_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TERSIFY_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TERSIFY_MINGW_PREFIX}-windres)

# A Qt for MinGW given on the command line (-DCMAKE_FIND_ROOT_PATH=<its prefix>) stays beside the
# compiler's own root.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${TERSIFY_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs carry the compiler's runtime inside, so Wine needs no DLL search path.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Test programs and gtest_discover_tests run through Wine. Debian's wine64 package installs no
# "wine" command, only the loader below.
find_program(TERSIFY_WINE NAMES wine wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(TERSIFY_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TERSIFY_WINE})
endif()
