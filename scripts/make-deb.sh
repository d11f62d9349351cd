#!/bin/sh
# Makes the Debian package build-deb/tyvok_VERSION_ARCH.deb: a release build
# for /usr with the game in /usr/games and its data in /usr/share/games/tyvok,
# Debian's compiler and linker flags (dpkg-buildflags: hardening), stripped,
# its library dependencies from dpkg-shlibdeps; then lintian checks it.
#   scripts/make-deb.sh [BUILD_DIR]
# Install it with: sudo apt-get install ./build-deb/tyvok_*.deb
set -eu
cd "$(dirname "$0")/.."
build="${1:-build-deb}"
# The build needs what scripts/deps.sh play installs, dpkg-dev and lintian
# come with scripts/deps.sh test.
for tool in cmake ninja dpkg-buildflags dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (cmake, ninja-build, dpkg-dev)"; exit 1; }
done
# Debian's flags, all hardening on; CMake reads CFLAGS, CXXFLAGS and LDFLAGS
# from the environment, but not CPPFLAGS.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
CFLAGS="$CFLAGS $CPPFLAGS"
CXXFLAGS="$CXXFLAGS $CPPFLAGS"
export CFLAGS CXXFLAGS LDFLAGS
rm -rf "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games -DTYVOK_TESTS=OFF -DTYVOK_BENCH=OFF >/dev/null
cmake --build "$build"
rm -f "$build"/tyvok_*.deb
(cd "$build" && cpack -G DEB)
if command -v lintian >/dev/null; then
    lintian "$build"/tyvok_*.deb
else
    echo "lintian is not installed: the package is not checked"
fi
ls "$build"/tyvok_*.deb
