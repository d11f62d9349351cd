# The game's data (<build>/data) and the icons (<build>/icons): made here by
# tools/mkdata, or, with TYVOK_DATA_FROM naming another build folder of this
# source tree, copied from that build's. The data does not depend on the
# compiler or its flags, so the sanitizer build takes the plain build's
# instead of building and running mkdata once more under the sanitizers.
set(TYVOK_DATA_FROM "" CACHE PATH "A build folder whose data and icons this build takes instead of making them")

if(TYVOK_DATA_FROM)
  get_filename_component(data_from "${TYVOK_DATA_FROM}" ABSOLUTE BASE_DIR "${CMAKE_BINARY_DIR}")
  if(NOT EXISTS "${data_from}/data.stamp")
    message(FATAL_ERROR "TYVOK_DATA_FROM: ${data_from} holds no data made by a build (build its data target first)")
  endif()
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/data.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/data ${CMAKE_BINARY_DIR}/icons
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${data_from}/data ${CMAKE_BINARY_DIR}/data
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${data_from}/icons ${CMAKE_BINARY_DIR}/icons
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/data.stamp
    DEPENDS ${data_from}/data.stamp
    COMMENT "Taking the data and icons of ${data_from}")
  add_custom_target(data ALL DEPENDS ${CMAKE_BINARY_DIR}/data.stamp)
  return()
endif()

# GNU Unifont's glyphs, for the two fonts: where Debian and Fedora
# (unifont-source) put unifont.hex, and where some other distributions keep
# the font files; a compressed one is unpacked into the build folder.
find_file(TYVOK_UNIFONT NAMES unifont.hex unifont.hex.gz
          PATHS /usr/share/unifont /usr/share/fonts/unifont /usr/share/fonts/Unifont /usr/local/share/unifont
          NO_DEFAULT_PATH DOC "GNU Unifont's unifont.hex (or unifont.hex.gz), from which mkdata makes the fonts")
if(NOT TYVOK_UNIFONT)
  message(FATAL_ERROR "GNU Unifont's unifont.hex was not found (install the package unifont, or name the file "
                      "with -DTYVOK_UNIFONT=/path/to/unifont.hex)")
endif()
if(NOT EXISTS "${TYVOK_UNIFONT}")
  message(FATAL_ERROR "TYVOK_UNIFONT: ${TYVOK_UNIFONT} does not exist")
endif()
if(TYVOK_UNIFONT MATCHES "\\.gz$")
  # Unpacked at configure time (and again when the file changes).
  find_program(GZIP gzip REQUIRED)
  set(TYVOK_UNIFONT_HEX ${CMAKE_BINARY_DIR}/unifont.hex)
  execute_process(COMMAND ${GZIP} -dc ${TYVOK_UNIFONT} OUTPUT_FILE ${TYVOK_UNIFONT_HEX} RESULT_VARIABLE gunzip)
  if(NOT gunzip EQUAL 0)
    message(FATAL_ERROR "TYVOK_UNIFONT: ${TYVOK_UNIFONT} cannot be unpacked")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TYVOK_UNIFONT})
else()
  set(TYVOK_UNIFONT_HEX ${TYVOK_UNIFONT})
endif()

add_subdirectory(tools/mkdata)
# mkdata also draws the icons (into <build>/icons, beside the data).
target_link_libraries(mkdata PRIVATE PNG::PNG)
