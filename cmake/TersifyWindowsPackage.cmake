# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows download: `cpack -G ZIP` in the Windows build folder makes
# tersify-<version>-windows-x64.zip, one folder holding tersify.exe, docs\help.html, examples\,
# README.txt with the Windows commands and the licence; with the window, tersify-window.dll and
# what it loads: the Qt and QScintilla DLLs, the compiler's runtime they link, and the plugins
# that draw a native window (platforms\qwindows.dll, styles\qwindowsvistastyle.dll).
configure_file(${TERSIFY_DIST_DIR}/windows/README.txt.in ${CMAKE_BINARY_DIR}/dist/README.txt
               @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/dist/LICENSE.txt
               COPYONLY)

install(TARGETS tersify RUNTIME DESTINATION .)
if(TERSIFY_GUI)
  install(TARGETS tersify_window_module LIBRARY DESTINATION . RUNTIME DESTINATION .)
  find_file(TERSIFY_QSCINTILLA_DLL libqscintilla2_qt6.dll PATH_SUFFIXES bin REQUIRED)
  install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
                $<TARGET_FILE:Qt6::PrintSupport> ${TERSIFY_QSCINTILLA_DLL} DESTINATION .)
  foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                    OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    install(FILES ${runtime_path} DESTINATION .)
  endforeach()
  install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
  install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
endif()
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
