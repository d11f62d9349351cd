#!/bin/sh
# A real run recorded and proven: the game in a window under Xvfb, driven by
# xdotool through the title menu and a minute of play (steering, fire, a
# pause, a switch to another window and back), recorded with --record; the
# harness's replay of the demo ends with the score, stage frame, spare craft
# and late and drawn frames of the run, and so does --playdemo of it in the
# window.
set -u
game="$1"
harness="$2"
data="$3"
here=$(cd "$(dirname "$0")" && pwd)
exec xvfb-run -a -s "-screen 0 1024x768x24" sh "$here/demo_run_inner.sh" "$game" "$harness" "$data"
