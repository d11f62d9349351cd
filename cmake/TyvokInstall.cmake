# cmake --install. The folders follow GNUInstallDirs, so that a distribution
# can put the game in /usr/games and its data in /usr/share/games/tyvok (as
# debian/rules does):
#   cmake -S . -B build -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
#         -DCMAKE_INSTALL_DATADIR=share/games
# The binary finds its data from where it is: the path from BINDIR to the
# data is worked out here and built into it.
include(GNUInstallDirs)

set(TYVOK_INSTALL_DATA ${CMAKE_INSTALL_DATADIR}/tyvok)
set(TYVOK_DATA_DIR ${CMAKE_INSTALL_FULL_DATADIR}/tyvok)
file(RELATIVE_PATH TYVOK_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${TYVOK_DATA_DIR})
set_property(SOURCE ${PROJECT_SOURCE_DIR}/desktop/data_dir.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS TYVOK_DATA_FROM_BIN="${TYVOK_DATA_FROM_BIN}")

# The game, and the harness that replays its demos (its manual page says how).
install(TARGETS tyvok tyvok-headless RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION ${TYVOK_INSTALL_DATA})
install(FILES dist/${TYVOK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${TYVOK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/icons/tyvok-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps RENAME ${TYVOK_APP_ID}.png)
endforeach()

# The manual pages and the documents, compressed as Debian wants them
# (gzip -9n: no name, no time stamp, the same bytes every build). The
# copyright file is debian/copyright (machine-readable, the Unifont fonts'
# stanza included), the changelog debian/changelog.
find_program(GZIP gzip REQUIRED)
set(TYVOK_DOC_DIR ${CMAKE_BINARY_DIR}/doc)
file(MAKE_DIRECTORY ${TYVOK_DOC_DIR})
set(doc_sources ${PROJECT_SOURCE_DIR}/debian/changelog ${PROJECT_SOURCE_DIR}/NEWS)
set(compressed)
foreach(page tyvok tyvok-headless)
  configure_file(dist/${page}.6.in ${CMAKE_BINARY_DIR}/${page}.6 @ONLY)
  add_custom_command(OUTPUT ${TYVOK_DOC_DIR}/${page}.6.gz
                     COMMAND ${GZIP} -9n -c ${CMAKE_BINARY_DIR}/${page}.6 > ${TYVOK_DOC_DIR}/${page}.6.gz
                     DEPENDS ${CMAKE_BINARY_DIR}/${page}.6)
  list(APPEND compressed ${TYVOK_DOC_DIR}/${page}.6.gz)
  install(FILES ${TYVOK_DOC_DIR}/${page}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()
foreach(doc ${doc_sources})
  get_filename_component(name ${doc} NAME)
  add_custom_command(OUTPUT ${TYVOK_DOC_DIR}/${name}.gz
                     COMMAND ${GZIP} -9n -c ${doc} > ${TYVOK_DOC_DIR}/${name}.gz
                     DEPENDS ${doc})
  list(APPEND compressed ${TYVOK_DOC_DIR}/${name}.gz)
  install(FILES ${TYVOK_DOC_DIR}/${name}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endforeach()
add_custom_target(tyvok_docs ALL DEPENDS ${compressed})
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
