#!/bin/sh
# The real game in a real X window: the window "WinTyvoK" appears, and Escape
# on the title menu closes it with exit status 0, and --stats leaves its figures.
set -u
game="$1"
data="$2"
here=$(cd "$(dirname "$0")" && pwd)
exec xvfb-run -a -s "-screen 0 1024x768x24" sh "$here/window_inner.sh" "$game" "$data"
