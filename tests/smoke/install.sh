#!/bin/sh
# An install into a temporary prefix: the files a desktop expects, named by
# one id and accepted by the desktop's validators; the installed binary's
# command line; then the installed game, started from another folder, finds
# its data and plays under Xvfb, sleeps while paused, and quits on Escape.
#   install.sh BUILD_DIR
set -u
build="$1"
here=$(cd "$(dirname "$0")" && pwd)
id=io.github.tyvok.Tyvok
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; exit 1; }
# The build's own folders (a Debian build puts the game in games/, its data in share/games/).
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
bindir=$(cached CMAKE_INSTALL_BINDIR)
bindir=${bindir:-bin}
datadir=$(cached CMAKE_INSTALL_DATADIR)
datadir=${datadir:-share}

for f in $bindir/tyvok $bindir/tyvok-headless $datadir/tyvok/Tyvok.Pal share/applications/$id.desktop \
         share/metainfo/$id.metainfo.xml share/man/man6/tyvok.6.gz share/man/man6/tyvok-headless.6.gz \
         share/doc/tyvok/copyright share/doc/tyvok/changelog.gz share/doc/tyvok/NEWS.gz; do
    [ -s "$prefix/$f" ] || fail "missing $f"
done
for f in tyvok tyvok-headless; do
    [ -x "$prefix/$bindir/$f" ] || fail "$bindir/$f is not executable"
done
for size in 16 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    if [ ! -s "$icon" ]; then fail "missing icon $size"; continue; fi
    # PNG: the width and height are the big-endian words at bytes 16 and 20.
    dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
    [ "$dims" = "${size}x${size}" ] || fail "icon $size is $dims"
done
grep -q "^Icon=$id\$" "$prefix/share/applications/$id.desktop" || fail "the desktop entry names another icon"
grep -q "^StartupWMClass=$id\$" "$prefix/share/applications/$id.desktop" || fail "the desktop entry names another class"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo names another desktop entry"
grep -q "<project_license>GPL-2.0-or-later</project_license>" "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo names another licence"
# The licence in the copyright file: its text, or (as Debian wants it) its
# name and Debian's copy of it.
grep -q -e "GNU GENERAL PUBLIC LICENSE" -e "^License: GPL-2+$" "$prefix/share/doc/tyvok/copyright" &&
    grep -q -e "GNU GENERAL PUBLIC LICENSE" -e "/usr/share/common-licenses/GPL-2" "$prefix/share/doc/tyvok/copyright" ||
    fail "the copyright file lacks the licence"
# Every screenshot named is one of the frames in docs/.
shots=$(sed -n 's|.*<image[^>]*>https://[^<]*/\([^/<]*\)</image>.*|\1|p' "$prefix/share/metainfo/$id.metainfo.xml")
[ -n "$shots" ] || fail "the metainfo names no screenshots"
for shot in $shots; do
    [ -s "$here/../../docs/$shot" ] || fail "screenshot $shot is not in docs/"
done

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
else
    fail "desktop-file-validate is not installed (desktop-file-utils)"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$tmp/as.log" 2>&1 ||
        { cat "$tmp/as.log"; fail "appstreamcli validate"; }
else
    fail "appstreamcli is not installed (appstream)"
fi

# The command line, from a folder without data and with no data anywhere else.
mkdir -p "$tmp/elsewhere" "$tmp/xdg"
cd "$tmp/elsewhere" || exit 1
export XDG_DATA_HOME="$tmp/xdg" XDG_DATA_DIRS="$tmp/xdg" XDG_CONFIG_HOME="$tmp/config"
game="$prefix/$bindir/tyvok"
"$game" --help >"$tmp/out" 2>"$tmp/err"
[ $? -eq 0 ] || fail "--help did not exit 0"
for o in window fullscreen scale nosound nosfx nomusic soundfont data-dir help version; do
    grep -q -- "--$o" "$tmp/out" || fail "--help does not list --$o"
done
"$game" --bogus >"$tmp/out" 2>"$tmp/err"
[ $? -eq 2 ] || fail "--bogus did not exit 2"
head -n 1 "$tmp/err" | grep -q -- "--bogus" || fail "--bogus: the first line does not name it: $(head -n 1 "$tmp/err")"
[ ! -s "$tmp/out" ] || fail "--bogus wrote to stdout"
"$game" --data-dir /nonexistent >"$tmp/out" 2>"$tmp/err"
[ $? -eq 1 ] || fail "--data-dir /nonexistent did not exit 1"
[ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "--data-dir /nonexistent: not one line: $(cat "$tmp/err")"

# The installed game in a real X display.
if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
    echo "no xvfb-run or xdotool: the run of the installed game is skipped"
    [ "$failures" -eq 0 ] || exit 1
    exit 77
fi
xvfb-run -a -s "-screen 0 1024x768x24" sh "$here/install_inner.sh" "$game" "$id" "$prefix/$datadir/tyvok" || fail "the installed game"

[ "$failures" -eq 0 ] && echo "install: all checks passed"
[ "$failures" -eq 0 ]
