#!/bin/sh
# Makes the Debian source and binary packages of this tree with debian/, as a
# distribution builds them: dpkg-buildpackage -us -uc on a copy of the tree
# (the files git tracks and the new ones it does not ignore) in OUT_DIR, the
# test suites included unless DEB_BUILD_OPTIONS has nocheck; then lintian
# checks the source and binary packages (failing on an error or a warning).
#   scripts/make-deb.sh [OUT_DIR]          (default: build-deb)
# OUT_DIR then holds tyvok_VERSION.dsc, tyvok_VERSION.tar.xz,
# tyvok_VERSION_ARCH.deb and the .changes. Install it with:
#   sudo apt-get install ./build-deb/tyvok_*.deb
# DEB_BUILD_OPTIONS and DEB_BUILD_PROFILES are dpkg-buildpackage's:
# ./test.sh builds with parallel=N and the profile pkg.tyvok.strict
# (warnings are errors, _FORTIFY_SOURCE=3).
set -eu
out=${1:-build-deb}
case $out in
/*) ;;
*) out="$PWD/$out" ;;
esac
cd "$(dirname "$0")/.."
for tool in dpkg-buildpackage dh lintian; do
    command -v "$tool" >/dev/null || { echo "make-deb.sh: $tool is missing (scripts/deps.sh test installs dpkg-dev, debhelper and lintian)" >&2; exit 1; }
done
version=$(dpkg-parsechangelog -S Version)
tree="$out/tyvok-$version"
rm -rf "$out"
mkdir -p "$tree"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard | while IFS= read -r f; do
        [ -e "$f" ] || [ -L "$f" ] && printf '%s\n' "$f"
    done | tar -cf - -T - | tar -xf - -C "$tree"
else
    tar -cf - --exclude='./build*' --exclude=./tests/web/node_modules . | tar -xf - -C "$tree"
fi
(cd "$tree" && dpkg-buildpackage -us -uc)
lintian --fail-on error,warning "$out/tyvok_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).changes"
ls "$out"/tyvok_*.deb
