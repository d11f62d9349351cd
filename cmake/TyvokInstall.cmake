# cmake --install and cpack. The folders follow GNUInstallDirs, so that a
# distribution can put the game in /usr/games and its data in
# /usr/share/games/tyvok:
#   cmake -S . -B build -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
#         -DCMAKE_INSTALL_DATADIR=share/games
# The binary finds its data from where it is: the path from BINDIR to the
# data is worked out here and built into it.
include(GNUInstallDirs)

set(TYVOK_INSTALL_DATA ${CMAKE_INSTALL_DATADIR}/tyvok)
file(RELATIVE_PATH TYVOK_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/tyvok)
set_property(SOURCE ${PROJECT_SOURCE_DIR}/app/data_dir.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS TYVOK_DATA_FROM_BIN="${TYVOK_DATA_FROM_BIN}")

install(TARGETS tyvok RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION ${TYVOK_INSTALL_DATA})
install(FILES dist/${TYVOK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES dist/${TYVOK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/icons/tyvok-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps RENAME ${TYVOK_APP_ID}.png)
endforeach()

# The manual page and the package's documents, compressed as Debian wants
# them (gzip -9n: no name, no time stamp, the same bytes every build).
find_program(GZIP gzip REQUIRED)
set(TYVOK_DOC_DIR ${CMAKE_BINARY_DIR}/doc)
file(MAKE_DIRECTORY ${TYVOK_DOC_DIR})
# The licence: the GPL by its name and Debian's copy of it, any other
# licence by its text.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE TYVOK_LICENSE_TEXT)
if(TYVOK_LICENSE_TEXT MATCHES "GNU GENERAL PUBLIC LICENSE[ \t\r\n]+Version 2,")
  set(TYVOK_LICENSE_NAME GPL-2+)
  string(CONCAT TYVOK_LICENSE_TEXT
      "This program is free software; you can redistribute it and/or modify it under\n"
      "the terms of the GNU General Public License as published by the Free Software\n"
      "Foundation; either version 2 of the License, or (at your option) any later\n"
      "version.\n\n"
      "On Debian systems, the complete text of the GNU General Public License\n"
      "version 2 can be found in /usr/share/common-licenses/GPL-2.\n")
else()
  set(TYVOK_LICENSE_NAME tyvok)
endif()
# The licence as the body of a Debian copyright field: every line indented, empty ones a dot.
string(REGEX REPLACE "\n+$" "" TYVOK_LICENSE_TEXT "${TYVOK_LICENSE_TEXT}")
string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" TYVOK_LICENSE_TEXT "${TYVOK_LICENSE_TEXT}")
string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" TYVOK_LICENSE_TEXT "${TYVOK_LICENSE_TEXT}")
string(REPLACE "\n" "\n " TYVOK_LICENSE_TEXT "${TYVOK_LICENSE_TEXT}")
string(TIMESTAMP TYVOK_BUILD_YEAR "%Y" UTC)
configure_file(dist/copyright.in ${TYVOK_DOC_DIR}/copyright @ONLY)
string(TIMESTAMP TYVOK_BUILD_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(dist/changelog.in ${TYVOK_DOC_DIR}/changelog @ONLY)
add_custom_command(
  OUTPUT ${TYVOK_DOC_DIR}/tyvok.6.gz ${TYVOK_DOC_DIR}/changelog.gz
  COMMAND ${GZIP} -9n -c ${CMAKE_BINARY_DIR}/tyvok.6 > ${TYVOK_DOC_DIR}/tyvok.6.gz
  COMMAND ${GZIP} -9n -c ${TYVOK_DOC_DIR}/changelog > ${TYVOK_DOC_DIR}/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/tyvok.6 ${TYVOK_DOC_DIR}/changelog
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(tyvok_docs ALL DEPENDS ${TYVOK_DOC_DIR}/tyvok.6.gz ${TYVOK_DOC_DIR}/changelog.gz)
install(FILES ${TYVOK_DOC_DIR}/tyvok.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${TYVOK_DOC_DIR}/copyright ${TYVOK_DOC_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cpack -G DEB: a Debian package whose library dependencies dpkg-shlibdeps
# works out from the binary. Build it from a build configured for /usr:
#   cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
#         -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games -DTYVOK_TESTS=OFF -DTYVOK_BENCH=OFF
#   cmake --build build-deb && (cd build-deb && cpack -G DEB)
set(CPACK_PACKAGE_NAME tyvok)
set(CPACK_PACKAGE_VENDOR "The Tyvok developers")
set(CPACK_PACKAGE_CONTACT "The Tyvok developers <tyvok@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vertically scrolling shoot-'em-up in 256 colours")
set(CPACK_PACKAGE_DESCRIPTION
    "Steer your craft up a scrolling stage over two parallax backgrounds, against\n"
    "waves of enemy craft with aimed shots, stones and ground targets, in 640 x 480\n"
    "and 256 colours, with a Korean title menu, sound effects and MIDI music. It\n"
    "plays on the keyboard or a gamepad, in a window or on the whole screen.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/tyvok/tyvok")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The music needs a General MIDI soundfont; the game plays without one.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "timgm6mb-soundfont | fluid-soundfont-gm | musescore-general-soundfont")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
