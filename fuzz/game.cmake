# The game library and the headless backend, built from the repository's
# sources with whatever flags the including project set. Shared by the fuzz
# targets and the soak run, which build the game apart from the main build.
set(TYVOK_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

set(TYVOK_GAME_SOURCES)
foreach(dir app draw han objects sound platform)
  file(GLOB dir_sources CONFIGURE_DEPENDS ${TYVOK_ROOT}/${dir}/*.cpp)
  list(APPEND TYVOK_GAME_SOURCES ${dir_sources})
endforeach()
list(FILTER TYVOK_GAME_SOURCES EXCLUDE REGEX "/app/main\\.cpp$")
add_library(tyvok_game STATIC ${TYVOK_GAME_SOURCES})
target_include_directories(tyvok_game PUBLIC ${TYVOK_ROOT})
target_compile_definitions(tyvok_game PUBLIC TYVOK_VERSION="test")

find_package(PNG REQUIRED)
file(GLOB TYVOK_HEADLESS_SOURCES CONFIGURE_DEPENDS ${TYVOK_ROOT}/platform/headless/*.cpp)
list(FILTER TYVOK_HEADLESS_SOURCES EXCLUDE REGEX "/harness_main\\.cpp$")
add_library(tyvok_headless_backend STATIC ${TYVOK_HEADLESS_SOURCES})
target_link_libraries(tyvok_headless_backend PUBLIC tyvok_game PNG::PNG)
