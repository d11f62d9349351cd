#!/bin/sh
# Installs the Debian packages that are missing for what is asked:
#   scripts/deps.sh play   building and playing the game
#   scripts/deps.sh web    that, and building the browser version (scripts/web.sh)
#   scripts/deps.sh board  that, and building the score board server (board/)
#   scripts/deps.sh test   building and playing, and every test (./test.sh), the
#                          browser version's test included
# Needs root (or sudo) only when something must be installed.
set -eu

PLAY="build-essential cmake ninja-build pkg-config libsdl2-dev libsdl2-mixer-dev libpng-dev
unifont timgm6mb-soundfont"
# The browser version: Emscripten (its optimiser needs acorn), FluidSynth and
# the Opus encoder to render the music.
WEB="emscripten node-acorn fluidsynth opus-tools brotli"
# The score board server: HTTP, JSON, SQLite, PostgreSQL's client, SHA-256;
# libcurl for the game's --submit.
BOARD="libcpp-httplib-dev nlohmann-json3-dev libsqlite3-dev libpq-dev libssl-dev libcurl4-openssl-dev"
TEST="$PLAY libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool desktop-file-utils appstream
clang libclang-rt-14-dev valgrind dpkg-dev debhelper lintian openbox $WEB chromium x11-utils $BOARD postgresql"

case "${1:-}" in
play) PACKAGES=$PLAY ;;
web) PACKAGES="$PLAY $WEB" ;;
board) PACKAGES="$PLAY $WEB $BOARD" ;;
test) PACKAGES=$TEST ;;
*)
    echo "usage: scripts/deps.sh play|web|board|test" >&2
    exit 2
    ;;
esac

missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
# The browser version's test takes puppeteer from npm. npm comes with Debian's
# nodejs as a package of its own, or inside a nodejs from elsewhere: only its
# command counts.
if [ "$1" = test ] && ! command -v npm >/dev/null 2>&1; then
    missing="$missing nodejs npm"
fi
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing
