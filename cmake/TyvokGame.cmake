# The one definition of the game's libraries and compiler options, included
# after project() by the main build (CMakeLists.txt), the fuzz build (fuzz/)
# and the soak build (tests/soak/).
#
#   tyvok_platform          the services the game calls, the backend helpers,
#                           the start-up options and util/
#   tyvok_game              base/ app/ draw/ han/ objects/ sound/
#   tyvok_desktop           desktop/: the desktop program above the game
#                           (its entry point, desktop/main/, is tyvok's own)
#   tyvok_backend_headless  the headless backend
#   tyvok_backend_sdl       the SDL backend (when TYVOK_WITH_SDL)
#   tyvok_sdl_helpers       the SDL backend's helpers that need no SDL
#                           (platform/sdl/helpers/; not in the browser)
#   tyvok_backend_web       the web backend (when building with Emscripten, web/)
#
# A backend is an OBJECT library: a program links the game and exactly one
# backend, and the backend's objects are always part of it, whatever the
# order of the libraries on the link line.
include_guard(GLOBAL)

get_filename_component(TYVOK_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

option(TYVOK_WERROR "Treat compiler warnings as errors (the test command sets it)" OFF)
option(TYVOK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TYVOK_WITH_SDL "Build the SDL backend" ON)
option(TYVOK_WITH_HEADLESS "Build the headless backend" ON)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()

add_compile_options(-Wall -Wextra)
if(TYVOK_WERROR)
  add_compile_options(-Werror)
endif()
if(TYVOK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# The folders of each library; the layering test reads the same lists.
set(TYVOK_PLATFORM_DIRS platform platform/common platform/options platform/replay)
set(TYVOK_GAME_DIRS base app draw han objects sound)
set(TYVOK_DESKTOP_DIRS desktop)
# The backends, each the folder platform/<name>/ made into tyvok_backend_<name>
# (tyvok_backend below).
set(TYVOK_BACKENDS headless sdl web)
list(TRANSFORM TYVOK_BACKENDS PREPEND platform/ OUTPUT_VARIABLE TYVOK_BACKEND_DIRS)
# Desktop integration: one reverse-domain id names the desktop entry, the
# AppStream file and the icons, and is the window's class and app id (every
# backend is given it).
set(TYVOK_APP_ID io.github.tyvok.Tyvok)

function(tyvok_sources out)
  set(sources)
  foreach(dir ${ARGN})
    file(GLOB dir_sources CONFIGURE_DEPENDS ${TYVOK_ROOT}/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

if(PROJECT_VERSION)
  set(TYVOK_VERSION_STRING ${PROJECT_VERSION})
else()
  set(TYVOK_VERSION_STRING test)
endif()

tyvok_sources(platform_sources ${TYVOK_PLATFORM_DIRS})
add_library(tyvok_platform STATIC ${platform_sources})
target_include_directories(tyvok_platform PUBLIC ${TYVOK_ROOT})

if(NOT EMSCRIPTEN)
  # PNG files: the SDL backend's screenshots, the headless backend's frames
  # (util/png_file.h). The browser takes its own screenshots.
  find_package(PNG REQUIRED)
  # The SDL backend's helpers that need no SDL (platform/sdl/helpers/): a
  # library of their own, so that the tests reach them on every build.
  tyvok_sources(sdl_helper_sources platform/sdl/helpers)
  add_library(tyvok_sdl_helpers STATIC EXCLUDE_FROM_ALL ${sdl_helper_sources})
  target_link_libraries(tyvok_sdl_helpers PUBLIC tyvok_platform PNG::PNG)
endif()

tyvok_sources(game_sources ${TYVOK_GAME_DIRS})
add_library(tyvok_game STATIC ${game_sources})
target_link_libraries(tyvok_game PUBLIC tyvok_platform)
target_compile_definitions(tyvok_game PUBLIC TYVOK_VERSION="${TYVOK_VERSION_STRING}")


# tyvok_backend(NAME [LIBRARY...]): the OBJECT library tyvok_backend_NAME of
# every source in platform/NAME/, on the platform and the libraries named.
function(tyvok_backend name)
  if(NOT name IN_LIST TYVOK_BACKENDS)
    message(FATAL_ERROR "tyvok_backend: ${name} is not in TYVOK_BACKENDS")
  endif()
  tyvok_sources(backend_sources platform/${name})
  add_library(tyvok_backend_${name} OBJECT ${backend_sources})
  target_link_libraries(tyvok_backend_${name} PUBLIC tyvok_platform ${ARGN})
  target_compile_definitions(tyvok_backend_${name} PRIVATE TYVOK_APP_ID="${TYVOK_APP_ID}")
endfunction()

tyvok_sources(desktop_sources ${TYVOK_DESKTOP_DIRS})
add_library(tyvok_desktop STATIC ${desktop_sources})
target_link_libraries(tyvok_desktop PUBLIC tyvok_game)
# tyvok --submit reaches a score board with libcurl, when its header is there
# at build time; without it the option says that this build cannot. The
# library is loaded only when --submit runs (desktop/curl_library.h), so that
# it and its dozen dependencies are not mapped into every game.
if(NOT EMSCRIPTEN)
  find_path(TYVOK_CURL_INCLUDE_DIR curl/curl.h)
  if(TYVOK_CURL_INCLUDE_DIR)
    target_include_directories(tyvok_desktop PUBLIC ${TYVOK_CURL_INCLUDE_DIR})
    target_compile_definitions(tyvok_desktop PUBLIC TYVOK_WITH_CURL)
    target_link_libraries(tyvok_desktop PRIVATE ${CMAKE_DL_LIBS})
  endif()
endif()

if(TYVOK_WITH_HEADLESS)
  tyvok_backend(headless PNG::PNG)
endif()

if(TYVOK_WITH_SDL)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
  tyvok_backend(sdl tyvok_sdl_helpers PkgConfig::SDL2 PkgConfig::SDL2_MIXER)
endif()

if(EMSCRIPTEN)
  tyvok_backend(web)
  # The browser's side of the backend, linked with --js-library.
  set(TYVOK_WEB_LIBRARY ${TYVOK_ROOT}/platform/web/library.js)
endif()
