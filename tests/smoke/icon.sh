#!/bin/sh
# The window's icon under Xvfb: the window carries the game's icon in
# _NET_WM_ICON, pixel for pixel the one mkdata drew; without the icon file,
# or with a bad one, the game runs all the same, with one line on stderr.
#   icon.sh GAME DATA_DIR ICON_PROBE
set -u
here=$(cd "$(dirname "$0")" && pwd)
exec xvfb-run -a -s "-screen 0 1024x768x24" sh "$here/icon_inner.sh" "$@"
