# SPDX-License-Identifier: GPL-3.0-or-later
# Installing Tersify the platform's way (GNUInstallDirs) and packaging it as a .deb:
# the program, its help page and examples, a menu entry, an icon, a man page.
# The window links QScintilla, whose free licence is the GPL version 3.
set(TERSIFY_LICENSE "GPL-3.0-or-later")
set(TERSIFY_LICENSE_NAME "GNU General Public License, version 3 or later")
set(TERSIFY_MAINTAINER "Tersify developers <tersify@users.noreply.github.com>" CACHE STRING
    "Maintainer the package names: a name and an address")
set(TERSIFY_HOMEPAGE "https://github.com/tersify/tersify" CACHE STRING
    "The project's home page the package names")
set(TERSIFY_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)
set(TERSIFY_PACKAGE_PREFIX /usr)
# The man page tells where the package puts the help page.
set(TERSIFY_FULL_DOCDIR ${TERSIFY_PACKAGE_PREFIX}/${CMAKE_INSTALL_DOCDIR})

if(WIN32)
  include(TersifyWindowsPackage)
  return()
endif()

configure_file(${TERSIFY_DIST_DIR}/tersify.1.in ${CMAKE_BINARY_DIR}/dist/tersify.1 @ONLY)
configure_file(${TERSIFY_DIST_DIR}/copyright.in ${CMAKE_BINARY_DIR}/dist/copyright @ONLY)
configure_file(${TERSIFY_DIST_DIR}/changelog.in ${CMAKE_BINARY_DIR}/dist/changelog @ONLY)
# Debian ships the man page and the changelog compressed, without a time stamp inside.
find_program(TERSIFY_GZIP gzip REQUIRED)
set(TERSIFY_GZ_DIR ${CMAKE_BINARY_DIR}/dist/gz)
foreach(file tersify.1 changelog)
  add_custom_command(OUTPUT ${TERSIFY_GZ_DIR}/${file}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/dist/${file} ${TERSIFY_GZ_DIR}/${file}
    COMMAND ${TERSIFY_GZIP} -9 -n -f ${TERSIFY_GZ_DIR}/${file}
    DEPENDS ${CMAKE_BINARY_DIR}/dist/${file} VERBATIM)
endforeach()
add_custom_target(tersify_compressed_docs ALL
  DEPENDS ${TERSIFY_GZ_DIR}/tersify.1.gz ${TERSIFY_GZ_DIR}/changelog.gz)

install(TARGETS tersify RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TERSIFY_GUI)
  install(TARGETS tersify_window_module LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/tersify)
endif()
# A stripped install (the package's) drops the compilers' names too, which nothing reads.
set(TERSIFY_INSTALLED_BINARIES "${CMAKE_INSTALL_BINDIR}/tersify")
if(TERSIFY_GUI)
  list(APPEND TERSIFY_INSTALLED_BINARIES "${CMAKE_INSTALL_LIBDIR}/tersify/tersify-window.so")
endif()
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(file ${TERSIFY_INSTALLED_BINARIES})
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${file}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")
install(FILES ${PROJECT_SOURCE_DIR}/docs/help.html ${CMAKE_BINARY_DIR}/dist/copyright
              ${TERSIFY_GZ_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/examples/orders.sql ${PROJECT_SOURCE_DIR}/examples/orders.ini
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES ${TERSIFY_GZ_DIR}/tersify.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TERSIFY_DIST_DIR}/tersify.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${TERSIFY_DIST_DIR}/tersify.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
foreach(size 48 256)
  install(FILES ${TERSIFY_DIST_DIR}/tersify-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps
          RENAME tersify.png)
endforeach()

# `cpack -G DEB` in the build folder: tersify_<version>_<arch>.deb, its dependencies found
# by dpkg-shlibdeps from the libraries the program links.
set(CPACK_PACKAGE_NAME tersify)
set(CPACK_PACKAGE_VENDOR "Tersify developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shortens the long names of SQL scripts with a translate table")
# Debian's description lines stay under 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tersify rewrites an SQL script exported from a desktop database so that\n"
    "every name longer than a limit (31 characters by default) becomes the short\n"
    "name written for it in an INI translate table, leaving a comment with the\n"
    "long name after each replacement. A window lists the long names of a\n"
    "script; a batch mode converts without a display.\n"
    "License: ${TERSIFY_LICENSE}")
set(CPACK_PACKAGING_INSTALL_PREFIX ${TERSIFY_PACKAGE_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TERSIFY_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TERSIFY_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_GENERATOR DEB)
include(CPack)
