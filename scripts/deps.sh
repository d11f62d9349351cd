#!/bin/sh
# Installs the Debian packages that are missing for what is asked:
#   scripts/deps.sh play   building and playing the game
#   scripts/deps.sh test   that, and every test (./test.sh)
# Needs root (or sudo) only when something must be installed.
set -eu

PLAY="build-essential cmake ninja-build pkg-config libsdl2-dev libsdl2-mixer-dev libpng-dev
unifont timgm6mb-soundfont"
TEST="$PLAY libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool desktop-file-utils appstream
clang libclang-rt-14-dev valgrind dpkg-dev"

case "${1:-}" in
play) PACKAGES=$PLAY ;;
test) PACKAGES=$TEST ;;
*)
    echo "usage: scripts/deps.sh play|test" >&2
    exit 2
    ;;
esac

missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing
