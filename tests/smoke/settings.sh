#!/bin/sh
# The real game under Xvfb, on a screen large enough for a window of
# 1280 x 960: settings that stay from one run to the next, and the fire keys.
#   settings.sh GAME DATA_DIR HARNESS SHOT_PROBE
set -u
here=$(cd "$(dirname "$0")" && pwd)
exec xvfb-run -a -s "-screen 0 1600x1200x24" sh "$here/settings_inner.sh" "$@"
