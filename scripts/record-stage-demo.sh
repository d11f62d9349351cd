#!/bin/sh
# Records tests/demos/stage1.demo again: the real game in a window under Xvfb,
# played through stage 1 to its closing lines by xdotool (an invincible craft
# that holds fire and sweeps from side to side), then Esc and the menu's Esc.
# Then replays it on the harness and keeps the CRC-32 of its closing frame
# beside it (tests/demos/stage1-final.idx.crc32). Run it after a change to the
# data or to the game's rules, and look at the closing frame it names.
#
#   scripts/record-stage-demo.sh [BUILD_DIR]
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
[ -x "$build/tyvok" ] && [ -x "$build/tyvok-headless" ] || { echo "build $build first (./test.sh or cmake --build $build)"; exit 1; }
exec xvfb-run -a -s "-screen 0 1024x768x24" sh scripts/record-stage-demo-inner.sh "$PWD/$build" "$PWD/tests/demos"
