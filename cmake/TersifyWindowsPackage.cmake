# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows download: `cpack -G ZIP` in the Windows build folder makes
# tersify-<version>-windows-x64.zip, one folder holding tersify.exe, docs\help.html, examples\,
# README.txt with the Windows commands and the licence.
configure_file(${TERSIFY_DIST_DIR}/windows/README.txt.in ${CMAKE_BINARY_DIR}/dist/README.txt
               @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/dist/LICENSE.txt
               COPYONLY)

install(TARGETS tersify RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/docs/help.html DESTINATION docs)
install(FILES ${PROJECT_SOURCE_DIR}/examples/orders.sql ${PROJECT_SOURCE_DIR}/examples/orders.ini
        DESTINATION examples)
install(FILES ${CMAKE_BINARY_DIR}/dist/README.txt ${CMAKE_BINARY_DIR}/dist/LICENSE.txt
        DESTINATION .)

set(CPACK_PACKAGE_NAME tersify)
set(CPACK_PACKAGE_VENDOR "Tersify developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME tersify-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR ZIP)
include(CPack)
