# GoogleTest built with the program's own compiler from Debian's sources (package googletest),
# for builds where no installed GoogleTest fits the target, as when cross-compiling for Windows.
# Its build defines the GTest::gtest and GTest::gtest_main targets the tests link.
set(TERSIFY_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source folder")
if(NOT EXISTS ${TERSIFY_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${TERSIFY_GOOGLETEST_SOURCE} (apt install googletest)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${TERSIFY_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
