#!/bin/sh
set -eu
. "$(dirname "$0")/../tests/smoke/window_lib.sh"
build="$1"
out="$2"
export SDL_AUDIODRIVER=dummy TYVOK_NO_MESSAGE_BOX=1
cd "$build/data"
"$build/tyvok" --window --record "$out/stage1.demo" &
pid=$!
wid=$(wait_window "$pid" --name '^WinTyvoK$') || { echo "no window"; kill "$pid"; exit 1; }
sleep 1
focus_window "$wid" || { kill "$pid"; exit 1; }
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }
xdotool key Return
sleep 2                            # the stage loads (the music's soundfont takes a while)
hold F12 1                         # invincible
xdotool keydown ctrl               # fire all the way
hold Left 1
# About 62 seconds of sweeps: the stage's last closing line comes at frame 3750.
for _ in $(seq 1 10); do hold Right 3; hold Left 3; done
hold Right 1.5
xdotool keyup ctrl
xdotool key Left; sleep 0.2
xdotool key Escape                 # leave the stage
sleep 3
xdotool key Down; sleep 0.3; xdotool key Up; sleep 0.3
xdotool key Escape                 # quit from the title menu
wait "$pid"
end=$(sed -n 's/^# end: //p' "$out/stage1.demo")
frame=$(echo "$end" | sed -n 's/.*stage_frame \([0-9]*\).*/\1/p')
echo "recorded: $end"
"$build/tyvok-headless" --data "$build/data" --keys "$out/stage1.demo" \
    --shot-frame "$frame:$build/stage1-final.idx" --shot-frame "$frame:$build/stage1-final.png" | tail -n 1
# The closing frame's CRC-32 (gzip's trailer holds it, little-endian), kept for the whole-game test.
gzip -c < "$build/stage1-final.idx" | tail -c 8 | od -An -tx4 -N4 | tr -d ' ' > "$out/stage1-final.idx.crc32"
echo "closing frame $frame: $build/stage1-final.png, CRC-32 $(cat "$out/stage1-final.idx.crc32")"
