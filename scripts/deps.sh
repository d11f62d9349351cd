#!/bin/sh
# Installs the Debian packages the build, the game and the tests need, when
# any is missing. Needs root (or sudo) only when something must be installed.
set -eu

PACKAGES="build-essential cmake ninja-build pkg-config libsdl2-dev libsdl2-mixer-dev libpng-dev
libgtest-dev libgmock-dev libbenchmark-dev unifont timgm6mb-soundfont xvfb xauth xdotool
desktop-file-utils appstream clang libclang-rt-14-dev valgrind"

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
