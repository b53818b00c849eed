# Installing Tersify the platform's way (GNUInstallDirs) and packaging it as a .deb:
# the program, its help page and examples, a menu entry, an icon, a man page.
set(TERSIFY_LICENSE "LicenseRef-unspecified" CACHE STRING
    "License the package states (an SPDX name)")
set(TERSIFY_MAINTAINER "Tersify developers <tersify@example.org>" CACHE STRING
    "Maintainer the package names")
set(TERSIFY_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)
set(TERSIFY_PACKAGE_PREFIX /usr)
# The man page tells where the package puts the help page.
set(TERSIFY_FULL_DOCDIR ${TERSIFY_PACKAGE_PREFIX}/${CMAKE_INSTALL_DOCDIR})

configure_file(${TERSIFY_DIST_DIR}/tersify.1.in ${CMAKE_BINARY_DIR}/dist/tersify.1 @ONLY)
configure_file(${TERSIFY_DIST_DIR}/copyright.in ${CMAKE_BINARY_DIR}/dist/copyright @ONLY)

install(TARGETS tersify RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TERSIFY_GUI)
  install(TARGETS tersify_window_module LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/tersify)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/docs/help.html ${CMAKE_BINARY_DIR}/dist/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/examples/orders.sql ${PROJECT_SOURCE_DIR}/examples/orders.ini
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES ${CMAKE_BINARY_DIR}/dist/tersify.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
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
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tersify rewrites an SQL script exported from a desktop database so that every name longer\n"
    "than a limit (31 characters by default) becomes the short name written for it in an INI\n"
    "translate table, leaving a comment with the long name after each replacement. A window\n"
    "lists the long names of a script; a batch mode converts without a display.\n"
    "License: ${TERSIFY_LICENSE}")
set(CPACK_PACKAGING_INSTALL_PREFIX ${TERSIFY_PACKAGE_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TERSIFY_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_GENERATOR DEB)
include(CPack)
